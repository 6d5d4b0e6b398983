/*
 * Checks when interstitial ads may appear and which requests reach the ad provider. The manager
 * forwards requests to a replaceable provider, here one that writes each call into a list the
 * tests compare. Interstitials are also limited by a pause that runs on the engine's clock, so
 * tests step frames to let it pass. The last test covers the provider that only logs.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "shell/ads/AdManager.h"
#include "support/ShellFixture.h"

using namespace engine;
using namespace shell_test;

namespace {

struct Recorded : IAdvertising {
    std::vector<std::string>* log;
    explicit Recorded(std::vector<std::string>* l) : log(l) {}
    void Initialize() override { log->push_back("init"); }
    void ShowInterstitial() override { log->push_back("interstitial"); }
    void ShowBanner(BannerPosition p, BannerType) override {
        log->push_back(p == BannerPosition::Top ? "banner top" : "banner bottom");
    }
    void HideBanner() override { log->push_back("hide"); }
    void ShowRewardedVideo(std::function<void(bool)> done) override {
        log->push_back("video");
        done(true);
    }
};

class AdTest : public ShellTest {
  protected:
    AdTest() { AdManager::SetAdvertising(std::make_unique<Recorded>(&calls)); }
    // Takes the recording provider away before the calls list, to which it holds a raw pointer, is
    // destroyed with the fixture's members.
    ~AdTest() override { AdManager::SetAdvertising(nullptr); }

    AdManager* make(int minimum, int maximum) {
        auto* ads = GameObject::Create("AdManager")->addComponent<AdManager>();
        ads->MinimumToShowInt = minimum;
        ads->MaxmumToShowInt = maximum;
        frame();  // Start
        return ads;
    }
    int shown() const { return int(std::count(calls.begin(), calls.end(), "interstitial")); }
    std::vector<std::string> calls;
};

TEST_F(AdTest, TheFirstRequestStartsNoPauseAndTheSecondStartsOne) {
    AdManager* ads = make(10, 10);
    EXPECT_EQ(AdManager::instance.get(), ads);
    EXPECT_EQ(ads->gameObject()->scene(), &eng().scenes().persistentScene());
    ads->ShowInt();
    ads->ShowInt();
    EXPECT_EQ(shown(), 2);
    ads->ShowInt();  // within the pause the second one started
    EXPECT_EQ(shown(), 2);
    EXPECT_FLOAT_EQ(ads->runTime, 10.f);  // equal bounds: exactly that long

    // After 9.5 of the 10 seconds the request is still refused; the next 0.75 brings the total to
    // 10.25 and it passes.
    app.stepFor(9.5f, 4);
    ads->ShowInt();
    EXPECT_EQ(shown(), 2);
    app.stepFor(0.75f, 4);
    ads->ShowInt();
    EXPECT_EQ(shown(), 3);
}

TEST_F(AdTest, ThePauseIsAWholeNumberOfSecondsFromTheMinimumBelowTheMaximum) {
    platform::Random::shared().seed(7);
    AdManager* ads = make(3, 6);
    // Uses up the first request, which starts no pause, so every request in the loop draws one.
    ads->ShowInt();
    std::set<float> pauses;
    for (int i = 0; i < 40; ++i) {
        // Ends the current pause by hand, so 40 draws need no waiting.
        ads->CanShow = true;
        ads->ShowInt();
        pauses.insert(ads->runTime);
    }
    // The maximum is excluded, so bounds 3 and 6 allow 3, 4 and 5.
    for (float p : pauses) {
        EXPECT_EQ(p, std::floor(p));
        EXPECT_GE(p, 3.f);
        EXPECT_LT(p, 6.f);
    }
    EXPECT_GT(pauses.size(), 1u);
}

TEST_F(AdTest, OneInitialisationAndTheOtherRequestsReachTheProvider) {
    AdManager* ads = make(1, 2);
    auto* second = GameObject::Create("Another")->addComponent<AdManager>();
    EXPECT_EQ(AdManager::instance.get(), ads);
    // A later manager neither replaces the instance nor moves to the persistent scene.
    EXPECT_NE(second->gameObject()->scene(), &eng().scenes().persistentScene());
    ads->_BannerPosition = BannerPosition::Top;
    ads->ShowBanner();
    ads->HideBanner();
    ads->ShowRewardedVideo();
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "banner top", "hide", "video"}));
}

TEST(AdDefaultProviderTest, WritesWhatItWouldHaveShownToTheDebugLog) {
    platform::LogCapture log;
    DebugLogAdvertising p;
    p.Initialize();
    p.ShowInterstitial();
    // Starts as true so that the final check proves the callback ran and reported an unfinished
    // video.
    bool completed = true;
    p.ShowRewardedVideo([&](bool c) { completed = c; });
    EXPECT_TRUE(log.contains("interstitial"));
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_FALSE(completed);
}

}  // namespace
