// Running part of a test in a forked child: the store tests take away write permission or disk
// space there, where the test itself keeps both.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace ll::testing_support {

// Runs `body` in a forked child and returns what it reported: "" when all went well. With
// `asNobody` a child of root becomes user "nobody" first, since root ignores file permissions. A
// child that dies is reported with its signal.
inline std::string RunInChild(const std::function<std::string()>& body, bool asNobody) {
  constexpr uid_t kNobody = 65534;
  int fds[2];
  if (pipe(fds) != 0) return std::string("pipe: ") + std::strerror(errno);
  pid_t pid = fork();
  if (pid < 0) return std::string("fork: ") + std::strerror(errno);
  if (pid == 0) {
    close(fds[0]);
    std::string report;
    if (asNobody && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      report = std::string("cannot become nobody: ") + std::strerror(errno);
    else
      report = body();
    ssize_t ignored = write(fds[1], report.data(), report.size());
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) report += " (the child died with signal " + std::to_string(WTERMSIG(status)) + ")";
  return report;
}

}  // namespace ll::testing_support
