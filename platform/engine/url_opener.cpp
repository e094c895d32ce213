// xdg-open started directly, so nothing in an address can reach a shell. Each one started is
// remembered until it has ended and been reaped, which is looked at without ever waiting: at
// the next address opened and once a frame (ReapBrowserStarters).
#include "platform/engine/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace ll {

namespace {

// The xdg-open processes started and not yet reaped (the main thread's alone).
std::vector<pid_t>& Started() {
  static std::vector<pid_t> started;
  return started;
}

}  // namespace

bool IsWebAddress(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

size_t ReapBrowserStarters() {
  auto& started = Started();
  started.erase(std::remove_if(started.begin(), started.end(),
                               [](pid_t pid) {
                                 pid_t done = waitpid(pid, nullptr, WNOHANG);
                                 return done == pid || (done < 0 && errno == ECHILD);
                               }),
                started.end());
  return started.size();
}

std::string OpenInBrowser(const std::string& url) {
  if (!IsWebAddress(url)) return "Not a web address, not opened: " + url;
  ReapBrowserStarters();
  pid_t pid;
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) return "Could not start xdg-open for " + url + ": " + std::strerror(rc);
  Started().push_back(pid);
  ReapBrowserStarters();  // xdg-open hands the address on and exits quickly: it may be done already
  return "";
}

}  // namespace ll
