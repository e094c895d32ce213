// The pieces the city's scene files are made of: numbers kept to the millimetre, as the scene
// files hold them, and the few shapes of object (meshes, solid blocks, named groups) they use.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace citygen {

// Keeps the keys in the order they are written, so a file comes out the same every time.
using Json = nlohmann::ordered_json;

// The value rounded to the millimetre (three decimals), as every length in the city files is.
double Mm(double v);

// [x, y, z], each rounded to the millimetre.
Json Vec(double x, double y, double z);

// A named object, optionally at a position.
Json Named(const std::string& name);
Json Named(const std::string& name, const Json& position);

// A mesh block: {"mesh": shape, "size": size, "material": material}.
Json Mesh(const std::string& shape, const Json& size, const std::string& material);

// Makes `o` a solid standing on its position: the mesh lifted by half its height, casting
// shadows, with a box collider of the same size.
void MakeSolid(Json& o, double height);

// Makes a post or trunk standing on `o`'s position solid from the ground up to `height`: a
// capsule `width` across for a round one (vehicles slide off it), a square box for a square one.
void MakePost(Json& o, double width, double height, bool round);

// Appends a child to the object's children.
void AddChild(Json& parent, Json child);

// A coordinate as object names spell it: -120, 30, 2.5.
std::string Coord(double v);

}  // namespace citygen
