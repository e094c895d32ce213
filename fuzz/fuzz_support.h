// What the fuzz targets share: a scratch folder for the files an input becomes, and the stop that
// turns a broken promise into a crash libFuzzer can keep.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace ll::fuzz {

// Stops the run when a promise is broken; libFuzzer saves the input that did it.
inline void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

// One folder for the whole run (made on first use under $TMPDIR or /tmp, removed at exit).
inline const std::string& ScratchDir() {
  struct Folder {
    std::string path;
    Folder() {
      const char* tmp = std::getenv("TMPDIR");
      path = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/ll-fuzz-XXXXXX";
      Require(mkdtemp(path.data()) != nullptr, "a scratch folder can be made");
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

// Empties `dir` (it stays).
inline void Clear(const std::string& dir) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(out.good(), "the input can be written to the scratch folder");
}

}  // namespace ll::fuzz
