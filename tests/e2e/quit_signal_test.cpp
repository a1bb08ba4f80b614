// A run told to stop by a signal quits the normal way: the quit save runs and the exit code is 0.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/text_file.h"

namespace GalewayApp::Testing {
namespace {

namespace fs = std::filesystem;
using GalewayTesting::ReadText;

TEST(QuitSignal, HangUpTerminateAndInterruptAllSaveAndExitNormally) {
  for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(::strsignal(signal));
    const fs::path dir = fs::temp_directory_path() /
                         ("galeway_signal_" + std::to_string(::getpid()) + "_" + std::to_string(signal));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "log.txt";
    const std::string assets = std::string(GALEWAY_SOURCE_DIR "/assets");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
      // Without the bot nothing presses: the run waits at the start view until it is told to stop.
      ::execl(GALEWAY_EXECUTABLE, GALEWAY_EXECUTABLE, "--headless", "--assets", assets.c_str(), "--data-dir",
              dir.c_str(), "--max-frames", "100000000", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // The stop handlers are in place once the splash screen has started.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadText(log).find("Scene Loaded: Bootstrap") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << ReadText(log);
    EXPECT_EQ(0, WEXITSTATUS(status)) << ReadText(log);
    EXPECT_TRUE(fs::exists(dir / "progress.sav")) << ReadText(log);
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace GalewayApp::Testing
