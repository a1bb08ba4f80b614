/*
 * After the base's own handling, a destroyed clone passes itself to ForgetIfSceneUnloading, with
 * Pool as pool type.
 */
#include "kit/core/pool/pool_element.h"

#include "kit/core/pool/pool.h"
#include "kit/core/pool/pool_algorithms.h"
#include "platform/core/fields.h"

namespace Tellwick::Kit::Core {

void PoolElement::OnDestroyed() {
  PoolElementBase::OnDestroyed();
  Tellwick::Kit::Core::detail::ForgetIfSceneUnloading<Pool>(*this);
}

}  // namespace Tellwick::Kit::Core
