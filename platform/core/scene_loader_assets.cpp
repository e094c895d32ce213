// Reading a scene file's textures, materials and tables.
#include "platform/core/scene_loader_assets.h"

#include <any>

#include "platform/core/assets.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader_values.h"

namespace ll::scene_load {

namespace {

// Each entry only records where a texture lies; nothing here reads its pixels. An entry whose name
// the library already holds gets its file path overwritten by this one.
void ReadTextures(const Json& textures, const Place& at, AssetLibrary& assets, SceneFiles& files) {
  if (!textures.is_object()) Fail(at, "textures", "expected an object of textures by name");
  for (auto& [name, entry] : textures.items()) {
    CheckKeys(entry, {"file"}, at, "textures." + name);
    Texture* tex = assets.GetOrAddTexture(name);
    tex->file = Text(entry.at("file"), at, "textures." + name + ".file");
    // The call is made for its checks and the resolved path it returns is dropped, so the texture
    // keeps the relative path as written. A missing file passes, but a folder or a link leading
    // out of the data folder stops the load.
    files.DataFile(tex->file, at, "textures." + name + ".file", "textures", /*mayBeMissing=*/true);
  }
}

void ReadMaterials(const Json& materials, const Place& at, AssetLibrary& assets) {
  if (!materials.is_object()) Fail(at, "materials", "expected an object of materials by name");
  for (auto& [name, entry] : materials.items()) {
    std::string field = "materials." + name;
    CheckKeys(entry, {"color", "texture", "emission"}, at, field);
    Texture* tex = nullptr;
    if (auto tx = entry.find("texture"); tx != entry.end() && !tx->is_null()) {
      tex = assets.FindTexture(Text(*tx, at, field + ".texture"));
      if (!tex) Fail(at, field + ".texture", "no texture named \"" + tx->get<std::string>() + "\"");
    }
    // Colours are checked before the test for a known material, so a faulty entry stops the load
    // even when its material already exists.
    Color color = entry.contains("color") ? ColorValue(entry["color"], at, field + ".color") : Color(1);
    Color emission =
        entry.contains("emission") ? ColorValue(entry["emission"], at, field + ".emission") : Color(0, 0, 0, 1);
    // Materials outlive scenes: a material seen before keeps what play has made of it.
    if (assets.FindMaterial(name)) continue;
    // The material is added only after the whole entry has been checked, so a fault leaves no
    // half-filled material in a library that outlives the scene.
    Material* mat = assets.GetOrAddMaterial(name);
    mat->color = color;
    mat->texture = tex;
    mat->emission = emission;
  }
}

}  // namespace

void ReadAssets(const Document& document, AssetLibrary& assets, SceneFiles& files) {
  Place at{document.file, ""};
  // Textures go first because a material looks its texture up by name. Loader::Run calls this file
  // by file, so a texture first named in a later file is not found yet.
  if (auto textures = document.json.find("textures"); textures != document.json.end())
    ReadTextures(*textures, at, assets, files);
  if (auto materials = document.json.find("materials"); materials != document.json.end())
    ReadMaterials(*materials, at, assets);
}

void ReadTables(const Document& document, const Registry& registry, Scene& scene, RepeatStamper& stamper) {
  Place at{document.file, ""};
  auto found = document.json.find("tables");
  if (found == document.json.end()) return;
  if (!found->is_object()) Fail(at, "tables", "expected an object of tables by name");
  for (auto& [name, rows] : found->items()) {
    const TableInfo* info = registry.FindTable(name);
    if (!info) Fail(at, "tables." + name, "no table of that name is known");
    // Table names are shared by all files of one load: the second file to give "jobs" stops the
    // load instead of replacing or extending its rows.
    if (stamper.HasTable(name)) Fail(at, "tables." + name, "the table is already given in another file");
    std::any read;
    // The registered reader puts its own type into the std::any and reports a fault as text, empty
    // meaning success. Rows reach the stamper only after that check.
    std::string error = info->read(rows, read);
    if (!error.empty()) Fail(at, "tables." + name, error);
    scene.SetTable(name, std::move(read));
    stamper.AddTable(name, rows);
  }
}

}  // namespace ll::scene_load
