/*
 * Runs the game's executable headless as a child process and gathers what it leaves behind. Each
 * runner owns a temporary folder that holds the report, the log and, unless the caller names
 * another data folder, the saved progress; it is deleted with the runner. Run builds a quoted
 * shell command, waits for it to end, then parses the report into records. FindInOrder helps tests
 * check the order of log lines.
 */
#include "galeway_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "kit/core/save/read_write_utility.h"
#include "platform/reflection/field_reader.h"
#include "platform/settings/build_settings.h"

namespace GalewayApp::Testing {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty text, so a run that wrote no report simply has no
// records.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  // A quote cannot be escaped inside single quotes, so it closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

GalewayRunner::GalewayRunner(const std::string& name) {
  // The process id keeps test processes that run at the same time out of each other's folders.
  _dir = fs::temp_directory_path() / ("galeway_e2e_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(_dir);
  fs::create_directories(_dir);
}

GalewayRunner::~GalewayRunner() {
  std::error_code ignored;
  // The overload with an error code does not throw on a file system error, which a destructor must
  // not do.
  fs::remove_all(_dir, ignored);
}

GalewayRun GalewayRunner::Run(const std::vector<std::string>& args, const std::string& dataDir) const {
  const fs::path report = _dir / "report.json";
  const fs::path log = _dir / "log.txt";
  const std::string assets = _assets.empty() ? std::string(GALEWAY_SOURCE_DIR "/assets") : _assets.string();
  std::string command = Quoted(GALEWAY_EXECUTABLE) + " --headless --assets " + Quoted(assets) +
                        " --data-dir " + Quoted(dataDir.empty() ? _dir.string() : dataDir) + " --report " +
                        Quoted(report.string());
  for (const std::string& arg : args) command += " " + Quoted(arg);
  command += " > " + Quoted(log.string()) + " 2>&1";

  GalewayRun run;
  const int status = std::system(command.c_str());
  // Exit codes run from 0 to 255, so -1 cannot be mistaken for one.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.log = ReadAll(log);
  run.reportText = ReadAll(report);
  std::vector<Engine::LoadError> errors;
  Engine::ReadContext context;
  context.file = report.string();
  // JSON Lines: one record a line.
  std::istringstream lines(run.reportText);
  for (std::string line; std::getline(lines, line);) {
    LevelRecord record;
    // A line that does not parse fails the test but still adds a record, so the count stays the
    // number of lines.
    EXPECT_TRUE(Engine::ReadValue(record, line, context, errors)) << line;
    run.records.push_back(std::move(record));
  }

  const std::string settings = std::string(GALEWAY_SOURCE_DIR "/assets/settings/build_settings.json");
  Engine::BuildSettings::SetCurrent(Engine::BuildSettings::LoadFile(settings));
  // Looks in the runner's own folder even when dataDir names another.
  if (fs::exists(_dir / "progress.sav")) {
    run.progress = Tellwick::Kit::Core::ReadWriteUtility::ReadDecrypt<Mossbank::Galeway::SaveData>(
        _dir.string(), std::string("progress.sav"));
  }
  return run;
}

std::vector<long> FindInOrder(const std::string& log, const std::vector<std::string>& texts) {
  std::vector<long> found;
  std::size_t from = 0;
  for (const std::string& text : texts) {
    // Each search starts after the previous match, and one miss makes all later entries -1. In "a
    // b a" the texts b, a, b give 2, 4, -1.
    const std::size_t at = from == std::string::npos ? std::string::npos : log.find(text, from);
    found.push_back(at == std::string::npos ? -1 : static_cast<long>(at));
    from = at == std::string::npos ? std::string::npos : at + text.size();
  }
  return found;
}

}  // namespace GalewayApp::Testing
