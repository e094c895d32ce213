// The free-cash button's visibility.
#include "game/state/wallet/free_cash.h"

#include "game/state/keys.h"
#include "platform/engine/engine.h"

namespace ll {

// Shows the button while the stored flag is 0; otherwise leaves it as the scene has it, since
// Cash::freeca sets the flag on paying.
void FreeCash::Start() {
  if (engine().store().GetInt(keys::kFreeCash) != 0) return;
  if (GameObject* button = FreeCashButton.get()) button->SetActive(true);
}

void FreeCash::Register(Registry& registry) {
  registry.Add<FreeCash>("FreeCash").Field("FreeCashButton", &FreeCash::FreeCashButton);
}

}  // namespace ll
