// Fuzzes scene data by its shape: the input's bytes choose a document of objects nested
// thousands of levels deep and spread thousands wide, with colliders and rigid bodies stacked in
// one place, component fields of deeply nested lists, and includes of fragments, of a pipe, of a
// folder and of a link out of the data folder. Random bytes rarely make such documents; built this
// way each input is one, so the loader's bounds on nesting, objects, bodies and the files it reads
// are tried every run. Whatever the shape, the load works or stops with one error line.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/scene_fuzz_support.h"

namespace {

// The input read as a stream of choices; past its end every choice is 0.
class Choices {
 public:
  Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  unsigned Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // A number in [0, limit], two bytes of the input.
  unsigned Upto(unsigned limit) { return (Byte() << 8 | Byte()) % (limit + 1); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

constexpr unsigned kMaxDepth = 12000;    // past the loader's bound, far enough to overflow a stack
constexpr unsigned kMaxWidth = 60000;    // past its bound on objects
constexpr unsigned kMaxNodes = 60000;    // what one input may make in all (past the bound), so runs stay short
constexpr unsigned kMaxListDepth = 5000;
// What one input's document may come to: a little past the loader's 8 MiB bound on a file, so that
// bound is tried too, while siblings that share a long field cannot make gigabytes of text.
constexpr size_t kMaxDocumentBytes = 9u << 20;

// Files the includes may name: each kind of file the loader must refuse, and a real fragment.
const std::string kIncludes[] = {"pipe.json", "folder.json", "link.json", "frag.json", "common/materials.json"};

void MakeOddFiles(const std::string& dir) {
  static bool made = false;
  if (made) return;
  made = true;
  mkfifo((dir + "/pipe.json").c_str(), 0600);
  std::filesystem::create_directory(dir + "/folder.json");
  const std::string outside = ll::fuzz::ScratchDir() + "/outside.json";
  ll::fuzz::WriteFile(outside, "{\"objects\": [{\"name\": \"Outside\"}]}");
  std::filesystem::create_symlink(outside, dir + "/link.json");
}

// One object's own keys (after its name): a body, a collider, a component with a nested field.
std::string Features(Choices& c) {
  std::string text;
  unsigned pick = c.Byte();
  if (pick & 1) text += ", \"collider\": {\"size\": [1, 1, 1]}";
  if (pick & 2) text += ", \"rigidBody\": {\"mass\": 1}";
  if (pick & 4) {
    unsigned depth = c.Upto(kMaxListDepth);
    text += ", \"components\": [{\"type\": \"Water\", \"fields\": {\"fallSpeed\": " + std::string(depth, '[') + "1" +
            std::string(depth, ']') + "}}]";
  }
  return text;
}

// A chain `depth` deep whose every level has `width` siblings beside it (`kMaxNodes` objects and
// about `kMaxDocumentBytes` of text at most).
std::string Objects(Choices& c, unsigned depth, unsigned width) {
  std::string text = "[";
  unsigned made = 0, opened = 0;
  for (unsigned level = 0; level < depth && text.size() < kMaxDocumentBytes; ++level, ++opened) {
    const std::string siblings = width > 0 ? Features(c) : "";  // one choice for a level's siblings
    for (unsigned i = 0; i < width && made < kMaxNodes && text.size() < kMaxDocumentBytes; ++i, ++made)
      text += "{\"name\": \"W" + std::to_string(level) + "_" + std::to_string(i) + "\"" + siblings + "},";
    text += "{\"name\": \"D" + std::to_string(level) + "\"" + Features(c) + ", \"children\": [";
  }
  for (unsigned level = 0; level < opened; ++level) text += "]}";
  return text + "]";
}

std::string Document(Choices& c, bool fragment) {
  unsigned depth = c.Upto(kMaxDepth), width = c.Upto(kMaxWidth);
  if (depth * uint64_t(width + 1) > kMaxNodes) width = kMaxNodes / (depth + 1);
  std::string text = "{\"objects\": " + Objects(c, depth, width);
  if (!fragment && (c.Byte() & 1)) text += ", \"include\": [\"" + kIncludes[c.Byte() % std::size(kIncludes)] + "\"]";
  if (c.Byte() & 1) text += ", \"textures\": {\"Odd\": {\"file\": \"" + kIncludes[c.Byte() % 3] + "\"}}";
  return text + "}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = ll::fuzz::SceneDataDir();
  MakeOddFiles(dir);
  Choices choices(data, size);
  const std::string scene = Document(choices, false);
  ll::fuzz::WriteFile(dir + "/frag.json", Document(choices, true));
  ll::fuzz::WriteFile(dir + "/fuzz.json", scene);
  ll::fuzz::LoadAndPlay();
  return 0;
}
