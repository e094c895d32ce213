// The siren controls: one switches the vehicle's emergency lights on, the other off, and each
// shows only while it can act; beside them the tone, wail or yelp, from a pair of buttons the
// same way or the Y key.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace ll {

class Registry;

class SirenTrigger : public Component {
 public:
  static constexpr const char* kToneKey = "Y";  // wail to yelp and back

  ObjectRef sirenon;
  ObjectRef sirenoff;
  ObjectRef sirenyelp;  // switches to the yelp, shown while the tone is the wail
  ObjectRef sirenwail;  // and back
  bool yelp = false;    // the tone chosen

  void Update() override;

  void SirenOn();
  void SirenOff();
  void Yelp();
  void Wail();

  static void Register(Registry& registry);

 private:
  void Switch(bool on);
  void SetTone(bool toYelp);
};

}  // namespace ll
