#include "platform/app/run_summary.h"

#include <string>

namespace Engine {
namespace {

struct SummaryState {
  std::FILE* lines = nullptr;
  std::string fallback;  // when no temporary file can be made
  int levels = 0;
  bool progressNotSaved = false;
};

SummaryState& State() {
  static SummaryState state;
  return state;
}

}  // namespace

void RunSummary::Begin() {
  SummaryState& state = State();
  if (state.lines) std::fclose(state.lines);
  state = SummaryState{};
}

void RunSummary::AddLevel(std::string_view line) {
  SummaryState& state = State();
  if (!state.lines && state.fallback.empty()) state.lines = std::tmpfile();
  ++state.levels;
  if (state.lines && std::fwrite(line.data(), 1, line.size(), state.lines) == line.size() &&
      std::fputc('\n', state.lines) != EOF)
    return;
  state.fallback.append(line);
  state.fallback += '\n';
}

int RunSummary::LevelCount() { return State().levels; }

bool RunSummary::Print(std::FILE* out) {
  SummaryState& state = State();
  bool ok = true;
  if (state.lines) {
    std::fflush(state.lines);
    std::rewind(state.lines);
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, state.lines)) > 0;)
      ok = std::fwrite(buffer, 1, got, out) == got && ok;
    std::fseek(state.lines, 0, SEEK_END);
  }
  if (!state.fallback.empty())
    ok = std::fwrite(state.fallback.data(), 1, state.fallback.size(), out) == state.fallback.size() && ok;
  return std::fflush(out) == 0 && ok;
}

void RunSummary::SetProgressNotSaved() { State().progressNotSaved = true; }

bool RunSummary::ProgressNotSaved() { return State().progressNotSaved; }

}  // namespace Engine
