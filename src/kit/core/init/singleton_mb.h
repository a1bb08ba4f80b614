#pragma once
// Scene-wide managers: one published instance per manager type and a registry of live singletons.
//
//   class SoundManager : public SingletonMb<SoundManager> {
//     ENGINE_OBJECT(SoundManager, "...", SingletonMb<SoundManager>)
//   };
//   SoundManager::Instance();                   // found among the loaded objects, or null
//   SoundManager::LazyInstance();               // created on demand
//   SingletonMb<>::GetInstance<SoundManager>(); // from the registry
//
// SingletonMb<> (= SingletonMb<void>) is the non-generic base holding the registry.

#include "kit/core/init/initialized_behaviour.h"
#include "kit/core/init/singleton_base.h"

namespace Tellwick::Kit::Core {

template <class T = void>
class SingletonMb;

template <>
class SingletonMb<void> : public Tellwick::Kit::Core::detail::SingletonRegistry<InitializedBehaviour> {
  ENGINE_OBJECT(SingletonMb, "Tellwick.Kit.Core.SingletonMb",
                Tellwick::Kit::Core::detail::SingletonRegistry<InitializedBehaviour>)
};

template <class T>
using PublishedSingletonMb = Tellwick::Kit::Core::detail::PublishedSingleton<T, SingletonMb<void>>;

template <class T>
class SingletonMb : public PublishedSingletonMb<T> {
  ENGINE_OBJECT(SingletonMb, "Tellwick.Kit.Core.SingletonMb<T>", PublishedSingletonMb<T>)
};

}  // namespace Tellwick::Kit::Core
