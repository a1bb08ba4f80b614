#pragma once
// A fresh folder under the system's temporary directory for one test, removed again when it goes.
// Its name holds the process id and the running test's name, so suites and tests that run at the
// same time never share one.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace GalewayTesting {

class TempDir {
 public:
  // "galeway_<prefix>_<pid>_<suite>_<test>", made empty.
  explicit TempDir(std::string_view prefix) : TempDir(prefix, CurrentTestName()) {}
  TempDir(std::string_view prefix, std::string_view name);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Root() const { return _root; }
  // The path of relative inside the folder.
  std::string Path(std::string_view relative) const { return (_root / relative).string(); }

 private:
  static std::string CurrentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "_" + info->name() : std::string("no_test");
  }

  std::filesystem::path _root;
};

}  // namespace GalewayTesting
