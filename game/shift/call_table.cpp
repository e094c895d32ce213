// Reading the calls table: a row with a missing complaint, an unknown priority or a condition
// out of 0..100 stops the load with the row named.
#include "game/shift/call_table.h"

#include <set>

#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

namespace {

// Each row passes through ReadCallRow, which fills a CallKind and returns an empty string for a
// good row or a message that names the key at fault. Registering and lookup share this one name.
constexpr const char* kTableName = "calls";

std::string ReadCallRow(const Json& data, CallKind& call) {
  static const std::set<std::string> kKeys = {"complaint", "priority", "startCondition", "lossPerMinute"};
  // Refused so that a misspelt optional key cannot quietly leave its default in force.
  for (auto& [key, value] : data.items())
    if (!kKeys.count(key)) return "unknown key \"" + key + "\"";
  if (!data.contains("complaint") || !data["complaint"].is_string() || data["complaint"].get<std::string>().empty())
    return "\"complaint\": expected a text";
  call.complaint = data["complaint"].get<std::string>();
  // A missing priority becomes a null value, which equals neither word, so it fails like a wrong
  // one.
  const Json priority = data.value("priority", Json());
  if (priority != Json("urgent") && priority != Json("routine"))
    return "\"priority\": expected \"urgent\" or \"routine\"";
  call.urgent = priority == Json("urgent");
  for (auto [key, into] : {std::pair{"startCondition", &call.startCondition}, {"lossPerMinute", &call.lossPerMinute}}) {
    // An absent number keeps CallKind's default: 100 to start, 0 lost per minute.
    if (!data.contains(key)) continue;
    if (!data[key].is_number()) return "\"" + std::string(key) + "\": expected a number";
    *into = data[key].get<float>();
    // Both ends pass; the negated test would refuse a NaN too.
    if (!(*into >= 0 && *into <= 100)) return "\"" + std::string(key) + "\": expected 0 to 100";
  }
  return "";
}

}  // namespace

const std::vector<CallKind>& CallTable(const Scene& scene) { return scene.Table<CallKind>(kTableName); }

void RegisterCallTable(Registry& registry) { registry.AddTable<CallKind>(kTableName, ReadCallRow); }

}  // namespace ll
