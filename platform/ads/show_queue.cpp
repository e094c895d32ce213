// The simulated shows: see show_queue.h.
#include "platform/ads/show_queue.h"

#include <algorithm>
#include <utility>

namespace ll {

// Runs shows on simulated time. Ask sorts requests into a play queue or a list of refusals; at a
// Tick the refusals fail, and Play alternates StartNext and EndIfDue until nothing more is due.
// One show at most is current, and the queue's own state is updated before callbacks run, so they
// may ask for or close shows.
void ShowQueue::Ask(ShowRequest request, bool ready) {
  if (ready) {
    queue_.push_back(std::move(request));
  } else {
    notReady_.push_back(std::move(request));
  }
}

void ShowQueue::FailTheUnready(AdsCallbacks& callbacks) {
  std::vector<ShowRequest> notReady;
  // Swapped out first, so a show that a callback asks for here joins the fresh list and waits for
  // the next Tick.
  notReady.swap(notReady_);
  for (ShowRequest& request : notReady) {
    std::string error = "placement '" + request.placement + "' is not ready";
    callbacks.Deliver(std::move(request), ShowResult::Failed, error);
  }
}

void ShowQueue::Play(const AdsClock& clock, const SimulatedAdsSettings& settings, AdsCallbacks& callbacks) {
  // One long Tick can play several shows: two asked for at 0 with duration 3 end at 3 and 6 when
  // it reaches 7.
  for (;;) {
    if (!current_) {
      if (!StartNext(clock.ticks(), settings.duration, callbacks)) break;
    } else if (!EndIfDue(clock.now(), settings, callbacks)) {
      break;
    }
  }
}

bool ShowQueue::StartNext(uint64_t tick, double duration, AdsCallbacks& callbacks) {
  // An equal count means the show was asked for during this Tick. Stopping there also keeps Play
  // from looping forever when callbacks keep asking and the duration is 0.
  if (queue_.empty() || queue_.front().tick >= tick) return false;
  Running run{std::move(queue_.front()), 0, duration, std::nullopt};
  queue_.pop_front();
  run.start = std::max(run.request.askedAt, lastEnd_);
  std::string placement = run.request.placement;
  current_ = std::move(run);
  callbacks.Notify([&](AdsListener& l) { l.OnAdsShowStarted(placement); });
  return true;  // a listener may have closed it already
}

bool ShowQueue::EndIfDue(double now, const SimulatedAdsSettings& settings, AdsCallbacks& callbacks) {
  double end = current_->closedAt.value_or(current_->start + current_->duration);
  if (!current_->closedAt && end > now + AdsClock::kEpsilon) return false;
  ShowResult result = ShowResult::Skipped;
  std::string error;
  if (!current_->closedAt) {
    // The generator yields 32-bit values, so the quotient lies in [0, 1): rate 0 fails no show and
    // rate 1 fails each one.
    bool failed = rng_() / 4294967296.0 < settings.failureRate;  // one draw per show run out
    result = failed ? ShowResult::Failed : settings.result;
    error = "show of '" + current_->request.placement + "' failed (" +
            (failed ? "simulated failure rate)" : "configured result)");
  }
  ShowRequest request = std::move(current_->request);
  current_.reset();
  // The tolerance lets end lie slightly past now; the cap keeps the next show from starting in the
  // future.
  lastEnd_ = std::min(end, now);
  callbacks.Deliver(std::move(request), result, error);
  return true;
}

std::optional<SimulatedShow> ShowQueue::CurrentShow(double now) const {
  if (!current_ || current_->closedAt) return std::nullopt;
  double elapsed = std::clamp(now - current_->start, 0.0, current_->duration);
  return SimulatedShow{current_->request.placement, elapsed, current_->duration,
                       static_cast<bool>(current_->request.onResult)};
}

std::string ShowQueue::Showing(double now) const {
  if (auto show = CurrentShow(now)) return show->placement;
  return queue_.empty() ? std::string() : queue_.front().placement;
}

bool ShowQueue::CloseCurrent(double now) {
  if (!current_ || current_->closedAt) return false;
  current_->closedAt = now;
  return true;
}

}  // namespace ll
