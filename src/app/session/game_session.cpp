#include "app/session/game_session.h"

#include <filesystem>
#include <fstream>

#include "platform/app/application.h"
#include "platform/core/runtime.h"
#include "platform/log/log.h"

namespace GalewayApp {
namespace {

struct SessionState {
  SessionOptions options;
  int levelsEnded = 0;
  bool quitQueued = false;
  std::vector<std::string> records;
};

SessionState& State() {
  static SessionState state;
  return state;
}

std::vector<std::function<void()>>& Hooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

// Each record's lines indented one level inside the array.
std::string ReportText(const std::vector<std::string>& records) {
  std::string text = "[";
  for (std::size_t i = 0; i < records.size(); ++i) {
    text += i == 0 ? "\n  " : ",\n  ";
    for (char c : records[i]) {
      text += c;
      if (c == '\n') text += "  ";
    }
  }
  text += records.empty() ? "]\n" : "\n]\n";
  return text;
}

}  // namespace

void GameSession::Begin(SessionOptions options) {
  SessionState& state = State();
  state = SessionState{};
  state.options = std::move(options);
}

const SessionOptions& GameSession::Options() { return State().options; }

int GameSession::LevelEnded() {
  SessionState& state = State();
  ++state.levelsEnded;
  if (state.options.levelLimit > 0 && state.levelsEnded >= state.options.levelLimit && !state.quitQueued) {
    if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent()) {
      state.quitQueued = true;
      Engine::Log::Info("{0} levels ended; quitting.", state.levelsEnded);
      // The frame that ended the level finishes first.
      runtime->QueueEndOfFrame([] { Engine::Application::Quit(); });
    }
  }
  return state.levelsEnded;
}

int GameSession::LevelsEnded() { return State().levelsEnded; }

bool GameSession::AddReportRecord(std::string_view recordJson) {
  SessionState& state = State();
  if (state.options.reportPath.empty()) return true;
  state.records.emplace_back(recordJson);
  return WriteReport();
}

bool GameSession::WriteReport() {
  SessionState& state = State();
  if (state.options.reportPath.empty()) return true;
  const std::string& path = state.options.reportPath;
  // Written beside the target and renamed over it, so a reader never sees half a report.
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << ReportText(state.records);
    if (!out) {
      Engine::Log::Error("Cannot write the report \"{0}\".", path);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    Engine::Log::Error("Cannot write the report \"{0}\": {1}", path, error.message());
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

const std::vector<std::string>& GameSession::ReportRecords() { return State().records; }

void GameSession::AddStartupHook(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

void GameSession::RunStartupHooks() {
  // A hook may register another; it runs too.
  for (std::size_t i = 0; i < Hooks().size(); ++i) {
    std::function<void()> hook = Hooks()[i];
    hook();
  }
}

}  // namespace GalewayApp
