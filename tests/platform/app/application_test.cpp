/*
 * Checks where the application keeps its persistent data, and how quitting and the target frame
 * rate behave while a runtime exists. The directory tests point HOME or XDG_DATA_HOME into a
 * temporary folder through ScopedEnv, so the paths that get derived and created stay inside it.
 * The last test needs no folder and works on a live Runtime instead.
 */
#include "platform/app/application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"
#include "support/temp_dir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
 public:
  // A null value unsets the variable, which is a different case from setting it to an empty
  // string.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    // getenv points into the environment, which setenv may change, so the old text is copied
    // before the new value goes in.
    if (const char* old = std::getenv(name)) _old = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (_old) {
      ::setenv(_name, _old->c_str(), 1);
    } else {
      ::unsetenv(_name);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* _name;
  std::optional<std::string> _old;
};

class ApplicationTest : public ::testing::Test {
 protected:
  // The override is static state and would carry over into the next test; an empty path drops it.
  void TearDown() override { Application::SetPersistentDataPath(""); }
  GalewayTesting::TempDir _tmp{"app"};
  // Initialised from _tmp, so _tmp has to stay declared before it.
  fs::path _dir = _tmp.Root();
};

TEST_F(ApplicationTest, DataDirectoryFollowsXdgThenHomeAndIsCreatedOnDemand) {
  struct Case {
    const char* label;
    std::optional<std::string> xdg;  // nullopt: unset
    fs::path expected;
  };
  // Only the absolute path in the first case is used; unset, empty and relative values fall back
  // to .local/share under HOME.
  const Case cases[] = {
      {"xdg set", (_dir / "xdg").string(), _dir / "xdg" / "galeway"},
      {"xdg unset", std::nullopt, _dir / "home" / ".local" / "share" / "galeway"},
      {"xdg empty", std::string(), _dir / "home" / ".local" / "share" / "galeway"},
      {"xdg relative", std::string("relative/dir"), _dir / "home" / ".local" / "share" / "galeway"},
  };
  ScopedEnv home("HOME", (_dir / "home").c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
    EXPECT_EQ(c.expected.string(), Application::DefaultPersistentDataPath());
    EXPECT_FALSE(fs::exists(c.expected)) << "asking for the default must not create it";
    EXPECT_EQ(c.expected.string(), Application::PersistentDataPath());
    EXPECT_TRUE(fs::is_directory(c.expected));
    // The last three cases expect the same directory, so it must be gone before the next turn
    // checks that asking for the default creates nothing.
    fs::remove_all(c.expected);
  }
}

TEST_F(ApplicationTest, OverrideReplacesTheDefaultAndAnEmptyOverrideRestoresIt) {
  ScopedEnv xdg("XDG_DATA_HOME", (_dir / "xdg").c_str());
  fs::path custom = _dir / "a" / "b" / "data";
  Application::SetPersistentDataPath(custom.string());
  EXPECT_EQ(custom.string(), Application::PersistentDataPath());
  EXPECT_TRUE(fs::is_directory(custom));
  Application::SetPersistentDataPath("");
  EXPECT_EQ((_dir / "xdg" / "galeway").string(), Application::PersistentDataPath());
}

TEST_F(ApplicationTest, ADirectoryThatCannotBeCreatedIsReportedOnceAndARemovedOneIsMadeAgain) {
  // A regular file stands where a parent directory is needed, so creating file/data fails whatever
  // permissions the user has.
  std::ofstream(_dir / "file") << "in the way";
  fs::path blocked = _dir / "file" / "data";
  CaptureLogSink log;
  Application::SetPersistentDataPath(blocked.string());
  EXPECT_EQ(blocked.string(), Application::PersistentDataPath());
  EXPECT_EQ(blocked.string(), Application::PersistentDataPath());
  auto errors = log.Messages(LogLevel::Error);
  ASSERT_EQ(1u, errors.size());
  EXPECT_NE(std::string::npos,
            errors[0].find("Cannot create the persistent data directory \"" + blocked.string() + "\""))
      << errors[0];

  // A directory removed while the game runs is created again when next asked for.
  fs::path fine = _dir / "fine";
  Application::SetPersistentDataPath(fine.string());
  EXPECT_TRUE(fs::is_directory(Application::PersistentDataPath()));
  fs::remove_all(fine);
  EXPECT_TRUE(fs::is_directory(Application::PersistentDataPath()));
}

class QuitCounter : public Behaviour {
  ENGINE_OBJECT(QuitCounter, "Tests.App.QuitCounter", Behaviour)
 public:
  int quits = 0;
  void OnQuitting() override { ++quits; }
};

TEST(ApplicationRuntimeTest, FrameRateLivesInTheRuntimeAndQuitRunsHooksOnce) {
  Runtime runtime;
  EXPECT_EQ(-1, Application::TargetFrameRate());
  Application::SetTargetFrameRate(60);
  EXPECT_EQ(60, runtime.Time().targetFrameRate);
  EXPECT_EQ(60, Application::TargetFrameRate());

  auto* counter = SceneObject::Create("quitter")->AddComponent<QuitCounter>();
  EXPECT_FALSE(Application::IsQuitRequested());
  // No frame runs before the checks, so the hook is called from within Quit itself; the second
  // call adds nothing and the count stays at 1.
  Application::Quit();
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitRequested());
  EXPECT_EQ(1, counter->quits);
  EXPECT_FALSE(Application::IsEditor());
}

}  // namespace
}  // namespace Engine
