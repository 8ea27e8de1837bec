// The local stand-in for the three ad networks' servers. Our network clients never
// reach a network: a load asks this backend, which answers with a fill or a failure
// after the delay of that kind of ad (build settings, or the driver). It also keeps
// the record of every call the clients made (what each request carried), counts the
// full-screen ads shown, presents them through the game's own ad screen, and
// delivers the clients' events the way a network library would: on another thread.
//
// Threads: every member runs on the main thread. deliver() runs the events it is
// given on a delivery thread and returns once they ran, so event handlers must hand
// their work to the main thread (MainThreadQueue); runs stay deterministic.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/ad_settings.h"

namespace game::ads {

enum class AdKind { Banner, Interstitial, Rewarded, Location, Video };
inline constexpr int kAdKinds = 5;
// "banner", "interstitial", "rewarded", "location", "video".
const char* adKindName(AdKind kind);
bool parseAdKind(const std::string& text, AdKind& out);

// One loadable ad: a banner, an interstitial, the rewarded video, the ad cached at
// one location or one video placement. Shared by its client and the backend.
struct LocalAd {
    explicit LocalAd(AdKind k) : kind(k) {}
    AdKind kind;
    bool loaded = false;
    bool loading = false;
    bool alive = true;                   // false once its client destroyed it
    double dueAt = 0.0;                  // backend time at which a load answers
    std::function<void(bool)> onResult;  // true: filled; called on the main thread
};

// A full-screen ad about to be shown.
struct FullScreenAd {
    AdKind kind = AdKind::Interstitial;
    std::string placement;  // location or placement name; empty for the banner network
};

// Shows a full-screen ad as a screen of the game. `closed` gets the real seconds it
// was up once the player closed it.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // False when no ad can be shown now (one is already up).
    virtual bool present(const FullScreenAd& ad, std::function<void(double seconds)> closed) = 0;
};

class LocalAdBackend {
public:
    explicit LocalAdBackend(const AdSettings& settings);

    const AdSettings& settings() const { return settings_; }
    LocalFill& policy(AdKind kind) { return policy_[static_cast<size_t>(kind)]; }

    // --- time ---
    // Real seconds: loads that fall due answer (in the order they were made).
    void advance(double realSeconds);
    double now() const { return now_; }

    // --- loads ---
    std::shared_ptr<LocalAd> makeAd(AdKind kind);
    // (Re)starts its load; an earlier answer still outstanding is dropped.
    void startLoad(LocalAd& ad);
    // The driver: ready makes every live ad of the kind loaded now (each reports
    // loaded) and lets later loads fill; not ready unloads them silently and makes
    // later loads fail.
    void setReady(AdKind kind, bool ready);

    // --- showing ---
    void setPresenter(AdPresenter* presenter) { presenter_ = presenter; }
    // Presents and counts the ad; false when there is no presenter or it refused.
    bool present(const FullScreenAd& ad, std::function<void(double seconds)> closed);
    int shown(AdKind kind) const { return shown_[static_cast<size_t>(kind)]; }
    int shownTotal() const;

    // --- the record ---
    // Every call is counted by its text; the last kKeptCalls are kept in order, so a
    // long run (scene after scene, each starting the networks) holds no more.
    static constexpr size_t kKeptCalls = 512;
    void record(std::string call);
    // The kept calls, oldest first.
    const std::vector<std::string>& calls() const { return calls_; }
    // Calls recorded exactly as `call`, since the start (kept or not).
    uint64_t callCount(const std::string& call) const;
    // Calls recorded before the oldest one kept.
    uint64_t callsNotKept() const { return callsNotKept_; }

    // --- events ---
    void deliver(std::vector<std::function<void()>> events);

private:
    void answer(LocalAd& ad, bool filled);

    AdSettings settings_;
    std::array<LocalFill, kAdKinds> policy_;
    double now_ = 0.0;
    std::vector<std::weak_ptr<LocalAd>> ads_;      // creation order
    std::vector<std::weak_ptr<LocalAd>> walking_;  // advance()'s copy of ads_
    AdPresenter* presenter_ = nullptr;
    std::array<int, kAdKinds> shown_{};
    std::vector<std::string> calls_;
    std::map<std::string, uint64_t> callCounts_;
    uint64_t callsNotKept_ = 0;
};

}  // namespace game::ads
