/*
 * Gives each test its own folder, runtime and store, built in SetUp and taken down store first.
 * Tests put files in place with Write, load them through _store, and call Frame to move the
 * runtime on by a sixtieth of a second.
 */
#pragma once
// A temporary asset folder with a runtime and a store reading from it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "asset_test_types.h"
#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "support/temp_dir.h"

namespace AssetTests {

class AssetFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static, so a count left by an earlier test has to be cleared.
    Pinger::creates = 0;
    _runtime = std::make_unique<Engine::Runtime>();
    _store = std::make_unique<Engine::AssetStore>(_root.string());
  }
  void TearDown() override {
    _store.reset();
    _runtime.reset();
  }

  void Write(const std::string& path, const std::string& text) {
    std::filesystem::path full = _root / path;
    // Lets tests name nested paths without making the folders first.
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
  }
  void Frame() { _runtime->RunFrame(1.0f / 60.0f); }

  GalewayTesting::TempDir _tmp{"assets"};
  std::filesystem::path _root = _tmp.Root();
  std::unique_ptr<Engine::Runtime> _runtime;
  std::unique_ptr<Engine::AssetStore> _store;
};

}  // namespace AssetTests
