#include "kit/core/pool/pool_element.h"

#include "kit/core/pool/pool.h"
#include "platform/core/fields.h"

namespace Tellwick::Kit::Core {

void PoolElement::DeclareFields(Engine::Fields<PoolElement>& f) {
  f.Add("pool", &PoolElement::pool);
  f.Add("lastRequestTime", &PoolElement::lastRequestTime);
  f.Add("reserved", &PoolElement::reserved);
}

void PoolElement::OnDisabled() {
  Behaviour::OnDisabled();
  reserved = false;
}

}  // namespace Tellwick::Kit::Core
