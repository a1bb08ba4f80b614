#include "kit/core/pool/mossbank/pool_manager.h"
