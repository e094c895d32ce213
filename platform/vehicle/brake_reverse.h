// The arcade pedal rule: the brake pedal stops the vehicle and holds it for as long as it stays
// down; let up and pressed anew at the standstill, it asks for reverse. In reverse the pedals
// swap, and the throttle held while rolling backwards in a forward gear brakes first.
#pragma once

namespace ll {

struct DriveInput;

class BrakeReverse {
 public:
  // Notes this step's brake pedal at this speed.
  void Track(float brake, bool stopped);
  // The pedal went down at a standstill (rather than while rolling) and is still down.
  bool askedReverse() const { return brakeAskedReverse_; }

  struct Pedals {
    float drive = 0;  // the pedal the engine answers, 0 without power
    float brake = 0;  // the pedal the brakes answer
  };
  // Which pedal drives and which brakes in `gear` at `forwardKmh`; with both pressed the brake
  // wins, and the handbrake declutches.
  static Pedals Split(const DriveInput& input, int gear, float forwardKmh, bool powered);

 private:
  bool brakeWasDown_ = false;
  bool brakeAskedReverse_ = false;
};

}  // namespace ll
