// Reading scenes/config.json, with a message naming the key that is wrong.
#include "platform/core/config.h"

#include <fstream>
#include <stdexcept>

namespace ll {

namespace {
// Identifiers stay text, so leading zeros count towards the length: "0012345" passes, while
// "12345" and "12a4567" do not.
bool IsGameId(const std::string& s) {
  if (s.size() != 7) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

Config Config::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open the configuration file");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path + ": malformed JSON: " + e.what());
  }
  // Every call throws, so the code after a failed check never runs and the loop below can use a
  // value without testing it again.
  auto fail = [&](const std::string& key, const std::string& what) {
    throw std::runtime_error(path + ": \"" + key + "\": " + what);
  };
  if (!j.is_object()) fail("", "the file must hold one object");
  Config c;
  for (auto& [key, value] : j.items()) {
    if (key == "scenes") {
      if (!value.is_array()) fail(key, "must be a list of scene files");
      for (auto& s : value) {
        if (!s.is_string()) fail(key, "must be a list of scene files");
        c.scenes.push_back(s.get<std::string>());
      }
    } else if (key == "gameId1" || key == "gameId2") {
      // The type test has to come first: get<std::string>() on a non-text value throws the JSON
      // library's own exception, and outside the try block above that would reach the caller
      // without the path or key.
      if (!value.is_string() || !IsGameId(value.get<std::string>())) fail(key, "must be 7 decimal digits as text");
      (key == "gameId1" ? c.gameId1 : c.gameId2) = value.get<std::string>();
    } else if (key == "links") {
      if (!value.is_array() || value.size() != 4) fail(key, "must be a list of four web addresses");
      for (auto& s : value) {
        if (!s.is_string()) fail(key, "must be a list of four web addresses");
        c.links.push_back(s.get<std::string>());
      }
    } else if (key == "ads") {
      if (!value.is_object()) fail(key, "must be an object of settings");
      c.ads = value;
    } else {
      fail(key, "unknown setting");
    }
  }
  // Absence is detected by emptiness, so "scenes": [] is also reported as missing. The links and
  // ads settings are optional: without them the list stays empty and ads stays an empty object.
  if (c.gameId1.empty()) fail("gameId1", "missing");
  if (c.gameId2.empty()) fail("gameId2", "missing");
  if (c.scenes.empty()) fail("scenes", "missing");
  return c;
}

}  // namespace ll
