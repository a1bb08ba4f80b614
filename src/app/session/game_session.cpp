/*
 * Keeps the state of one run: its options, the count of ended levels and the report file. Begin
 * resets that state and comes first, then OpenReport, after which AddReportRecord appends one line
 * per record. LevelEnded counts levels and quits the application at the limit. Startup hooks are
 * kept apart from this state, so Begin does not clear them.
 */
#include "app/session/game_session.h"

#include "platform/app/application.h"
#include "platform/core/runtime.h"
#include "platform/log/log.h"
#include "platform/storage/record_stream.h"

namespace GalewayApp {
namespace {

struct SessionState {
  SessionOptions options;
  int levelsEnded = 0;
  bool quitQueued = false;
  Engine::FileStorage::RecordStream report;
  std::string line;  // reused, so a steady run does not allocate per record
};

SessionState& State() {
  static SessionState state;
  return state;
}

std::vector<std::function<void()>>& Hooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

}  // namespace

void GameSession::Begin(SessionOptions options) {
  SessionState& state = State();
  state.report.Close();
  state.options = std::move(options);
  state.levelsEnded = 0;
  state.quitQueued = false;
}

const SessionOptions& GameSession::Options() { return State().options; }

int GameSession::LevelEnded() {
  SessionState& state = State();
  ++state.levelsEnded;
  // A limit of 0 means none. With a limit of 3 the third call queues the quit, and quitQueued
  // stops later calls from queuing another. Without a runtime it stays false, so the next call
  // tries again.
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

bool GameSession::OpenReport() {
  SessionState& state = State();
  // No path means no report was asked for, which counts as success.
  if (state.options.reportPath.empty()) return true;
  std::string error;
  if (state.report.Open(state.options.reportPath, error)) return true;
  Engine::Log::Error("Cannot write the report \"{0}\": {1}", state.options.reportPath, error);
  return false;
}

bool GameSession::AddReportRecord(std::string_view recordJson) {
  SessionState& state = State();
  if (state.options.reportPath.empty()) return true;
  state.line.assign(recordJson);
  // Valid JSON has raw line breaks only between tokens, so a space there keeps the meaning and the
  // record stays on one line.
  for (char& c : state.line)
    if (c == '\n' || c == '\r') c = ' ';
  state.line += '\n';
  std::string error;
  if (state.report.Append(state.line, error)) return true;
  Engine::Log::Error("Cannot write the report \"{0}\": {1}", state.options.reportPath, error);
  return false;
}

void GameSession::AddStartupHook(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

void GameSession::RunStartupHooks() {
  // A hook may register another; it runs too.
  for (std::size_t i = 0; i < Hooks().size(); ++i) {
    // Copied because a hook that registers another may make the vector reallocate, which would
    // destroy the function while it runs.
    std::function<void()> hook = Hooks()[i];
    hook();
  }
}

}  // namespace GalewayApp
