// Reading the jobs table: every row is checked when the scene loads, so a job with a missing
// place or a reward that is not a whole number stops the load with the row named.
#include "game/state/job_table.h"

#include <cmath>
#include <set>
#include <utility>

#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ll {

namespace {

constexpr const char* kTableName = "jobs";
constexpr const char* kPagesTable = "boardPages";
// A site's place and angles lie within this (metres, degrees).
constexpr double kMaxPlace = 10000;
// The most a balance holds: a reward is never negative and never more.
constexpr long long kMaxReward = 2147483647;

std::string ReadJobRow(const Json& data, Job& job) {
  static const std::set<std::string> kKeys = {"number",         "site",          "place",    "reward",  "label",
                                              "startCondition", "lossPerMinute", "position", "rotation"};
  for (auto& [key, value] : data.items())
    if (!kKeys.count(key)) return "unknown key \"" + key + "\"";
  for (const char* key : {"number", "site", "place", "reward", "label"})
    if (!data.contains(key)) return "every job gives its \"" + std::string(key) + "\"";
  // A whole number from low to high, read whole: 4294967396 is no 100.
  auto integer = [&](const char* key, int& into, long long low, long long high) -> std::string {
    const Json& v = data[key];
    // Past the top of a signed 64-bit number, the value is only readable unsigned.
    const bool huge = v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(high);
    if (!v.is_number_integer() || huge || v.get<long long>() < low || v.get<long long>() > high)
      return "\"" + std::string(key) + "\": expected a whole number from " + std::to_string(low) + " to " +
             std::to_string(high);
    into = static_cast<int>(v.get<long long>());
    return "";
  };
  auto text = [&](const char* key, std::string& into) -> std::string {
    if (!data[key].is_string() || data[key].get<std::string>().empty())
      return "\"" + std::string(key) + "\": expected a text";
    into = data[key].get<std::string>();
    return "";
  };
  auto number = [&](const char* key, float& into, float low, float high) -> std::string {
    if (!data.contains(key)) return "";
    if (!data[key].is_number()) return "\"" + std::string(key) + "\": expected a number";
    into = data[key].get<float>();
    if (into < low || into > high)
      return "\"" + std::string(key) + "\": expected " + std::to_string(int(low)) + " to " + std::to_string(int(high));
    return "";
  };
  // Three numbers within the city's reach (metres, or degrees).
  auto triple = [&](const char* key, Vec3& into) -> std::string {
    if (!data.contains(key)) return "";
    const Json& v = data[key];
    if (!v.is_array() || v.size() != 3) return "\"" + std::string(key) + "\": expected three numbers";
    for (int i = 0; i < 3; ++i) {
      if (!v[size_t(i)].is_number() || std::fabs(v[size_t(i)].get<double>()) > kMaxPlace)
        return "\"" + std::string(key) + "\": expected three numbers from " + std::to_string(int(-kMaxPlace)) + " to " +
               std::to_string(int(kMaxPlace));
      into[i] = v[size_t(i)].get<float>();
    }
    return "";
  };
  for (const std::string& error :
       {integer("number", job.number, 1, kJobCount), text("site", job.site), text("place", job.place),
        integer("reward", job.reward, 0, kMaxReward), text("label", job.label),
        number("startCondition", job.startCondition, 0, 100), number("lossPerMinute", job.lossPerMinute, 0, 100),
        triple("position", job.position), triple("rotation", job.rotation)})
    if (!error.empty()) return error;
  return "";
}

std::string ReadBoardPage(const Json& data, BoardPage& page) {
  for (auto& [key, value] : data.items())
    if (key != "page" && key != "first" && key != "last") return "unknown key \"" + key + "\"";
  for (auto [key, into] : {std::pair{"page", &page.page}, {"first", &page.first}, {"last", &page.last}}) {
    const auto found = data.find(key);
    if (found == data.end() || !found->is_number_integer() || found->get<long long>() < 1 ||
        found->get<long long>() > kJobCount)
      return "\"" + std::string(key) + "\": expected a whole number from 1 to " + std::to_string(kJobCount);
    *into = int(found->get<long long>());
  }
  if (page.first > page.last) return "\"first\": a page's first job comes before its last";
  return "";
}

}  // namespace

const std::vector<Job>& JobTable(const Scene& scene) { return scene.Table<Job>(kTableName); }

const Job* FindJob(const Scene& scene, int number) {
  for (const Job& job : JobTable(scene))
    if (job.number == number) return &job;
  return nullptr;
}

void RegisterJobTable(Registry& registry) {
  registry.AddTable<Job>(kTableName, ReadJobRow);
  registry.AddTable<BoardPage>(kPagesTable, ReadBoardPage);
}

}  // namespace ll
