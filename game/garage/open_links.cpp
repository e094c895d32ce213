// Opening the outside pages; a configuration without addresses opens nothing.
#include "game/garage/open_links.h"

#include "platform/core/config.h"
#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace ll {

// Copies up to the end of the shorter list: surplus configured links are ignored, and entries
// without one keep their present value.
void OpenLinks::OnCreate(const Config& config) {
  for (size_t i = 0; i < addresses_.size() && i < config.links.size(); ++i) addresses_[i] = config.links[i];
}

// `link` is a position in addresses_, in the order the configuration lists its links, and is not
// range checked.
void OpenLinks::Open(int link) {
  if (!addresses_[link].empty()) engine().OpenURL(addresses_[link]);
}

void OpenLinks::Register(Registry& registry) {
  registry.Add<OpenLinks>("OpenLinks")
      .Op("OpenPrivacyPolicy", &OpenLinks::OpenPrivacyPolicy)
      .Op("OpenMoreGames", &OpenLinks::OpenMoreGames)
      .Op("OpenFB", &OpenLinks::OpenFB)
      .Op("OpenInstagram", &OpenLinks::OpenInstagram);
}

}  // namespace ll
