/*
 * Simulates ad loading on a clock that moves only through advance(). makeAd hands out a shared ad
 * and keeps a weak pointer to it, startLoad stamps its due time, and advance answers due ads
 * through onResult. Full-screen ads go to the presenter, and client events run on a separate
 * thread that deliver waits for.
 */
#include "game/ads/local_ad_backend.h"

#include <algorithm>
#include <thread>

namespace game::ads {

namespace {

// Order must follow AdKind, because names and kinds are converted by position.
constexpr const char* kKindNames[kAdKinds] = {"banner", "interstitial", "rewarded", "location", "video"};

}  // namespace

const char* adKindName(AdKind kind) { return kKindNames[static_cast<size_t>(kind)]; }

bool parseAdKind(const std::string& text, AdKind& out) {
    for (int i = 0; i < kAdKinds; ++i) {
        if (text == kKindNames[i]) {
            out = static_cast<AdKind>(i);
            return true;
        }
    }
    return false;
}

LocalAdBackend::LocalAdBackend(const AdSettings& settings)
    : settings_(settings),
      policy_{settings.banner, settings.interstitial, settings.rewarded, settings.location, settings.video} {}

std::shared_ptr<LocalAd> LocalAdBackend::makeAd(AdKind kind) {
    auto ad = std::make_shared<LocalAd>(kind);
    // Drops ads whose clients are gone, so the list does not grow with every ad ever made.
    std::erase_if(ads_, [](const std::weak_ptr<LocalAd>& w) { return w.expired(); });
    ads_.push_back(ad);
    return ad;
}

// With a delay of 1, a load at time 10 is due at 11; restarting it at 10.5 moves that to 11.5.
void LocalAdBackend::startLoad(LocalAd& ad) {
    ad.loaded = false;
    ad.loading = true;
    ad.dueAt = now_ + policy(ad.kind).delaySeconds;
}

// The flags are set before the callback, so a new load started inside it is not overwritten.
void LocalAdBackend::answer(LocalAd& ad, bool filled) {
    ad.loading = false;
    ad.loaded = filled;
    if (ad.onResult) ad.onResult(filled);
}

void LocalAdBackend::advance(double realSeconds) {
    now_ += realSeconds > 0.0 ? realSeconds : 0.0;
    const auto due = [this](const std::weak_ptr<LocalAd>& weak) {
        auto ad = weak.lock();
        // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly under 1.0, yet must
        // answer a load due at 1.0.
        return ad && ad->alive && ad->loading && ad->dueAt <= now_ + 1e-9;
    };
    // Most frames answer nothing, and copy nothing.
    if (std::none_of(ads_.begin(), ads_.end(), due)) return;
    // Answers may create or load other ads: walk a copy, in storage kept from frame to
    // frame (a menu's ads answer every few frames).
    walking_ = ads_;
    for (size_t i = 0; i < walking_.size(); ++i) {
        const std::weak_ptr<LocalAd> weak = walking_[i];
        // Checked again because an earlier answer may have destroyed or reloaded this ad.
        if (!due(weak)) continue;
        auto ad = weak.lock();
        // Fill is read now, not at startLoad, so setReady also affects loads already waiting.
        answer(*ad, policy(ad->kind).fill);
    }
}

void LocalAdBackend::setReady(AdKind kind, bool ready) {
    policy(kind).fill = ready;
    const std::vector<std::weak_ptr<LocalAd>> ads = ads_;
    for (const auto& weak : ads) {
        auto ad = weak.lock();
        if (!ad || !ad->alive || ad->kind != kind) continue;
        if (ready && !ad->loaded)
            answer(*ad, true);
        else if (!ready)
            ad->loaded = false;
    }
}

bool LocalAdBackend::present(const FullScreenAd& ad, std::function<void(double)> closed) {
    if (!presenter_ || !presenter_->present(ad, std::move(closed))) return false;
    ++shown_[static_cast<size_t>(ad.kind)];
    return true;
}

int LocalAdBackend::shownTotal() const {
    int total = 0;
    for (int n : shown_) total += n;
    return total;
}

void LocalAdBackend::deliver(std::vector<std::function<void()>> events) {
    // Calling an empty std::function would throw.
    std::erase_if(events, [](const std::function<void()>& e) { return !e; });
    if (events.empty()) return;
#ifdef __EMSCRIPTEN__
    // No threads on the web: delivered inline, in the same order.
    for (auto& e : events) e();
#else
    std::thread delivery([&events] {
        for (auto& e : events) e();
    });
    // The thread uses `events` by reference, so it must end before this returns.
    delivery.join();
#endif
}

void LocalAdBackend::record(std::string call) {
    // Counted before the text is moved away. The 513th call pushes out the first, whose count
    // remains.
    ++callCounts_[call];
    if (calls_.size() == kKeptCalls) {
        calls_.erase(calls_.begin());  // in place: the list never grows past its first fill
        ++callsNotKept_;
    }
    call.shrink_to_fit();  // a kept call holds its text's length, however it was built
    calls_.push_back(std::move(call));
}

uint64_t LocalAdBackend::callCount(const std::string& call) const {
    auto it = callCounts_.find(call);
    return it == callCounts_.end() ? 0 : it->second;
}

}  // namespace game::ads
