// Reading the simulated advertising service's tunables from JSON.
#include "platform/ads/simulated_ads_settings.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace ll {

namespace {

// Turns a JSON object into settings by starting from the defaults and overwriting one field for
// each key, with result names compared in lower case. The first unacceptable key or value throws,
// so the caller gets complete settings or none.
std::string Lower(std::string text) {
  // The cast to unsigned char matters because tolower is undefined for negative values other than
  // EOF.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

SimulatedAdsSettings SimulatedAdsSettings::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw std::runtime_error("simulated ads settings: expected a JSON object");
  SimulatedAdsSettings s;
  for (const auto& item : json.items()) {
    const std::string& key = item.key();
    const nlohmann::json& value = item.value();
    auto fail = [&](const std::string& what) {
      throw std::runtime_error("simulated ads settings: key \"" + key + "\": " + what);
    };
    auto number = [&](double low, double high) {
      if (!value.is_number()) fail("expected a number");
      double v = value.get<double>();
      // Phrased as a negated range test so that NaN, which fails both comparisons, is rejected
      // too.
      if (!(v >= low && v <= high)) fail("out of range");
      return v;
    };
    if (key == "initDelay")
      s.initDelay = number(0, HUGE_VAL);
    else if (key == "readyDelay")
      s.readyDelay = number(0, HUGE_VAL);
    else if (key == "duration")
      s.duration = number(0, HUGE_VAL);
    else if (key == "failureRate")
      s.failureRate = number(0, 1);
    else if (key == "seed") {
      // Compared at the wider type before narrowing: with a 32-bit unsigned, 4294967296 is refused
      // instead of wrapping to 0. Negative and fractional numbers fail the first test.
      if (!value.is_number_unsigned() || value.get<unsigned long long>() > UINT_MAX)
        fail("expected an unsigned integer");
      s.seed = value.get<unsigned>();
    } else if (key == "defaultPlacement") {
      if (!value.is_string() || value.get<std::string>().empty()) fail("expected a placement name");
      s.defaultPlacement = value.get<std::string>();
    } else if (key == "result") {
      std::string name = value.is_string() ? Lower(value.get<std::string>()) : "";
      if (name == "finished")
        s.result = ShowResult::Finished;
      else if (name == "skipped")
        s.result = ShowResult::Skipped;
      else if (name == "failed")
        s.result = ShowResult::Failed;
      else
        fail("expected \"Finished\", \"Skipped\" or \"Failed\"");
    } else {
      // Refusing unknown keys keeps a misspelt one from silently leaving its default in place.
      fail("unknown key");
    }
  }
  return s;
}

}  // namespace ll
