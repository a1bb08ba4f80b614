/*
 * Collects one line per ended level plus the outcome flags of a run in a single static state, and
 * copies them to a stream on request. AddLevel prefers a temporary file, and text that file did
 * not take goes to a string which Print writes after it. EndRunWithFailure records the reason and
 * leaves quitting to the runtime's end-of-frame queue.
 */
#include "platform/app/run_summary.h"

#include <string>

#include "platform/app/application.h"
#include "platform/core/runtime.h"

namespace Engine {
namespace {

struct SummaryState {
  std::FILE* lines = nullptr;
  std::string fallback;  // when no temporary file can be made
  int levels = 0;
  bool progressNotSaved = false;
  bool quitQueued = false;
  std::string failure;
};

SummaryState& Summary() {
  static SummaryState state;
  return state;
}

}  // namespace

void RunSummary::Begin() {
  SummaryState& state = Summary();
  // The assignment below overwrites the handle, so the file has to be closed first; closing also
  // deletes a std::tmpfile file.
  if (state.lines) std::fclose(state.lines);
  state = SummaryState{};
}

void RunSummary::AddLevel(std::string_view line) {
  SummaryState& state = Summary();
  // Once the fallback holds text, no further attempt to make a file happens.
  if (!state.lines && state.fallback.empty()) state.lines = std::tmpfile();
  ++state.levels;
  if (state.lines && std::fwrite(line.data(), 1, line.size(), state.lines) == line.size() &&
      std::fputc('\n', state.lines) != EOF)
    return;
  state.fallback.append(line);
  state.fallback += '\n';
}

int RunSummary::LevelCount() { return Summary().levels; }

bool RunSummary::Print(std::FILE* out) {
  SummaryState& state = Summary();
  bool ok = true;
  if (state.lines) {
    std::fflush(state.lines);
    std::rewind(state.lines);
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, state.lines)) > 0;)
      ok = std::fwrite(buffer, 1, got, out) == got && ok;
    // Reading moved the position; C also requires a seek between reading and writing, so a later
    // AddLevel can append.
    std::fseek(state.lines, 0, SEEK_END);
  }
  if (!state.fallback.empty())
    ok = std::fwrite(state.fallback.data(), 1, state.fallback.size(), out) == state.fallback.size() && ok;
  return std::fflush(out) == 0 && ok;
}

void RunSummary::SetProgressNotSaved() { Summary().progressNotSaved = true; }

bool RunSummary::ProgressNotSaved() { return Summary().progressNotSaved; }

void RunSummary::EndRunWithFailure(std::string reason) {
  SummaryState& state = Summary();
  if (state.failure.empty()) state.failure = std::move(reason);
  if (state.quitQueued) return;
  // Without a runtime the flag stays false, so a later call can still queue the quit.
  if (Runtime* runtime = Runtime::TryCurrent()) {
    state.quitQueued = true;
    runtime->QueueEndOfFrame([] { Application::Quit(); });
  }
}

const std::string& RunSummary::FailureReason() { return Summary().failure; }

}  // namespace Engine
