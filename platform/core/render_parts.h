// What a scene object may carry to be drawn: mesh renderer, material, texture, light, camera.
// Plain data the core keeps on its objects; the render package (culling, meshes) and the window
// backend (pixels) read it, the headless backend as much as the window one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace ll {

// An image asset by name; the window backend loads `file` (a PNG) on first use.
struct Texture {
  std::string name;
  std::string file;
};

// A shared surface description; a change shows on every renderer that uses it.
struct Material {
  std::string name;
  Color color{1, 1, 1, 1};     // main colour
  Texture* texture = nullptr;  // main texture, or none
  Color emission{0, 0, 0, 1};  // self-lit colour (signs, markers)
};

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

// A mesh that code builds and rebuilds (a route line on the road): the window backend takes it
// up again whenever `version` changes. `low` and `high` bound its vertices.
struct DynamicMesh {
  MeshData data;
  Vec3 low{0, 0, 0}, high{0, 0, 0};
  unsigned version = 0;
  // Takes new vertices and triangles, with their bounds.
  void Replace(MeshData next) {
    data = std::move(next);
    low = high = data.vertices.empty() ? Vec3(0) : data.vertices.front().position;
    for (const MeshVertex& v : data.vertices) low = glm::min(low, v.position), high = glm::max(high, v.position);
    ++version;
  }
};

// The layers a renderer may sit in, as bits of a camera's `layers`.
inline constexpr int kWorldLayer = 0;  // what every camera draws
inline constexpr int kMapLayer = 1;    // marks only the map cameras draw (a route, arrows)

// A person the renderer draws from primitive parts (trunk, hips, head and hair, arms and legs in
// two segments, shoes), posed from the few numbers below: a walk, a fall or a seat costs no mesh
// of its own and no rebuild. The figure stands on its object's origin facing +z; its build and
// clothes are the look, the rest the pose of this moment (platform/render/figure.h).
struct Figure {
  float height = 1.75f;  // metres, soles to crown
  float breadth = 1.0f;  // shoulders and trunk against an average build: 0.85 slight .. 1.25 broad
  Material* skin = nullptr;
  Material* hair = nullptr;
  Material* top = nullptr;      // shirt or jacket: trunk and upper arms
  Material* sleeves = nullptr;  // the forearms: the top's for long sleeves, the skin for short
  Material* legs = nullptr;     // trousers or skirt: hips and legs
  Material* shoes = nullptr;
  // The pose.
  bool seated = false;  // on a seat: thighs forward, shins down, hands forward
  float walkPhase = 0;  // radians round one stride cycle (two steps)
  float stride = 0;     // 0 standing .. 1 a full walking stride (more: running)
  float fall = 0;       // 0 upright .. 1 lying on the back
};

// Draws a primitive mesh scaled by the object's transform.
struct MeshRenderer {
  std::string mesh = "box";  // box, cylinder, sphere, plane, arrow, capsule, wheel, figure
  Vec3 size{1, 1, 1};        // mesh size in the object's space
  Vec3 offset{0, 0, 0};      // mesh centre in the object's space
  Material* material = nullptr;
  bool visible = true;
  int shadowMode = 0;  // 0 casts no shadow, 1 casts shadows
  int layer = kWorldLayer;
  // Below 1 the mesh is drawn see-through (a prop faded out of the camera's way).
  float opacity = 1;
  // Drawn in place of `mesh` when set, in the object's space (size and offset still apply).
  std::shared_ptr<DynamicMesh> dynamic;
  // A person drawn in place of `mesh` (mesh "figure"); size and offset still apply. A copy of the
  // object gets a figure of its own.
  std::optional<Figure> figure;
};

// The 3D pictures' render scale in percent of the window, as a player may fix it.
inline constexpr int kMinRenderScale = 50, kMaxRenderScale = 100;

enum class LightType { Directional, Point, Spot };

struct Light {
  LightType type = LightType::Point;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;      // point and spot lights
  float spotAngle = 60;  // spot lights: the cone's full width in degrees, about the object's forward axis
  bool on = true;
};

// A camera's settings and its matrices, kept as engine state in both backends.
struct Camera {
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  float aspect = 16.0f / 9.0f;
  int depth = 0;                  // lower depth renders first
  std::string target = "screen";  // "screen" or the name of a picture other code shows (mirror, minimap)
  Vec4 viewport{0, 0, 1, 1};      // normalised x, y, width, height on its target
  bool orthographic = false;
  float orthoSize = 50;  // half height for orthographic cameras
  bool enabled = true;
  unsigned layers = 1u << kWorldLayer;  // the renderers' layers it draws, a bit each

  Mat4 projection{1};
  Mat4 worldToCamera{1};
  bool customProjection = false;     // set by SetProjection, cleared by ResetProjection
  bool customWorldToCamera = false;  // set by SetWorldToCamera, cleared by ResetWorldToCamera
  bool renderedInverted = false;     // the culling inversion in force during its last render

  // The projection computed from the camera's own settings.
  Mat4 ComputeProjection() const {
    if (orthographic) {
      float h = orthoSize, w = orthoSize * aspect;
      return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
  }

  // The world-to-camera matrix of a camera node at that world pose. Cameras look along their
  // forward axis (+z) with their right axis (+x) on the right of the picture; the view space
  // looks down -z, so only z turns over (a change of handedness: renderers take front faces as
  // clockwise on screen).
  static Mat4 ViewOfPose(const Vec3& position, const Quat& rotation) {
    Mat4 flip = glm::scale(Mat4(1), Vec3(1, 1, -1));
    return flip * glm::inverse(glm::translate(Mat4(1), position) * glm::mat4_cast(rotation));
  }
  // Replaces the projection until ResetProjection.
  void SetProjection(const Mat4& m) {
    projection = m;
    customProjection = true;
  }
  // Back to the projection computed from the camera's own settings.
  void ResetProjection() {
    projection = ComputeProjection();
    customProjection = false;
  }
  // Back to following the camera's node, here at that world pose.
  void ResetWorldToCamera(const Vec3& position, const Quat& rotation) {
    worldToCamera = ViewOfPose(position, rotation);
    customWorldToCamera = false;
  }
};

}  // namespace ll
