/*
 * Answers for the application's paths, language, frame rate and quitting. Paths and language live
 * in one static AppState and work without a Runtime, while frame rate and quit requests go to the
 * current Runtime. AppState has no lock, so calls from several threads need ordering by the
 * caller.
 */
#include "platform/app/application.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/runtime.h"
#include "platform/log/log.h"

#ifndef GALEWAY_VERSION
#error "GALEWAY_VERSION is set by the module's CMakeLists.txt"
#endif

namespace Engine {
namespace {

struct AppState {
  std::string dataPathOverride;
  std::string failedDataPath;  // last directory that could not be made, so the error is logged once
  std::string assetsPath = "assets";
  std::string language;
};

AppState& State() {
  static AppState state;
  return state;
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

int Application::TargetFrameRate() {
  Runtime* runtime = Runtime::TryCurrent();
  // Without a runtime the answer is -1.
  return runtime ? runtime->Time().targetFrameRate : -1;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
  // Without a runtime the value is dropped, not kept for one created later.
  if (Runtime* runtime = Runtime::TryCurrent()) runtime->Time().targetFrameRate = framesPerSecond;
}

// Tries XDG_DATA_HOME, HOME, the user database's home entry and at last the working directory.
// XDG_DATA_HOME=/data gives /data/galeway; otherwise HOME=/home/u gives
// /home/u/.local/share/galeway.
std::string Application::DefaultPersistentDataPath() {
  namespace fs = std::filesystem;
  // Relative values are invalid in the XDG base directory rules and are ignored.
  std::string xdg = EnvironmentValue("XDG_DATA_HOME");
  if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "galeway").string();
  std::string home = EnvironmentValue("HOME");
  if (home.empty()) {
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) home = entry->pw_dir;
  }
  if (home.empty()) return (fs::current_path() / "galeway-data").string();
  return (fs::path(home) / ".local" / "share" / "galeway").string();
}

std::string Application::PersistentDataPath() {
  AppState& state = State();
  std::string path = state.dataPathOverride.empty() ? DefaultPersistentDataPath() : state.dataPathOverride;
  // Checked on every call: the directory may have been removed while the game runs.
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (!error && std::filesystem::is_directory(path, error)) {
    // Forgetting the failure lets the same path be logged again if it breaks later.
    state.failedDataPath.clear();
    return path;
  }
  if (path != state.failedDataPath) {
    state.failedDataPath = path;
    Log::Error("Cannot create the persistent data directory \"{0}\": {1}", path,
               error ? error.message() : std::string("something other than a directory is in the way"));
  }
  // The path is returned even when it could not be made, so callers must expect their file
  // operations to fail.
  return path;
}

void Application::SetPersistentDataPath(std::string path) { State().dataPathOverride = std::move(path); }

// The reference is to the shared state, so a later SetAssetsPath changes what the caller sees;
// copy it to keep the old value.
const std::string& Application::AssetsPath() { return State().assetsPath; }

void Application::SetAssetsPath(std::string path) { State().assetsPath = std::move(path); }

const std::string& Application::Language() { return State().language; }

void Application::SetLanguage(std::string code) { State().language = std::move(code); }

std::string_view Application::Version() { return GALEWAY_VERSION; }

void Application::Quit() {
  if (Runtime* runtime = Runtime::TryCurrent()) runtime->Quit();
}

bool Application::IsQuitRequested() {
  Runtime* runtime = Runtime::TryCurrent();
  return runtime && runtime->IsQuitRequested();
}

}  // namespace Engine
