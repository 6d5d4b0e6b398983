/*
 * Answers each advertising request with a debug log line and keeps no state, so calls can come in
 * any order.
 */
#include "shell/ads/Advertising.h"

#include "platform/base/Log.h"

void DebugLogAdvertising::Initialize() {
    platform::Log::debug("Advertising: no SDK in this build; adverts are not shown");
}

void DebugLogAdvertising::ShowInterstitial() {
    platform::Log::debug("Advertising: interstitial requested (not shown)");
}

void DebugLogAdvertising::ShowBanner(BannerPosition position, BannerType) {
    platform::Log::debug(std::string("Advertising: banner requested at the ") +
                         (position == BannerPosition::Top ? "top" : "bottom") + " (not shown)");
}

void DebugLogAdvertising::HideBanner() {
    platform::Log::debug("Advertising: banner hidden");
}

void DebugLogAdvertising::ShowRewardedVideo(std::function<void(bool)> completeMethod) {
    platform::Log::debug("Advertising: rewarded video requested (not shown)");
    // The answer comes before this call returns, and is false because no video was watched.
    // Calling an empty std::function would throw, hence the test.
    if (completeMethod) completeMethod(false);
}
