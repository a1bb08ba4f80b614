#include "kit/core/pool/pool_element.h"

#include "kit/core/pool/pool.h"

ENGINE_REGISTER_TYPE(Tellwick::Kit::Core::PoolElement)
