#include "test_types.h"

namespace ReflectionTests {

std::vector<HookRecord>& Hooks() {
  static std::vector<HookRecord> hooks;
  return hooks;
}

}  // namespace ReflectionTests

ENGINE_REGISTER_TYPE(ReflectionTests::Tuning)
ENGINE_REGISTER_TYPE(ReflectionTests::Probe)
ENGINE_REGISTER_TYPE(ReflectionTests::Marker)
