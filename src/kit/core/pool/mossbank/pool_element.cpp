#include "kit/core/pool/mossbank/pool_element.h"

#include "kit/core/pool/mossbank/pool.h"

ENGINE_REGISTER_TYPE(Mossbank::Kit::Core::PoolElement)
