// An object's own parts as a scene file gives them: mesh, light, camera, collider, rigid body and
// interface element, each checked as it is read.
#pragma once

#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene_loader_place.h"

namespace ll::scene_load {

// Materials are looked up by name in `assets`; a name not there stops the load.
MeshRenderer ReadMesh(const Json& j, const Place& at, const AssetLibrary& assets);
Light ReadLight(const Json& j, const Place& at);
Camera ReadCamera(const Json& j, const Place& at);
Collider ReadCollider(const Json& j, const Place& at);
RigidBody ReadBody(const Json& j, const Place& at);
// The element without its actions, which bind to other objects once every object exists.
UiElement ReadUiElement(const Json& j, const Place& at);

}  // namespace ll::scene_load
