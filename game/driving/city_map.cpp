// Opening and framing the city map.
#include "game/driving/city_map.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/navigation/road_node.h"

namespace ll {

// Takes the smallest and largest coordinates over all road nodes, once; with no nodes the corners
// keep their defaults of -100 and 100.
void CityMap::Start() {
  RoadGraph roads = BuildRoadGraph(scene());
  if (roads.nodeCount() > 0) {
    low_ = high_ = roads.node(0);
    for (int i = 1; i < roads.nodeCount(); ++i) low_ = glm::min(low_, roads.node(i)), high_ = glm::max(high_, roads.node(i));
  }
  // The camera's enabled state in the scene decides whether the map starts open.
  if (GameObject* self = gameObject(); self->camera) open = self->camera->enabled;
  Frame();
}

// Brings the camera, button, sheet, title and minimap into line with open. Repeated on every
// update while open, so a changed aspect or a pause shows at once.
void CityMap::Frame() {
  GameObject& self = *gameObject();
  if (self.camera) {
    self.camera->enabled = open;
    // North up, the whole network in view whatever the shape of the picture.
    Camera& cam = *self.camera;
    float halfZ = (high_.z - low_.z) / 2 + kMargin, halfX = (high_.x - low_.x) / 2 + kMargin;
    // orthoSize is half the picture's height, so the half width is divided by the aspect: halfZ
    // 125 and halfX 225 at aspect 1.5 give max(125, 150) = 150. The 0.1 floor prevents division by
    // zero.
    cam.orthoSize = std::max(halfZ, halfX / std::max(cam.aspect, 0.1f));
  }
  Vec3 centre = (low_ + high_) * 0.5f;
  self.SetPosition(Vec3(centre.x, kHeight, centre.z));
  self.SetEuler({90, 0, 0});
  if (GameObject* button = MapButton.get(); button && button->ui) button->ui->text = open ? kCloseText : kOpenText;
  if (GameObject* sheet = MapSheet.get(); sheet && sheet->activeSelf() != open) sheet->SetActive(open);
  if (GameObject* mini = Minimap.get(); mini && mini->camera) mini->camera->enabled = !open;
  if (GameObject* title = MapTitle.get(); title && title->ui)
    title->ui->text = engine().timeScale() == 0 ? kPausedTitle : kDrivingTitle;
}

// A closed map needs no framing here, since ToggleMap runs Frame itself when closing.
void CityMap::Update() {
  if (engine().input().Pressed(kKey)) ToggleMap();
  if (open) Frame();
}

void CityMap::ToggleMap() {
  open = !open;
  Frame();
}

void CityMap::Register(Registry& registry) {
  registry.Add<CityMap>("CityMap")
      .Field("MapButton", &CityMap::MapButton)
      .Field("MapSheet", &CityMap::MapSheet)
      .Field("MapTitle", &CityMap::MapTitle)
      .Field("Minimap", &CityMap::Minimap)
      .Field("open", &CityMap::open)
      .Op("ToggleMap", &CityMap::ToggleMap);
}

}  // namespace ll
