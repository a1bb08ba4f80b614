#include "asset_test_types.h"

namespace AssetTests {
int Pinger::creates = 0;
}  // namespace AssetTests

ENGINE_REGISTER_TYPE(AssetTests::Pinger)
ENGINE_REGISTER_TYPE(AssetTests::Level)
ENGINE_REGISTER_TYPE(AssetTests::Palette)
