#pragma once
// What AdManager needs of an advertising SDK. No SDK is part of the game: the default provider shows
// nothing and notes each request in the debug log; a real SDK plugs in with AdManager::SetAdvertising.
#include <functional>

enum class BannerPosition { Top, Bottom };
enum class BannerType { Banner, SmartBanner };

class IAdvertising {
  public:
    virtual ~IAdvertising() = default;
    virtual void Initialize() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowBanner(BannerPosition position, BannerType type) = 0;
    virtual void HideBanner() = 0;
    // completed: whether the video was watched to the end.
    virtual void ShowRewardedVideo(std::function<void(bool completed)> completeMethod) = 0;
};

class DebugLogAdvertising : public IAdvertising {
  public:
    void Initialize() override;
    void ShowInterstitial() override;
    void ShowBanner(BannerPosition position, BannerType type) override;
    void HideBanner() override;
    void ShowRewardedVideo(std::function<void(bool completed)> completeMethod) override;
};
