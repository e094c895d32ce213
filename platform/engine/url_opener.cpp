// xdg-open started directly, so nothing in an address can reach a shell.
#include "platform/engine/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace ll {

bool IsWebAddress(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

std::string OpenInBrowser(const std::string& url) {
  if (!IsWebAddress(url)) return "Not a web address, not opened: " + url;
  pid_t pid;
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) return "Could not start xdg-open for " + url + ": " + std::strerror(rc);
  // Reap it without blocking the game: xdg-open hands the address on and exits quickly.
  waitpid(pid, nullptr, WNOHANG);
  return "";
}

}  // namespace ll
