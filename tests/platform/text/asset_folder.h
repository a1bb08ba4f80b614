/*
 * Tests derive from the fixture, write files below a temporary root and load them by relative path
 * through a store opened on that same root. The log sink lives as long as the fixture, so Errors()
 * can report what was logged at any point of a test.
 */
#pragma once
// A temporary asset folder with a runtime, a store reading from it and the log captured.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/log/log_sinks.h"
#include "support/temp_dir.h"

namespace TextTests {

class AssetFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _runtime = std::make_unique<Engine::Runtime>();
    _store = std::make_unique<Engine::AssetStore>(_root.string());
  }
  // Reverses the order of SetUp, so the store never outlives the runtime.
  void TearDown() override {
    _store.reset();
    _runtime.reset();
  }

  // Parent folders come first because an ofstream cannot create them; binary mode prevents newline
  // translation.
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::path full = _root / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
  }
  void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    Write(path, std::string(bytes.begin(), bytes.end()));
  }
  // The error lines logged so far, joined.
  std::string Errors() const {
    std::string all;
    for (const std::string& line : _log.Messages(Engine::LogLevel::Error)) all += line + "\n";
    return all;
  }

  Engine::CaptureLogSink _log;
  GalewayTesting::TempDir _tmp{"text"};
  // Must stay declared after _tmp, whose Root() initializes it.
  std::filesystem::path _root = _tmp.Root();
  std::unique_ptr<Engine::Runtime> _runtime;
  std::unique_ptr<Engine::AssetStore> _store;
};

}  // namespace TextTests
