// Paying for a delivered cargo piece.
#include "game/cargo/load_finish.h"

#include "game/cargo/cargo_tags.h"
#include "game/state/wallet/cash.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

void LoadFinish::OnTriggerEnter(GameObject& other) {
  if (other.tag != cargo::kUnloadTag) return;
  // No wallet to pay into: the piece stays on the vehicle until one can pay for it.
  auto* cash = scene().FindFirstOfType<Cash>();
  if (!cash) return;
  cash->Add100();
  // Gone at once, so a piece is paid at most once.
  scene().Destroy(gameObject());
}

void LoadFinish::Register(Registry& registry) { registry.Add<LoadFinish>("LoadFinish"); }

}  // namespace ll
