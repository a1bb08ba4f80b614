#pragma once
// The newer kit's singleton base: the older kit's contract over this kit's behaviour base, with a
// registry of its own.
//
//   class AiManager : public SingletonMb<AiManager> {
//     ENGINE_OBJECT(AiManager, "...", SingletonMb<AiManager>)
//   };
//   AiManager::Instance();                   // found among the loaded objects, or null
//   AiManager::LazyInstance();               // created on demand
//   SingletonMb<>::GetInstance<AiManager>(); // from the registry
//
// SingletonMb<> (= SingletonMb<void>) is the non-generic base holding the registry.

#include "kit/core/init/mossbank/initialized_behaviour.h"
#include "kit/core/init/singleton_base.h"

namespace Mossbank::Kit::Core {

template <class T = void>
class SingletonMb;

template <>
class SingletonMb<void> : public Tellwick::Kit::Core::detail::SingletonRegistry<InitializedBehaviour> {
  ENGINE_OBJECT(SingletonMb, "Mossbank.Kit.Core.SingletonMb",
                Tellwick::Kit::Core::detail::SingletonRegistry<InitializedBehaviour>)
};

template <class T>
using PublishedSingletonMb = Tellwick::Kit::Core::detail::PublishedSingleton<T, SingletonMb<void>>;

template <class T>
class SingletonMb : public PublishedSingletonMb<T> {
  ENGINE_OBJECT(SingletonMb, "Mossbank.Kit.Core.SingletonMb<T>", PublishedSingletonMb<T>)
};

}  // namespace Mossbank::Kit::Core
