// Rewarded videos as the wallet, the car wash and the refuel offer use them.
#include "game/state/wallet/rewarded_flow.h"

#include "platform/engine/engine.h"

namespace ll {

void OfferRewardedVideo(Component& owner, std::function<void(int)> onResult) {
  auto& ads = owner.engine().ads();
  if (!ads.IsReady(kRewardedPlacement)) return;
  // The result comes frames later; by then the scene may have changed.
  ObjectRef self(owner.gameObject()->shared_from_this());
  ads.Show(kRewardedPlacement, [self, onResult](ShowResult result) {
    if (self.get()) onResult(int(result));
  });
}

bool LogRewardedResult(Component& owner, int result) {
  Log& log = owner.engine().log();
  switch (result) {
    case kResultFailed: log.Error("The ad failed to be shown."); return false;
    case kResultSkipped: log.Info("The ad was skipped before reaching the end."); return false;
    case kResultFinished: log.Info("The ad was successfully shown."); return true;
    default: return false;
  }
}

}  // namespace ll
