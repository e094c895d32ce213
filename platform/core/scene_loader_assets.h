// What a scene file gives the whole scene rather than one object: textures and materials (kept
// by the engine's asset library) and tables of rows (kept with the scene).
#pragma once

#include "platform/core/scene_loader_files.h"
#include "platform/core/scene_loader_repeat.h"
#include "platform/core/scene_sources.h"

namespace ll::scene_load {

// "textures" and "materials" of one file, into the asset library.
void ReadAssets(const Document& document, AssetLibrary& assets, SceneFiles& files);

// "tables": {"jobs": [{...}, ...]}: each table is read by the reader the game registered for it
// and kept with `scene`; its rows also feed the "repeat" entries of any file.
void ReadTables(const Document& document, const Registry& registry, Scene& scene, RepeatStamper& stamper);

}  // namespace ll::scene_load
