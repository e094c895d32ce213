// The game's configuration file (scenes/config.json): the scene list by build index, the two
// advertising game identifiers, the outside web addresses and the simulated ad service's settings.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ll {

struct Config {
  std::vector<std::string> scenes;  // scene file by build index
  std::string gameId1;              // interstitial, banner and wallet
  std::string gameId2;              // rewarded video and fuel dashboard
  std::vector<std::string> links;   // privacy policy, store page, two social pages
  nlohmann::json ads = nlohmann::json::object();

  // Reads and checks the file; throws std::runtime_error naming the file and the key at fault.
  static Config Load(const std::string& path);
};

}  // namespace ll
