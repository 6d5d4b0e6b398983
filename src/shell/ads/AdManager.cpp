/*
 * Stands between the game and the advertising provider. Awake registers the first manager and
 * initialises the provider, and Start lets interstitials through. ShowInt closes CanShow after an
 * advert and the pause coroutine opens it again; requests made in between are dropped, not queued.
 */
#include "shell/ads/AdManager.h"

#include "platform/base/Random.h"

namespace {
std::unique_ptr<IAdvertising>& provider() {
    static std::unique_ptr<IAdvertising> p = std::make_unique<DebugLogAdvertising>();
    return p;
}
}  // namespace

// Only Awake calls Initialize, so a provider has to be set before the manager awakes to be
// initialised here. The previous provider is destroyed, and references to it end with it.
void AdManager::SetAdvertising(std::unique_ptr<IAdvertising> p) {
    provider() = p ? std::move(p) : std::make_unique<DebugLogAdvertising>();
}

IAdvertising& AdManager::Advertising() {
    return *provider();
}

void AdManager::Awake() {
    if (instance) return;  // a later second object does nothing
    engine::GameObject::DontDestroyOnLoad(gameObject());
    instance = this;
    Advertising().Initialize();
}

void AdManager::Start() {
    CanShow = true;
    isFirstTime = true;
}

void AdManager::ShowInt() {
    // The first request starts no pause, so a second can follow at once; with the default limits
    // the third then waits 30 to 59 seconds.
    if (isFirstTime) {
        Advertising().ShowInterstitial();
        isFirstTime = false;
        return;
    }
    runTime = float(platform::Random::shared().range(MinimumToShowInt, MaxmumToShowInt));
    if (!CanShow) return;
    Advertising().ShowInterstitial();
    CanShow = false;
    StartCoroutine(pause(runTime));
}

engine::Routine AdManager::pause(float seconds) {
    co_await engine::WaitSeconds(seconds);
    CanShow = true;
}

void AdManager::ShowBanner() {
    Advertising().ShowBanner(_BannerPosition, _BannerType);
}

void AdManager::HideBanner() {
    Advertising().HideBanner();
}

void AdManager::ShowRewardedVideo() {
    // The SDK may answer long after the request: only a live manager hears it.
    engine::Ref<AdManager> self(this);
    Advertising().ShowRewardedVideo([self](bool completed) {
        if (AdManager* m = self.get()) m->CompleteMethod(completed);
    });
}

void AdManager::CompleteMethod(bool) {}
