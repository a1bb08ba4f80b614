/*
 * Names and empties the folder on construction and deletes it on destruction.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <system_error>

namespace GalewayTesting {

TempDir::TempDir(std::string_view prefix, std::string_view name) {
  std::string folder =
      "galeway_" + std::string(prefix) + "_" + std::to_string(::getpid()) + "_" + std::string(name);
  for (char& c : folder)
    if (c == '/') c = '_';  // parameterized and typed test names
  _root = std::filesystem::temp_directory_path() / folder;
  // Process ids recur, so an earlier run may have left a folder of this name.
  std::filesystem::remove_all(_root);
  std::filesystem::create_directories(_root);
}

TempDir::~TempDir() {
  // The overload with an error code does not throw on a failed removal; an exception leaving a
  // destructor would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(_root, ignored);
}

}  // namespace GalewayTesting
