#include "kit/core/pool/mossbank/pool.h"

ENGINE_REGISTER_TYPE(Mossbank::Kit::Core::Pool)
