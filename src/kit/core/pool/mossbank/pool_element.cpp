#include "kit/core/pool/mossbank/pool_element.h"

#include "kit/core/pool/mossbank/pool.h"
#include "kit/core/pool/pool_algorithms.h"

ENGINE_REGISTER_TYPE(Mossbank::Kit::Core::PoolElement)

namespace Mossbank::Kit::Core {

void PoolElement::DeclareFields(Engine::Fields<PoolElement>& f) {
  f.Add("pool", &PoolElement::pool);
  f.Add("lastRequestTime", &PoolElement::lastRequestTime);
  f.Add("reserved", &PoolElement::reserved);
}

void PoolElement::OnDisabled() {
  Behaviour::OnDisabled();
  reserved = false;
}

void PoolElement::OnDestroyed() {
  Behaviour::OnDestroyed();
  Tellwick::Kit::Core::detail::ForgetIfSceneUnloading<Pool>(*this);
}

}  // namespace Mossbank::Kit::Core
