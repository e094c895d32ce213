// The simulated advertising service: see simulated_ads.h for the timeline.
#include "platform/ads/simulated_ads.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace ll {

namespace {

// Ticks arrive as floats summed in a double; 0.7f + 0.3f must still reach 1 second.
constexpr double kEpsilon = 1e-6;
constexpr size_t kGameIdDigits = 7;

double NonNegative(double seconds) { return seconds > 0 ? seconds : 0; }  // NaN counts as 0

std::string Lower(std::string text) {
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
      if (!(v >= low && v <= high)) fail("out of range");
      return v;
    };
    if (key == "initDelay") s.initDelay = number(0, HUGE_VAL);
    else if (key == "readyDelay") s.readyDelay = number(0, HUGE_VAL);
    else if (key == "duration") s.duration = number(0, HUGE_VAL);
    else if (key == "failureRate") s.failureRate = number(0, 1);
    else if (key == "seed") {
      if (!value.is_number_unsigned() || value.get<unsigned long long>() > UINT_MAX)
        fail("expected an unsigned integer");
      s.seed = value.get<unsigned>();
    } else if (key == "defaultPlacement") {
      if (!value.is_string() || value.get<std::string>().empty()) fail("expected a placement name");
      s.defaultPlacement = value.get<std::string>();
    } else if (key == "result") {
      std::string name = value.is_string() ? Lower(value.get<std::string>()) : "";
      if (name == "finished") s.result = ShowResult::Finished;
      else if (name == "skipped") s.result = ShowResult::Skipped;
      else if (name == "failed") s.result = ShowResult::Failed;
      else fail("expected \"Finished\", \"Skipped\" or \"Failed\"");
    } else {
      fail("unknown key");
    }
  }
  return s;
}

SimulatedAds::SimulatedAds(SimulatedAdsSettings settings)
    : settings_(std::move(settings)), rng_(settings_.seed) {
  SetInitDelay(settings_.initDelay);
  SetReadyDelay(settings_.readyDelay);
  SetDuration(settings_.duration);
  SetFailureRate(settings_.failureRate);
  known_.insert(settings_.defaultPlacement);
}

std::string SimulatedAds::Resolve(const std::string& placement) const {
  return placement.empty() || placement == "default" ? settings_.defaultPlacement : placement;
}

bool SimulatedAds::ReadyNow(const std::string& resolved) const {
  auto forced = forced_.find(resolved);
  if (forced != forced_.end()) return forced->second;
  return initAt_ && now_ + kEpsilon >= *initAt_ + settings_.readyDelay;
}

bool SimulatedAds::IsValidGameId(const std::string& gameId) {
  return gameId.size() == kGameIdDigits &&
         std::all_of(gameId.begin(), gameId.end(), [](unsigned char c) { return std::isdigit(c); });
}

void SimulatedAds::Initialize(const std::string& gameId, bool testMode) {
  initCalls_.push_back({gameId, testMode});
  if (!initStart_) initStart_ = now_;
}

bool SimulatedAds::IsReady(const std::string& placement) const {
  std::string resolved = Resolve(placement);
  known_.insert(resolved);
  return ReadyNow(resolved);
}

void SimulatedAds::Show(const std::string& placement, std::function<void(ShowResult)> onResult) {
  Request request{Resolve(placement), std::move(onResult), now_, tick_};
  known_.insert(request.placement);
  if (ReadyNow(request.placement)) {
    ++showCounts_[request.placement];
    queue_.push_back(std::move(request));
  } else {
    notReady_.push_back(std::move(request));
  }
}

