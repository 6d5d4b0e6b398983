/*
 * Plays through the main menu and its settings popup as a user would: buttons are tapped by their
 * path on the canvas, and the results are read from the scenes, the preference store and the sound
 * voices. The menu has a loading phase on its first visit and takes no taps until it is fully
 * shown, so most tests begin with openMenu(). The popup shows the stored choices when it opens and
 * writes the colour choice when it closes, while the sound sliders act at once. Preferences that a
 * test wants shown must therefore be stored before the popup opens.
 */
#include <string>

#include "ScreensFixture.h"
#include "shell/audio/SoundController.h"
#include "shell/screens/MenuController.h"
#include "shell/screens/SettingsController.h"
#include "shell/ui/overlays/FadeManager.h"
#include "shell/ui/overlays/ToastV2.h"

using namespace shell_test;

namespace {

const std::string kMenu = "Canvas/Menu/";
const std::string kPopup = "Canvas/WindowsKeeper/SettingsPopup";
const std::string kWindow = kPopup + "/Window/";

class MenuTest : public ShellTest {
  protected:
    MenuController* menu() const {
        engine::GameObject* go = app.find("MenuController");
        return go ? go->getComponent<MenuController>() : nullptr;
    }
    // Waits for isShown() and not just for the scene, because a tap made during the loading or the
    // fade would be ignored.
    void openMenu() {
        app.engine().scenes().loadScene("MenuScene");
        ASSERT_TRUE(app.stepUntil([&] { return menu() && menu()->isShown(); }, 8));
        ASSERT_TRUE(menu()->isReady());
    }
    bool inScene(const char* name) { return app.engine().scenes().activeSceneName() == name; }
    // Returns null when the popup did not open. It uses EXPECT because ASSERT cannot stand in a
    // function that returns a value.
    SettingsController* openSettings() {
        EXPECT_TRUE(app.tap(kMenu + "SettingsBtn"));
        frames(0.4f);  // its opening animation
        engine::GameObject* go = app.find(kPopup);
        return go ? go->getComponent<SettingsController>() : nullptr;
    }
    // The path is relative to the popup's window; a missing row gives null, which tests can use to
    // show that a choice is not offered.
    engine::Toggle* toggle(const std::string& path) const {
        engine::GameObject* go = app.find(kWindow + path);
        return go ? go->getComponent<engine::Toggle>() : nullptr;
    }
};

TEST_F(MenuTest, NoButtonTakesATapUntilTheMenuIsFullyShown) {
    app.engine().scenes().loadScene("MenuScene");
    // Moments after launch: the loading phase, the set-up (callbacks wired), the loading fading out,
    // the menu fading in.
    float at = 0;
    // The moments count from the scene load, and at holds the time already spent. The round at 1 s
    // uses 0.1 s more, so the next one steps 3.2 - 1.1 = 2.1 s.
    for (const float moment : {1.f, 3.2f, 4.2f, 4.9f}) {
        frames(moment - at);
        at = moment;
        // A true result does not mean that the button acted: the checks below demand that neither
        // a game nor a quit follows.
        ASSERT_TRUE(app.tap(kMenu + "EasyBtn")) << moment;
        ASSERT_TRUE(app.tap(kMenu + "BackBtn")) << moment;
        frames(0.1f);
        at += 0.1f;
        EXPECT_FALSE(app.engine().quitRequested()) << moment;
        EXPECT_FALSE(app.engine().scenes().isLoaded("Loading")) << moment;
        EXPECT_TRUE(inScene("MenuScene")) << moment;
    }
    ASSERT_TRUE(app.stepUntil([&] { return menu()->isShown(); }, 2));
    // The same kind of tap now works, so the earlier ones were ignored because of the moment and
    // not because of the button.
    ASSERT_TRUE(app.tap(kMenu + "TwoPlayersBtn"));
    EXPECT_TRUE(app.stepUntil([&] { return inScene("GameScene"); }, 3));
    GameController& gc = GameController::Instance();
    EXPECT_EQ(gc.getCurrentMode(), GameModeType::TWOPLAYER);
    EXPECT_EQ(gc.currentName, ScenceName::MainPlayGame);
    EXPECT_FALSE(app.engine().scenes().isLoaded("MenuScene"));
}

TEST_F(MenuTest, ASecondVisitShowsTheMenuWithoutTheLoadingPhase) {
    openMenu();
    ASSERT_TRUE(app.tap(kMenu + "EasyBtn"));
    ASSERT_TRUE(app.stepUntil([&] { return inScene("GameScene"); }, 3));
    frames(0.6f);
    ASSERT_TRUE(app.tap("Canvas/GameScreen/HudBars/ButtonHome"));
    ASSERT_TRUE(app.stepUntil([&] { return menu() != nullptr; }, 3));
    // From its first frame: set up, shown, the loading overlay never comes back.
    EXPECT_TRUE(menu()->isReady());
    EXPECT_TRUE(menu()->isShown());
    // Two seconds of frames, checked one by one, since an overlay that flashed up for a single
    // frame would be missed by a check at the end.
    for (int i = 0; i < 120; ++i) {
        frames(1.f / 60);
        ASSERT_FLOAT_EQ(menu()->Loading->alpha, 0) << i;
    }
    EXPECT_FLOAT_EQ(FadeManager::Instance->Fade->color.a, 0);
    EXPECT_EQ(GameController::Instance().currentName, ScenceName::MenuScene);
    EXPECT_EQ(GameController::Instance().LastSceneName, ScenceName::MainPlayGame);
    // Things that outlive a scene must not pile up with each visit: one FadeManager among the
    // persistent roots, and one looping voice, the music.
    int faders = 0, tracks = 0;
    for (const auto& root : app.engine().scenes().persistentScene().roots())
        faders += root->getComponent<FadeManager>() != nullptr;
    for (const auto& [id, v] : voices) tracks += v.loop;
    EXPECT_EQ(faders, 1);
    EXPECT_EQ(tracks, 1);

    ASSERT_TRUE(app.tap(kMenu + "MediumBtn"));
    EXPECT_TRUE(app.stepUntil([&] { return inScene("GameScene"); }, 3));
    EXPECT_EQ(GameController::Instance().getCurrentMode(), GameModeType::MEDIUM);
}

TEST_F(MenuTest, MusicStartsWithTheMenuUnlessMuted) {
    openMenu();
    const Voice* music = musicVoice();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clip, "music");
}

