/*
 * Turns the scene's image files into mipmapped GL textures and hands out their ids, keyed by the
 * address of the asset. A first request goes from For to Load, which checks the path, decodes to
 * RGBA, uploads the levels and returns the id; later requests are a map lookup. The ids belong to
 * the cache until its destructor deletes them, which needs the GL context still current.
 */
#include "platform/window/gl/texture_cache.h"

#include <stb_image.h>

#include <cstdint>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/render_parts.h"
#include "platform/render/mip_chain.h"
#include "platform/window/gl_api.h"

namespace ll {

TextureCache::~TextureCache() {
  // An id of 0, kept for a texture that failed, is ignored by glDeleteTextures.
  for (auto& [tex, id] : textures_) glDeleteTextures(1, &id);
}

unsigned TextureCache::For(const Texture* texture) {
  if (!texture) return 0;
  auto it = textures_.find(texture);
  if (it != textures_.end()) return it->second;
  const unsigned id = Load(*texture);
  textures_[texture] = id;  // a texture that failed once is not read again every frame
  return id;
}

unsigned TextureCache::Load(const Texture& texture) const {
  const std::string& file = texture.file;
  // Scene data names files inside the data folder only.
  if (file.empty() || file.find("..") != std::string::npos || file[0] == '/') {
    if (log_) log_->Error("texture \"" + texture.name + "\": \"" + file + "\" is not a file inside the data folder");
    return 0;
  }
  int w = 0, h = 0, channels = 0;
  // GL takes the first row as the bottom of the image, while the decoder starts at the top.
  stbi_set_flip_vertically_on_load(1);
  unsigned char* pixels = stbi_load((dataDir_ + "/" + file).c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    if (log_) log_->Error("texture \"" + texture.name + "\": cannot read \"" + file + "\": " + stbi_failure_reason());
    return 0;
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // The smaller levels are averaged here: the driver's own builder stalls the first frame.
  MipLevel level{w, h, std::vector<uint8_t>(pixels, pixels + size_t(w) * size_t(h) * 4)};
  // GL_LINEAR_MIPMAP_LINEAR needs levels down to 1x1, or the texture is incomplete; an image
  // already 1x1 skips the loop.
  for (int n = 1; level.width > 1 || level.height > 1; ++n) {
    level = HalveRgba(level.rgba.data(), level.width, level.height);
    glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.rgba.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  stbi_image_free(pixels);
  return id;
}

}  // namespace ll
