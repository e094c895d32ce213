// Where a scene load stopped: the file, the object and the field, in the one message form every
// load fault takes ("file: object 'a/b': field 'mesh.size': expected 3 numbers").
#pragma once

#include <string>

namespace ll::scene_load {

struct Place {
  std::string file;
  std::string object;  // the object's path, empty for faults of the file itself
};

// Stops the load with a SceneLoadError naming the place, the field (when not empty) and what is wrong.
[[noreturn]] void Fail(const Place& at, const std::string& field, const std::string& what);

// An object path fit for a message: a very long one keeps its head and tail, its middle left out.
std::string Shortened(const std::string& path);

}  // namespace ll::scene_load
