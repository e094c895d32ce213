// Engine-wide assets by name: materials and textures live as long as the engine, so a paint
// change shows on every copy of a vehicle in either scene.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/render_parts.h"

namespace ll {

class AssetLibrary {
 public:
  // The material of that name, made (white) when it does not exist yet.
  Material* GetOrAddMaterial(const std::string& name) {
    auto& slot = materials_[name];
    if (!slot) {
      slot = std::make_unique<Material>();
      slot->name = name;
    }
    return slot.get();
  }
  // The material of that name, or null.
  Material* FindMaterial(const std::string& name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second.get();
  }
  Texture* GetOrAddTexture(const std::string& name) {
    auto& slot = textures_[name];
    if (!slot) {
      slot = std::make_unique<Texture>();
      slot->name = name;
    }
    return slot.get();
  }
  Texture* FindTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
  }
  const std::map<std::string, std::unique_ptr<Material>>& materials() const { return materials_; }
  const std::map<std::string, std::unique_ptr<Texture>>& textures() const { return textures_; }

 private:
  std::map<std::string, std::unique_ptr<Material>> materials_;
  std::map<std::string, std::unique_ptr<Texture>> textures_;
};

}  // namespace ll
