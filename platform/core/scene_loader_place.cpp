// The load fault's message and the object path as messages show it.
#include "platform/core/scene_loader_place.h"

#include "platform/core/scene_sources.h"

namespace ll::scene_load {

namespace {
// An object path longer than this is shortened in messages, its middle left out.
constexpr size_t kMaxPathInMessage = 160;
}  // namespace

void Fail(const Place& at, const std::string& field, const std::string& what) {
  std::string msg = at.file + ": ";
  if (!at.object.empty()) msg += "object '" + at.object + "': ";
  if (!field.empty()) msg += "field '" + field + "': ";
  throw SceneLoadError(msg + what);
}

std::string Shortened(const std::string& path) {
  if (path.size() <= kMaxPathInMessage) return path;
  const size_t half = kMaxPathInMessage / 2;
  const size_t head = path.find('/', half), tail = path.rfind('/', path.size() - half);
  if (head == std::string::npos || tail == std::string::npos || tail <= head) return path;
  return path.substr(0, head) + "/..." + path.substr(tail);
}

}  // namespace ll::scene_load
