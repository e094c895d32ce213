// The rear-view mirror: the camera's picture mirrored left to right, with face culling
// inverted while (and only while) this camera renders.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class MirrorTheCam : public Component {
 public:
  ObjectRef camera;  // the object whose camera this is: its own, taken on waking
  bool flipHorizontal = false;

  void Awake() override;
  void OnPreCull() override;
  void OnPreRender() override;
  void OnPostRender() override;

  static void Register(Registry& registry);
};

}  // namespace ll
