// Laying the street names out on the city map.
#include "game/driving/street_labels.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/navigation/road_node.h"

namespace ll {

namespace {

// Gives each named road with at least two nodes a strip carrying its name, then settles where
// along the road the name stands. Start makes the objects and records the candidate spots in
// labels_. The first LateUpdate with an enabled camera runs Choose, which needs the camera's frame
// to measure overlaps and fixes one spot per label. From then on each frame only turns that world
// point into the strip's anchor through InPicture, so a name stays on its stretch when the view
// changes.
const Color kStripColor(0.04f, 0.05f, 0.08f, 0.72f);
const Color kNameColor(0.96f, 0.96f, 0.9f, 1);

struct Box {
  Vec2 centre, half;  // reference pixels of the picture
  // Boxes clash only when they are too close on both axes. Two strips 17 high at the same x with
  // centres 20 apart clash at a gap of 4, since 8.5 + 8.5 + 4 = 21; at exactly 21 they pass.
  bool Overlaps(const Box& o, float gap) const {
    return std::fabs(centre.x - o.centre.x) < half.x + o.half.x + gap &&
           std::fabs(centre.y - o.centre.y) < half.y + o.half.y + gap;
  }
};

std::string ObjectName(const std::string& street) {
  std::string name = "StreetLabel_" + street;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

}  // namespace

Vec2 StreetLabels::InPicture(const Vec3& world, float aspect) const {
  const GameObject& self = *gameObject();
  // orthoSize covers half the picture's height: with 100, a point 50 north of the camera lands at
  // y = 0.5 - 50 / 200 = 0.25, as y grows downwards.
  const float halfHeight = self.camera ? self.camera->orthoSize : 1;
  const float halfWidth = halfHeight * aspect;
  const Vec3 centre = self.position();
  // North up, east to the right.
  return {0.5f + (world.x - centre.x) / (2 * halfWidth), 0.5f - (world.z - centre.z) / (2 * halfHeight)};
}

void StreetLabels::Start() {
  GameObject* picture = Picture.get();
  if (!picture) return;
  const RoadGraph roads = BuildRoadGraph(scene());
  for (const NamedRoad& street : roads.streets()) {
    if (street.nodes.size() < 2) continue;
    const Vec3 run = roads.node(street.nodes.back()) - roads.node(street.nodes.front());
    // Only the two end nodes count, so bends are ignored, and an exact diagonal is written across.
    const bool upright = std::fabs(run.z) > std::fabs(run.x);  // a north-south road
    // Twelve characters give 12 * 0.62 * 13 + 20 = 116.72.
    const float length = float(street.name.size()) * kCharWidth * kFontSize + 2 * kStripPadding;
    const Vec2 size = upright ? Vec2(kStripHeight, length) : Vec2(length, kStripHeight);
    GameObject* strip = scene().CreateObject(ObjectName(street.name), picture);
    UiElement panel;
    panel.kind = UiKind::Panel;
    panel.size = size;
    panel.color = kStripColor;
    strip->ui = panel;
    GameObject* text = scene().CreateObject("Name", strip);
    UiElement name;
    name.kind = UiKind::Text;
    name.text = street.name;
    name.size = size;
    name.fontSize = kFontSize;
    name.textColor = kNameColor;
    name.angle = upright ? 90 : 0;
    text->ui = name;
    Label label{strip, {}};
    for (size_t i = 0; i + 1 < street.nodes.size(); ++i)
      label.stretches.push_back((roads.node(street.nodes[i]) + roads.node(street.nodes[i + 1])) * 0.5f);
    labels_.push_back(label);
  }
}

void StreetLabels::Choose() {
  // Each label's place on the picture at each of its stretches, the middle ones first.
  const Vec2 picture(kPictureWidth, kPictureHeight);
  const float aspect = kPictureWidth / kPictureHeight;
  std::vector<std::vector<std::pair<Box, Vec3>>> options;
  for (const Label& label : labels_) {
    const std::vector<Vec3>& stretches = label.stretches;
    const float middle = float(stretches.size() - 1) / 2;
    std::vector<size_t> order(stretches.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Four stretches have their middle at 1.5 and come out as 1, 2, 0, 3: the stable sort keeps
    // the earlier of two equally near ones in front.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return std::fabs(float(a) - middle) < std::fabs(float(b) - middle); });
    options.emplace_back();
    for (size_t i : order)
      options.back().push_back(
          {{InPicture(stretches[i], aspect) * picture, label.strip->ui->size * 0.5f}, stretches[i]});
  }
  // A name runs a little past the junctions at its stretch's ends: the first choice of stretches
  // in which no two names cover each other, searched name by name; failing one, each its middle.
  std::vector<size_t> pick(labels_.size(), 0);
  std::vector<Box> placed;
  const std::function<bool(size_t)> place = [&](size_t l) {
    if (l == labels_.size()) return true;
    for (size_t o = 0; o < options[l].size(); ++o) {
      const Box& box = options[l][o].first;
      if (std::any_of(placed.begin(), placed.end(), [&](const Box& b) { return b.Overlaps(box, kGap); })) continue;
      pick[l] = o;
      placed.push_back(box);
      if (place(l + 1)) return true;
      // Takes the box back, so that the next option is tested against the earlier names only.
      placed.pop_back();
    }
    return false;
  };
  // A failed search leaves picks from abandoned branches behind; option 0 is the most central
  // stretch.
  if (!place(0)) std::fill(pick.begin(), pick.end(), 0);
  for (size_t l = 0; l < labels_.size(); ++l)
    if (!options[l].empty()) labels_[l].at = options[l][pick[l]].second;
  chosen_ = true;
}

void StreetLabels::LateUpdate() {
  const GameObject& self = *gameObject();
  if (labels_.empty() || !self.camera || !self.camera->enabled) return;
  if (!chosen_) Choose();
  for (const Label& label : labels_) label.strip->ui->anchor = InPicture(label.at, self.camera->aspect);
}

void StreetLabels::Register(Registry& registry) {
  registry.Add<StreetLabels>("StreetLabels").Field("Picture", &StreetLabels::Picture);
}

}  // namespace ll
