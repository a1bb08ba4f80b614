#include "kit/core/pool/mossbank/pool.h"
