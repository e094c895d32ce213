// The primitive meshes scene objects are drawn with, built once on the CPU: each fits the unit
// cube around the origin, so a renderer's size and the object's scale stretch it to shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/render_parts.h"

namespace ll {

// The mesh names a renderer may ask for, in a fixed order (the window backend's mesh slots).
const std::vector<std::string>& PrimitiveMeshNames();
// Round meshes come in two levels of detail: near, and fewer facets for things a few pixels wide.
enum class MeshDetail { Near, Far };

// The mesh by name; an unknown name gives the box, so a typo still draws something visible.
MeshData BuildPrimitiveMesh(const std::string& name, MeshDetail detail = MeshDetail::Near);

}  // namespace ll
