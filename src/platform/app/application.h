#pragma once
// The running application: frame rate, per-user data directory, asset folder, language, version and
// quit.

#include <string>
#include <string_view>

namespace Engine {

class Application {
 public:
  // Frames per second the windowed loop paces to; -1 for the platform default. Kept in the current
  // runtime's time state, so it lasts as long as that runtime.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // Per-user directory for saved data: the override if set, else $XDG_DATA_HOME/galeway, else
  // $HOME/.local/share/galeway. Created (with its parents) the first time it is asked for; when that
  // fails an error naming the directory is logged and the path is returned anyway, so later reads
  // and writes fail softly.
  static std::string PersistentDataPath();
  // The directory above, without the override and without creating it.
  static std::string DefaultPersistentDataPath();
  // Replaces the directory (the --data-dir flag); an empty path restores the default.
  static void SetPersistentDataPath(std::string path);

  // Folder the authored data is read from.
  static const std::string& AssetsPath();
  static void SetAssetsPath(std::string path);

  // The language the player asked for (the --language flag or the system's locale) as a lower-case
  // code, "de" or "pt_br"; empty when none was asked for.
  static const std::string& Language();
  static void SetLanguage(std::string code);

  // The project version, "major.minor.patch".
  static std::string_view Version();

  // Runs every quit hook of the current runtime, then asks the frame loop to end.
  static void Quit();
  static bool IsQuitRequested();

  // Always false: this build has no editor.
  static constexpr bool IsEditor() { return false; }
};

}  // namespace Engine
