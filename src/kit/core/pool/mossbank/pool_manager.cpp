#include "kit/core/pool/mossbank/pool_manager.h"

ENGINE_REGISTER_TYPE(Mossbank::Kit::Core::PoolManager)
