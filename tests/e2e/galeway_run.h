#pragma once
// Runs the galeway executable headless in a directory of its own and reads back what it left: its
// exit code, its log, its report and its progress file.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/play/race_report.h"
#include "shell/save_data.h"

namespace GalewayApp::Testing {

struct GalewayRun {
  int exitCode = -1;
  std::string log;
  std::string reportText;
  std::vector<LevelRecord> records;
  std::optional<Mossbank::Galeway::SaveData> progress;  // "progress.sav", decrypted
};

class GalewayRunner {
 public:
  // A fresh data directory below the system's temporary folder, removed again on destruction.
  explicit GalewayRunner(const std::string& name);
  ~GalewayRunner();
  GalewayRunner(const GalewayRunner&) = delete;
  GalewayRunner& operator=(const GalewayRunner&) = delete;

  const std::filesystem::path& Directory() const { return _dir; }
  // Runs read their assets from this folder instead of the source tree's.
  void UseAssets(std::filesystem::path assets) { _assets = std::move(assets); }

  // Runs `galeway --headless --data-dir DIR --report DIR/report.json` plus args; the log (standard
  // output and error) goes to a file that is read back. dataDir replaces DIR as the data directory.
  GalewayRun Run(const std::vector<std::string>& args, const std::string& dataDir = {}) const;

 private:
  std::filesystem::path _dir;
  std::filesystem::path _assets;
};

// Index of the first occurrence of each text in log, in order; -1 for one missing or out of order.
std::vector<long> FindInOrder(const std::string& log, const std::vector<std::string>& texts);

// How many times `what` appears in `text`, without overlaps.
inline int Occurrences(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
    ++count;
  return count;
}

}  // namespace GalewayApp::Testing
