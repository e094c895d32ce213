// Window tests draw on an X server of their own: this starts Xvfb on a free display (it picks the
// number and tells it through -displayfd) before the first test, so runs in parallel never meet,
// and stops it after the last. Mesa's software OpenGL draws there.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace ll {

class XvfbDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    // Another server starting at the same moment may take the display Xvfb chose: try again.
    for (int attempt = 0; attempt < 5 && !Start(); ++attempt) Stop();
  }
  void TearDown() override { Stop(); }

 private:
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The number comes as digits and a newline, perhaps in more than one piece.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty() || c != '\n') {  // it did not come up (or there is no Xvfb): the tests then say they have no window
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return false;
    }
    std::string display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The number may have gone to another server starting at the same moment: make sure ours
    // answers before the tests use it.
    bool answers = SDL_Init(SDL_INIT_VIDEO) == 0;
    SDL_Quit();
    return answers;
  }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
};

}  // namespace ll
