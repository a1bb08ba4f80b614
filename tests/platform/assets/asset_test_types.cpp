#include "asset_test_types.h"

namespace AssetTests {
int Pinger::creates = 0;
}  // namespace AssetTests

// Called by the test main before any test runs.
void RegisterAssetTestTypes() {
  Engine::TypeRegistry::Register<AssetTests::Pinger>();
  Engine::TypeRegistry::Register<AssetTests::Level>();
  Engine::TypeRegistry::Register<AssetTests::Palette>();
}
