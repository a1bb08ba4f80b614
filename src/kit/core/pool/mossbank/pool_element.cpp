/*
 * Runs the base destruction hook, then takes a clone that dies with its unloading scene off its
 * pool's list.
 */
#include "kit/core/pool/mossbank/pool_element.h"

#include "kit/core/pool/mossbank/pool.h"
#include "kit/core/pool/pool_algorithms.h"
#include "platform/core/fields.h"

namespace Mossbank::Kit::Core {

void PoolElement::OnDestroyed() {
  PoolElementBase::OnDestroyed();
  Tellwick::Kit::Core::detail::ForgetIfSceneUnloading<Pool>(*this);
}

}  // namespace Mossbank::Kit::Core