TEST_F(MenuTest, NoMusicWhenMusicIsMuted) {
    // Stored before the menu opens, because the music would start with it.
    store.prefs().setInt("MuteMusic", 1);
    openMenu();
    EXPECT_EQ(musicVoice(), nullptr);
}

// One row of the colour choice: what is stored, which toggle that shows, which one is tapped, and
// what closing the popup writes.
struct PlayAsCase {
    const char* stored;  // "kPlayAs" before the start; none for a first start
    const char* shown;
    const char* tapped;
    const char* saved;
    int playerIsWhite;  // after saving; -1: not written
};

class PlayAsTest : public MenuTest, public ::testing::WithParamInterface<PlayAsCase> {};

TEST_P(PlayAsTest, RowsShowAndStoreTheColourChoiceAndFirstMoveStaysOnWhite) {
    const PlayAsCase& c = GetParam();
    // With no stored value the key stays absent, as on a first start, and White must be shown.
    if (c.stored) store.prefs().setString("kPlayAs", c.stored);
    store.prefs().setString("kFirstMove", "2");  // an older build's "Auto"
    openMenu();
    ASSERT_NE(openSettings(), nullptr);
    for (const char* colour : {"White", "Black", "Auto"})
        EXPECT_EQ(toggle(std::string("PlayAs/") + colour)->isOn(), std::string(colour) == c.shown) << colour;
    engine::Toggle* firstMove = toggle("FirstMove/White");
    ASSERT_NE(firstMove, nullptr);
    // White always moves first, so its toggle is on and locked and there is no Black row to tap.
    // The stored "2" is replaced by "0" on closing.
    EXPECT_TRUE(firstMove->isOn());
    EXPECT_FALSE(firstMove->interactable);
    EXPECT_EQ(app.find(kWindow + "FirstMove/Black"), nullptr);

    ASSERT_TRUE(app.tap(kWindow + "PlayAs/" + c.tapped));
    EXPECT_FALSE(store.prefs().hasKey("playerIsWhite"));  // written on closing, not before
    ASSERT_TRUE(app.tap(kWindow + "CloseButton"));
    frames(0.5f);
    EXPECT_FALSE(alive(kPopup));
    EXPECT_EQ(store.prefs().getString("kPlayAs"), c.saved);
    EXPECT_EQ(store.prefs().getString("kFirstMove"), "0");
    // Auto settles no colour, so playerIsWhite must stay absent; White writes 1 and Black writes
    // 0.
    if (c.playerIsWhite < 0)
        EXPECT_FALSE(store.prefs().hasKey("playerIsWhite"));
    else
        EXPECT_EQ(store.prefs().getInt("playerIsWhite"), c.playerIsWhite);
}

