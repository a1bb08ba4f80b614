#pragma once
// Added to the root of every pooled clone of this kit's pools.

#include "kit/core/pool/pool_base.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace Tellwick::Kit::Core {

class Pool;

class PoolElement;
using PoolElementBase = detail::PoolElementBase<PoolElement, Pool>;

class PoolElement : public PoolElementBase {
  ENGINE_OBJECT(PoolElement, "Tellwick.Kit.Core.PoolElement", PoolElementBase)
 public:
  void OnDestroyed() override;
};

}  // namespace Tellwick::Kit::Core
