// Tests that run the game as a program start it directly, never through a shell: the arguments
// (temporary paths included) reach it exactly as given.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace ll::testing_support {

// Runs argv[0] with its arguments and waits for it. Its standard output and error go to the
// files named (created or truncated; "" leaves the test's own, and one path for both merges
// them). Returns its wait status as system() would (WIFEXITED, WEXITSTATUS apply), or -1 when
// it could not be started.
inline int RunProgram(const std::vector<std::string>& args, const std::string& outPath = "",
                      const std::string& errPath = "") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!outPath.empty()) posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!errPath.empty() && errPath == outPath) {
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  } else if (!errPath.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

}  // namespace ll::testing_support