// The codes are "0" for White, "1" for Black and "2" for Auto. Each case taps a colour other than
// the one shown, so the saved value can only come from the tap.
INSTANTIATE_TEST_SUITE_P(Choices, PlayAsTest,
                         ::testing::Values(PlayAsCase{nullptr, "White", "Black", "1", 0},
                                           PlayAsCase{"1", "Black", "Auto", "2", -1},
                                           PlayAsCase{"2", "Auto", "White", "0", 1}));

struct SliderCase {
    const char* slider;
    const char* toggle;
    const char* muteKey;
};

TEST_F(MenuTest, ASliderThatUnmutesItsSoundSwitchesItsToggleOn) {
    openMenu();
    SoundController* sound = SoundController::Instance();
    ASSERT_NE(sound, nullptr);
    // Muted before the popup opens, so that both toggles start switched off.
    sound->SetMuteMusic(true);
    sound->SetMuteSound(true);
    ASSERT_NE(openSettings(), nullptr);
    for (const SliderCase& c :
         {SliderCase{"MusicSlider", "Music", "MuteMusic"}, SliderCase{"SoundSlider", "Sound", "Mute"}}) {
        SCOPED_TRACE(c.slider);
        engine::Toggle* t = toggle(c.toggle);
        EXPECT_FALSE(t->isOn());
        engine::GameObject* slider = app.find(kWindow + c.slider);
        const engine::Vec2 p = app.screenCenter(slider);
        // The centre lies at half the width, and a quarter of the width to its left is 0.25 along
        // the slider. That is the volume expected below, within 0.02 for the handle and rounding.
        app.tapAt({p.x - slider->transform.size.x / 4, p.y});  // a quarter of the way along
        EXPECT_TRUE(t->isOn());
        EXPECT_EQ(store.prefs().getInt(c.muteKey), 0);
    }
    EXPECT_FALSE(SoundController::IsMuteMusic());
    EXPECT_FALSE(SoundController::IsMute());
    EXPECT_NEAR(sound->VolumeMusic(), 0.25f, 0.02f);
    EXPECT_NEAR(sound->VolumeSound(), 0.25f, 0.02f);
    // Muted music has no voice, so there must be one again, already playing at the new volume.
    const Voice* music = musicVoice();
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->volume, 0.25f, 0.02f);

    // Saved as shown: closing keeps both sounds on.
    ASSERT_TRUE(app.tap(kWindow + "CloseButton"));
    frames(0.5f);
    EXPECT_FALSE(SoundController::IsMuteMusic());
    EXPECT_FALSE(SoundController::IsMute());
}

TEST_F(MenuTest, RefusedWriteKeepsThePopupOpenAndToastsTheStoresMessage) {
    openMenu();
    ASSERT_NE(openSettings(), nullptr);
    // Fill the store up to its quota so that the next new entry is refused.
    platform::PreferenceStore& prefs = store.prefs();
    prefs.setString("filler", "");
    // The key is entered before bytes() is read, so the filler takes up just what is left to
    // kMaxBytes.
    prefs.setString("filler", std::string(platform::PreferenceStore::kMaxBytes - prefs.bytes(), 'x'));

    ASSERT_TRUE(app.tap(kWindow + "CloseButton"));
    frames(0.6f);
    // A failed save must not close the popup, or the user's choices would be lost without a second
    // chance.
    EXPECT_TRUE(alive(kPopup));
    engine::GameObject* toast = app.find("Canvas/Overlay/ToastPanel");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getComponent<ToastV2>()->_content->text, "Could not store preference value");

    // With room in the store again, the same button must work on the same popup: the refusal may
    // not leave it stuck.
    prefs.deleteKey("filler");
    ASSERT_TRUE(app.tap(kWindow + "CloseButton"));
    frames(0.5f);
    EXPECT_FALSE(alive(kPopup));
    EXPECT_EQ(prefs.getString("kPlayAs"), "0");
}

}  // namespace
