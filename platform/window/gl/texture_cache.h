// The scene's image textures in GL, each read from the data folder on its first use.
#pragma once

#include <map>
#include <string>

namespace ll {

class Log;
struct Texture;

class TextureCache {
 public:
  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  void Init(const std::string& dataDir, Log* log) { dataDir_ = dataDir, log_ = log; }
  // The texture of an image asset (loaded on first use), or 0 when it cannot be read.
  unsigned For(const Texture* texture);

 private:
  unsigned Load(const Texture& texture) const;

  std::string dataDir_;
  Log* log_ = nullptr;
  std::map<const Texture*, unsigned> textures_;
};

}  // namespace ll
