#pragma once
// The application's one contact with advertising: initialises the SDK once, shows interstitials with a
// pause of random length between two of them, and passes banner and rewarded-video requests on.
#include <memory>

#include "platform/engine/Engine.h"
#include "shell/ads/Advertising.h"

class AdManager : public engine::Component {
  public:
    inline static engine::Ref<AdManager> instance;

    int MinimumToShowInt = 30;  // seconds, inclusive
    int MaxmumToShowInt = 60;   // seconds, exclusive
    float runTime = 0;          // the current pause
    bool CanShow = false;
    bool isFirstTime = false;
    BannerPosition _BannerPosition = BannerPosition::Bottom;
    BannerType _BannerType = BannerType::SmartBanner;

    void ShowInt();
    void ShowBanner();
    void HideBanner();
    void ShowRewardedVideo();
    void CompleteMethod(bool completed);

    // The SDK in use; a null provider restores the default one.
    static void SetAdvertising(std::unique_ptr<IAdvertising> provider);
    static IAdvertising& Advertising();

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine pause(float seconds);
};
