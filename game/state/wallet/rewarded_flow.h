// The shape every paid-by-video flow shares: offer placement "rewardedVideo" when it is ready,
// and log the outcome the same way for job doubles, free cash, car wash and refuel.
#pragma once

#include <functional>

namespace ll {

class Component;

inline constexpr const char* kRewardedPlacement = "rewardedVideo";
inline constexpr int kResultFailed = 0, kResultSkipped = 1, kResultFinished = 2;

// When "rewardedVideo" has an ad ready, shows it and later calls onResult with the show result
// (0 failed, 1 skipped, 2 finished), unless the owner's object is gone by then. Otherwise does
// nothing and logs nothing.
void OfferRewardedVideo(Component& owner, std::function<void(int)> onResult);

// Logs the outcome line of a rewarded video; true when it was watched to the end.
bool LogRewardedResult(Component& owner, int result);

}  // namespace ll
