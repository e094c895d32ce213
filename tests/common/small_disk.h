// Running part of a test on a small disk of its own: a tmpfs of a chosen size, mounted in a
// private mount namespace of a forked child, so that nothing outside the child sees it and it
// goes with the child. Root mounts it directly; anyone else through a user namespace where the
// system allows one; where neither can be had the part is skipped with the reason.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/common/child_process.h"

namespace ll::testing_support {

// What RunOnSmallDisk reports: "" when all went well, else what went wrong; `skipped` holds why
// no small disk could be had.
struct SmallDiskRun {
  std::string report;
  std::string skipped;
};

namespace small_disk_detail {

inline bool WriteText(const char* path, const std::string& text) {
  int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// Enters a mount namespace of this process's own; "" when done, else why not.
inline std::string PrivateMounts() {
  if (unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return std::string("no mount namespace: ") + std::strerror(errno);
    if (!WriteText("/proc/self/setgroups", "deny") ||
        !WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return std::string("cannot map the user namespace: ") + std::strerror(errno);
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("cannot make the mounts private: ") + std::strerror(errno);
  return "";
}

constexpr const char* kSkip = "SKIP ";

}  // namespace small_disk_detail

// Runs `body(dir)` in a forked child, `dir` being an empty tmpfs of `bytes` bytes.
inline SmallDiskRun RunOnSmallDisk(size_t bytes, const std::function<std::string(const std::string& dir)>& body) {
  using namespace small_disk_detail;
  std::string report = RunInChild(
      [&]() -> std::string {
        if (std::string why = PrivateMounts(); !why.empty()) return kSkip + why;
        const char* tmp = std::getenv("TMPDIR");
        std::string dir = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/ll-small-disk-XXXXXX";
        if (mkdtemp(dir.data()) == nullptr) return std::string("mkdtemp: ") + std::strerror(errno);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
          int err = errno;
          rmdir(dir.c_str());
          return kSkip + std::string("cannot mount a tmpfs: ") + std::strerror(err);
        }
        std::string result = body(dir);
        umount2(dir.c_str(), MNT_DETACH);
        rmdir(dir.c_str());
        return result;
      },
      /*asNobody=*/false);
  if (report.rfind(kSkip, 0) == 0) return {"", report.substr(std::strlen(kSkip))};
  return {report, ""};
}

// Fills the file system of `dir` to the last byte with a file "filler" in it; returns its path.
inline std::string FillDisk(const std::string& dir) {
  const std::string path = dir + "/filler";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return path;
  std::vector<char> block(4096, 'x');
  for (size_t size = block.size(); size > 0;) {
    if (write(fd, block.data(), size) < 0) size /= 2;  // the last pages a byte at a time
  }
  close(fd);
  return path;
}

}  // namespace ll::testing_support
