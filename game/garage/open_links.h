// The menu's outside pages: privacy policy, the maker's store page and two social pages, each
// opened in the system browser. The addresses are settings of the configuration file.
#pragma once

#include <array>
#include <string>

#include "platform/core/component.h"

namespace ll {

class Registry;

class OpenLinks : public Component {
 public:
  // Order of the addresses in the configuration file's "links".
  enum Link { kPrivacyPolicy = 0, kMoreGames = 1, kFacebook = 2, kInstagram = 3, kLinkCount = 4 };

  void OnCreate(const Config& config) override;

  void OpenPrivacyPolicy() { Open(kPrivacyPolicy); }
  void OpenMoreGames() { Open(kMoreGames); }
  void OpenFB() { Open(kFacebook); }
  void OpenInstagram() { Open(kInstagram); }

  static void Register(Registry& registry);

 private:
  void Open(int link);
  std::array<std::string, kLinkCount> addresses_;
};

}  // namespace ll
