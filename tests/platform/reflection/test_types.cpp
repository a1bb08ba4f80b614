#include "test_types.h"

namespace ReflectionTests {

std::vector<HookRecord>& Hooks() {
  static std::vector<HookRecord> hooks;
  return hooks;
}

}  // namespace ReflectionTests

// Called by the test main before any test runs.
void RegisterReflectionTestTypes() {
  Engine::TypeRegistry::Register<ReflectionTests::Tuning>();
  Engine::TypeRegistry::Register<ReflectionTests::Probe>();
  Engine::TypeRegistry::Register<ReflectionTests::Marker>();
}