void SimulatedAds::AddListener(AdsListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void SimulatedAds::RemoveListener(AdsListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// Calls every listener registered now that is still registered when its turn comes.
template <class F>
void SimulatedAds::Notify(F&& call) {
  std::vector<AdsListener*> snapshot = listeners_;
  for (AdsListener* listener : snapshot)
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) call(*listener);
}

void SimulatedAds::Finish(Request request, ShowResult result, const std::string& error) {
  const std::string& placement = request.placement;
  if (result == ShowResult::Failed) Notify([&](AdsListener& l) { l.OnAdsError(error); });
  if (request.onResult) request.onResult(result);
  else Notify([&](AdsListener& l) { l.OnAdsShowFinished(placement, result); });
}

void SimulatedAds::Tick(float unscaledSeconds) {
  now_ += std::isfinite(unscaledSeconds) ? NonNegative(unscaledSeconds) : 0;
  ++tick_;  // requests carrying this count were made during this Tick and wait for the next

  if (initStart_ && !initialised_ && now_ + kEpsilon >= *initStart_ + settings_.initDelay) {
    initialised_ = true;
    initAt_ = *initStart_ + settings_.initDelay;
  }

  std::vector<std::string> placements(known_.begin(), known_.end());
  for (const std::string& placement : placements) {
    if (!ReadyNow(placement)) announcedReady_.erase(placement);
    else if (announcedReady_.insert(placement).second)
      Notify([&](AdsListener& l) { l.OnAdsReady(placement); });
  }

  std::vector<Request> notReady;
  notReady.swap(notReady_);
  for (Request& request : notReady) {
    std::string error = "placement '" + request.placement + "' is not ready";
    Finish(std::move(request), ShowResult::Failed, error);
  }

  for (;;) {
    if (!current_) {
      if (queue_.empty() || queue_.front().tick >= tick_) break;
      Running run{std::move(queue_.front()), 0, settings_.duration, std::nullopt};
      queue_.pop_front();
      run.start = std::max(run.request.askedAt, lastEnd_);
      std::string placement = run.request.placement;
      current_ = std::move(run);
      Notify([&](AdsListener& l) { l.OnAdsShowStarted(placement); });
      continue;  // a listener may have closed it already
    }
    double end = current_->closedAt.value_or(current_->start + current_->duration);
    if (!current_->closedAt && end > now_ + kEpsilon) break;
    ShowResult result = ShowResult::Skipped;
    std::string error;
    if (!current_->closedAt) {
      bool failed = rng_() / 4294967296.0 < settings_.failureRate;  // one draw per show run out
      result = failed ? ShowResult::Failed : settings_.result;
      error = "show of '" + current_->request.placement + "' failed (" +
              (failed ? "simulated failure rate)" : "configured result)");
    }
    Request request = std::move(current_->request);
    current_.reset();
    lastEnd_ = std::min(end, now_);
    Finish(std::move(request), result, error);
  }
}

void SimulatedAds::SetReady(const std::string& placement, bool ready) {
  std::string resolved = Resolve(placement);
  known_.insert(resolved);
  forced_[resolved] = ready;
}

void SimulatedAds::ClearReady(const std::string& placement) { forced_.erase(Resolve(placement)); }

std::optional<SimulatedShow> SimulatedAds::CurrentShow() const {
  if (!current_ || current_->closedAt) return std::nullopt;
  double elapsed = std::clamp(now_ - current_->start, 0.0, current_->duration);
  return SimulatedShow{current_->request.placement, elapsed, current_->duration,
                       static_cast<bool>(current_->request.onResult)};
}

std::string SimulatedAds::Showing() const {
  if (auto show = CurrentShow()) return show->placement;
  return queue_.empty() ? std::string() : queue_.front().placement;
}

bool SimulatedAds::CloseCurrent() {
  if (!current_ || current_->closedAt) return false;
  current_->closedAt = now_;
  return true;
}

void SimulatedAds::SetInitDelay(double seconds) { settings_.initDelay = NonNegative(seconds); }
void SimulatedAds::SetReadyDelay(double seconds) { settings_.readyDelay = NonNegative(seconds); }
void SimulatedAds::SetDuration(double seconds) { settings_.duration = NonNegative(seconds); }
void SimulatedAds::SetFailureRate(double rate) {
  settings_.failureRate = rate > 0 ? std::min(rate, 1.0) : 0;
}

void SimulatedAds::ShowBanner(const std::string& placement) {
  bannerShown_ = true;
  bannerPlacement_ = Resolve(placement);
}

int SimulatedAds::shows(const std::string& placement) const {
  auto it = showCounts_.find(Resolve(placement));
  return it == showCounts_.end() ? 0 : it->second;
}

nlohmann::json SimulatedAds::DumpJson() const {
  nlohmann::json shows = nlohmann::json::object();
  for (const auto& [placement, count] : showCounts_) shows[placement] = count;
  return {{"initialised", initialised_},
          {"shows", shows},
          {"bannerShown", bannerShown_},
          {"bannerPosition", bannerPosition()}};
}

}  // namespace ll
