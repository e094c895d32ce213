// The role of a component that the sound hears by what it is doing, beside the sound sources: a
// siren sounding its tone, a vehicle's engine at its revs. The window's sound asks every component
// in the scene that plays the role, so it knows none of their types.
#pragma once

namespace ll {

// What one component sounds like this frame.
struct Sounding {
  bool siren = false;      // a siren sounding
  bool sirenYelp = false;  // its tone the quick yelp, not the long wail
  bool engine = false;     // an engine that may be heard (the player's, else the first one)
  bool engineRunning = false;
  float rpm = 0;
};

class SoundMaker {
 public:
  virtual Sounding Heard() const = 0;

 protected:
  ~SoundMaker() = default;
};

}  // namespace ll
