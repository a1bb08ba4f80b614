#include "kit/core/pool/mossbank/pool_element.h"

#include "kit/core/pool/mossbank/pool.h"
#include "platform/core/fields.h"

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

}  // namespace Mossbank::Kit::Core
