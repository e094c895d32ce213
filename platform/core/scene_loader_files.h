// A scene's files: the scene file and the fragments it includes, read and checked as JSON, and
// the data folder's rule for every file a scene names.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/scene_loader_place.h"

namespace ll::scene_load {

struct Document {
  std::string file;  // relative to the data folder
  Json json;
};

class SceneFiles {
 public:
  explicit SceneFiles(std::string dataDir) : dataDir_(std::move(dataDir)) {}

  // Reads `file` and, after it, every fragment it includes (each once), in that order.
  std::vector<Document> ReadAll(const std::string& file);

  // The path of `file` (relative to the data folder) to read it by, once it is known to be a
  // regular file inside the data folder as resolved (links followed): a folder, a pipe or a file
  // reached through a link to elsewhere stops the load, naming the file. With `mayBeMissing`, a
  // missing file gives "" (a texture that is missing is left to the renderer, which reports it).
  std::string DataFile(const std::string& file, const Place& at, const std::string& field, const char* kind,
                       bool mayBeMissing = false);

 private:
  void Read(const std::string& file, int depth);
  Json Parse(const std::string& file, const Place& at);

  std::string dataDir_;
  std::filesystem::path root_;  // the data folder, resolved
  std::vector<Document> docs_;
  std::set<std::string> included_;
};

}  // namespace ll::scene_load
