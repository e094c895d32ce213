// Reading a scene's files: the data folder's bounds, the size bound, the JSON itself, its
// nesting and top-level keys, and the includes.
#include "platform/core/scene_loader_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "platform/core/scene_limits.h"
#include "platform/core/scene_loader_values.h"

namespace ll::scene_load {

namespace {

constexpr int kMaxIncludeDepth = 8;
// JSON nesting the loader follows: two levels an object (the object, its list of children), and
// room for the lists and fields around them.
constexpr int kMaxJsonDepth = 2 * kMaxObjectDepth + 16;

// Fails when the document nests deeper than the loader follows, naming the innermost object on
// the way there. It walks the document with a stack of its own, before anything recurses over it.
void CheckNesting(const Json& doc, const std::string& file) {
  struct Step {
    const Json* json;
    int depth;
    std::string object;
  };
  std::vector<Step> stack{{&doc, 0, ""}};
  while (!stack.empty()) {
    Step step = std::move(stack.back());
    stack.pop_back();
    if (!step.json->is_structured()) continue;
    if (step.json->is_object())
      if (auto n = step.json->find("name"); n != step.json->end() && n->is_string())
        step.object += (step.object.empty() ? "" : "/") + n->get<std::string>();
    if (step.depth >= kMaxJsonDepth)
      Fail(
          {file, Shortened(step.object)}, "",
          "nests deeper than the loader follows (objects at most " + std::to_string(kMaxObjectDepth) + " levels deep)");
    for (const Json& inner : *step.json) stack.push_back({&inner, step.depth + 1, step.object});
  }
}

}  // namespace

std::vector<Document> SceneFiles::ReadAll(const std::string& file) {
  docs_.clear();
  included_.clear();
  Read(file, 0);
  return std::move(docs_);
}

void SceneFiles::Read(const std::string& file, int depth) {
  Place at{file, ""};
  if (depth > kMaxIncludeDepth) Fail(at, "include", "includes nest too deeply");
  Json j = Parse(file, at);
  CheckNesting(j, file);
  CheckKeys(j, {"name", "include", "materials", "textures", "tables", "templates", "objects", "extend"}, at, "");
  std::vector<std::string> includes;
  if (auto inc = j.find("include"); inc != j.end()) {
    if (!inc->is_array()) Fail(at, "include", "expected a list of files");
    for (auto& f : *inc) includes.push_back(Text(f, at, "include"));
  }
  docs_.push_back({file, std::move(j)});
  for (const std::string& path : includes) {
    if (!included_.insert(path).second) continue;  // shared fragments load once
    Read(path, depth + 1);
  }
}

Json SceneFiles::Parse(const std::string& file, const Place& at) {
  const std::string path = DataFile(file, at, "", "scene files");
  std::error_code sizeError;
  const auto bytes = std::filesystem::file_size(path, sizeError);
  if (!sizeError && bytes > kMaxSceneFileBytes)
    Fail(at, "",
         "is " + std::to_string(bytes) + " bytes, more than the " + std::to_string(kMaxSceneFileBytes >> 20) +
             " MiB a scene file may hold");
  std::ifstream in(path);
  if (!in) Fail(at, "", "cannot open the file");
  try {
    return Json::parse(in);
  } catch (const Json::exception& e) {
    Fail(at, "", std::string("malformed JSON: ") + e.what());
  }
}

std::string SceneFiles::DataFile(const std::string& file, const Place& at, const std::string& field, const char* kind,
                                 bool mayBeMissing) {
  namespace fs = std::filesystem;
  if (file.empty() || file.find("..") != std::string::npos || file[0] == '/')
    Fail(at, field, std::string(kind) + " must lie inside the data folder, not \"" + file + "\"");
  std::error_code ec;
  if (root_.empty()) root_ = fs::weakly_canonical(dataDir_, ec);
  const fs::path real = fs::canonical(fs::path(dataDir_) / file, ec);
  if (ec && mayBeMissing && ec == std::errc::no_such_file_or_directory) return "";
  if (ec) Fail(at, field, "cannot open the file \"" + file + "\" (" + ec.message() + ")");
  auto [rootEnd, realAt] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
  if (rootEnd != root_.end())
    Fail(at, field, "\"" + file + "\" leads outside the data folder (to " + real.string() + ")");
  struct stat st;
  if (stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) Fail(at, field, "\"" + file + "\" is not a regular file");
  return real.string();
}

}  // namespace ll::scene_load
