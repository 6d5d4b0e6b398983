/*
 * Drives the menu scene and its settings popup through taps, back-key presses and frame steps,
 * then checks the engine, the shared controllers and the stored preferences. Most tests go through
 * openMenu(), which loads the scene and waits out its loading time, and then openSettings(), which
 * taps the button and hands back the popup. Objects are looked up again by path, because scene
 * loads and popup closes remove them. Preferences that the opening itself should see have to be
 * set before openMenu().
 */
#include <string>

#include "ShellFixture.h"
#include "shell/audio/SoundController.h"
#include "shell/screens/MenuController.h"
#include "shell/screens/SettingsController.h"
#include "shell/ui/overlays/FadeManager.h"
#include "shell/ui/overlays/ToastV2.h"

using namespace shell_test;

namespace {

const std::string kMenu = "Canvas/Menu/";
const std::string kPopup = "Canvas/WindowsKeeper/SettingsPopup";
// Built from kPopup, so it must stay below it: constants in one file are initialised in the order
// they are written.
const std::string kWindow = kPopup + "/Window/";

class MenuTest : public ShellTest {
  protected:
    // Null while no loaded scene has a MenuController, which lets a test use it as the sign that
    // the menu has come back.
    MenuController* menu() const {
        engine::GameObject* go = app.find("MenuController");
        return go ? go->getComponent<MenuController>() : nullptr;
    }
    // Returns void because ASSERT_TRUE leaves the function with a plain return. The extra 0.1
    // seconds carries the clock past the loading time instead of stopping on its edge.
    void openMenu() {
        app.engine().scenes().loadScene("MenuScene");
        frames(MenuController::kLoadingSeconds + 0.1f);
        ASSERT_TRUE(menu() && menu()->isReady());
    }
    // Uses EXPECT_TRUE because an ASSERT cannot be used in a function that returns a value. A
    // popup that did not open comes back as null, so callers check the result first.
    SettingsController* openSettings() {
        EXPECT_TRUE(app.tap(kMenu + "SettingsBtn"));
        frames(0.4f);  // its opening animation
        engine::GameObject* go = app.find(kPopup);
        return go ? go->getComponent<SettingsController>() : nullptr;
    }
    // The path is relative to the popup's window: "PlayAs/Auto" looks up
    // Canvas/WindowsKeeper/SettingsPopup/Window/PlayAs/Auto. Gives null when the object or its
    // Toggle is absent.
    engine::Toggle* toggle(const std::string& path) const {
        engine::GameObject* go = app.find(kWindow + path);
        return go ? go->getComponent<engine::Toggle>() : nullptr;
    }
};

TEST_F(MenuTest, ButtonsDoNothingBeforeTheSetUpAndOpenTheirModeAfterIt) {
    app.engine().scenes().loadScene("MenuScene");
    // This second and the 0.2 below must together stay shorter than kLoadingSeconds, or the
    // buttons would already be wired when they are tapped.
    frames(1);
    ASSERT_TRUE(app.tap(kMenu + "HardBtn"));
    frames(0.2f);
    EXPECT_FALSE(app.engine().quitRequested());
    EXPECT_TRUE(app.tap(kMenu + "BackBtn"));  // quit is not wired yet either
    EXPECT_FALSE(app.engine().quitRequested());
    EXPECT_EQ(app.engine().scenes().activeSceneName(), "MenuScene");
    EXPECT_FALSE(alive(kPopup));

    // A whole loading time on top of the 1.2 seconds already spent, so the set-up is over whatever
    // the constant's value.
    frames(MenuController::kLoadingSeconds);
    ASSERT_TRUE(app.tap(kMenu + "TwoPlayersBtn"));
    EXPECT_TRUE(app.stepUntil([&] { return app.engine().scenes().activeSceneName() == "GameScene"; }, 3));
    GameController& gc = GameController::Instance();
    EXPECT_EQ(gc.getCurrentMode(), GameModeType::TWOPLAYER);
    EXPECT_EQ(gc.currentName, ScenceName::MainPlayGame);
    EXPECT_FALSE(app.engine().scenes().isLoaded("MenuScene"));
}

TEST_F(MenuTest, BackFromTheGameRunsTheOpeningAgainWithOneFaderAndOneTrack) {
    openMenu();
    ASSERT_TRUE(app.tap(kMenu + "EasyBtn"));
    ASSERT_TRUE(app.stepUntil([&] { return app.engine().scenes().activeSceneName() == "GameScene"; }, 3));
    frames(0.6f);
    ASSERT_TRUE(app.tap("Canvas/GameScreen/HudBars/ButtonHome"));
    ASSERT_TRUE(app.stepUntil([&] { return menu() != nullptr; }, 3));
    // Checked as soon as the new controller can be found: the menu has to go through its loading
    // wait again and not come back ready.
    EXPECT_FALSE(menu()->isReady());
    // The margin past the loading time also leaves room for the fade, whose alpha must be back at
    // 0 below.
    frames(MenuController::kLoadingSeconds + 1.2f);
    EXPECT_TRUE(menu()->isReady());
    EXPECT_EQ(GameController::Instance().currentName, ScenceName::MenuScene);
    EXPECT_EQ(GameController::Instance().LastSceneName, ScenceName::MainPlayGame);
    EXPECT_FLOAT_EQ(FadeManager::Instance->Fade->color.a, 0);
    // Objects in the persistent scene outlive scene loads, so a second visit to the menu could add
    // another fader or another looping voice. Each comparison adds 0 or 1, and looping voices are
    // counted as music tracks.
    int faders = 0, tracks = 0;
    for (const auto& root : app.engine().scenes().persistentScene().roots())
        faders += root->getComponent<FadeManager>() != nullptr;
    for (const auto& [id, v] : voices) tracks += v.loop;
    EXPECT_EQ(faders, 1);
    EXPECT_EQ(tracks, 1);
}

TEST_F(MenuTest, MusicStartsWithTheMenuUnlessMuted) {
    openMenu();
    const Voice* music = musicVoice();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clip, "music");
}

TEST_F(MenuTest, NoMusicWhenMusicIsMuted) {
    // Stored before the menu opens, since the music would start during the opening.
    store.prefs().setInt("MuteMusic", 1);
    openMenu();
    EXPECT_EQ(musicVoice(), nullptr);
}

TEST_F(MenuTest, BackKeyWithTheSettingsPopupOpenClosesItSavesAndQuits) {
    openMenu();
    SettingsController* popup = openSettings();
    ASSERT_NE(popup, nullptr);
    // Changes a choice without touching the close button, so the "1" read at the end can only have
    // been saved by the back key's way out.
    ASSERT_TRUE(app.tap(kWindow + "Promotion/Any piece"));
    app.pressBack();
    frames(0.5f);
    EXPECT_FALSE(alive(kPopup));
    EXPECT_TRUE(app.engine().quitRequested());
    EXPECT_EQ(store.prefs().getString("kPromotionRule"), "1");
}

TEST_F(MenuTest, PlayAsAutoLocksTheFirstMoveOnAuto) {
    openMenu();
    SettingsController* popup = openSettings();
    ASSERT_NE(popup, nullptr);
    // Kept in the order White, Black, Auto, so index 2 is Auto, the same number that kFirstMove
    // holds at the end.
    engine::Toggle* firstMove[] = {toggle("FirstMove/White"), toggle("FirstMove/Black"),
                                   toggle("FirstMove/Auto")};
    for (engine::Toggle* t : firstMove) ASSERT_TRUE(t && t->interactable);
    EXPECT_TRUE(firstMove[0]->isOn());

    ASSERT_TRUE(app.tap(kWindow + "PlayAs/Auto"));
    EXPECT_EQ(popup->_playAs, PlayAsType::Auto);
    EXPECT_TRUE(firstMove[2]->isOn());
    EXPECT_EQ(popup->_firstMove, FirstMove::Auto);
    for (engine::Toggle* t : firstMove) EXPECT_FALSE(t->interactable);
    // Passes if the tap is refused or if it lands without effect; what matters is that White does
    // not come on while the row is locked.
    EXPECT_FALSE(app.tap(kWindow + "FirstMove/White") && firstMove[0]->isOn());

    ASSERT_TRUE(app.tap(kWindow + "PlayAs/White"));
    EXPECT_EQ(popup->_playAs, PlayAsType::WHITE);
    for (engine::Toggle* t : firstMove) EXPECT_TRUE(t->interactable);
    // Unlocking does not bring back the earlier choice: White was on at the start, but Auto stays
    // until the player picks again.
    EXPECT_TRUE(firstMove[2]->isOn());

    ASSERT_TRUE(app.tap(kWindow + "CloseButton"));
    frames(0.5f);
    EXPECT_FALSE(alive(kPopup));
    const GameInfo& info = *GameController::Instance().myGameInfo;
    EXPECT_EQ(info.CurrentPlayAsType, PlayAsType::WHITE);
    EXPECT_EQ(info.FirstMove, FirstMove::Auto);
    EXPECT_EQ(store.prefs().getString("kFirstMove"), "2");
}

// The lock comes from tapping Auto, not from the stored value: with "2" loaded, the Auto toggle is
// on and the first move can still be changed.
TEST_F(MenuTest, OpeningWithAutoStoredLeavesTheFirstMoveTogglesAlone) {
    store.prefs().setString("kPlayAs", "2");
    openMenu();
    ASSERT_NE(openSettings(), nullptr);
    EXPECT_TRUE(toggle("PlayAs/Auto")->isOn());
    EXPECT_TRUE(toggle("FirstMove/White")->interactable);
}

TEST_F(MenuTest, SlidersUnmuteTheirSound) {
    openMenu();
    SoundController* sound = SoundController::Instance();
    ASSERT_NE(sound, nullptr);
    // Muted before the popup opens, because its toggles take their state at opening and are not
    // refreshed by the sliders.
    sound->SetMuteMusic(true);
    sound->SetMuteSound(true);
    ASSERT_NE(openSettings(), nullptr);
    engine::Toggle* musicToggle = toggle("Music");
    EXPECT_FALSE(musicToggle->isOn());

    engine::GameObject* slider = app.find(kWindow + "MusicSlider");
    const engine::Vec2 c = app.screenCenter(slider);
    // Half the width left of centre is the edge, so a quarter left is the 0.25 point: a slider 200
    // wide centred on 300 starts at 200 and is tapped at 250, 50 of its 200 units along. The
    // checks allow 0.02 either way.
    app.tapAt({c.x - slider->transform.size.x / 4, c.y});  // a quarter of the way along
    EXPECT_FALSE(SoundController::IsMuteMusic());
    EXPECT_NEAR(sound->VolumeMusic(), 0.25f, 0.02f);
    const Voice* music = musicVoice();
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->volume, 0.25f, 0.02f);
    EXPECT_FALSE(musicToggle->isOn());  // the open screen keeps showing the old state
    EXPECT_EQ(store.prefs().getInt("MuteMusic"), 0);

    // Sets the value directly instead of tapping, so the volume can be compared with 0.5 without a
    // margin, and the change alone must lift the mute.
    app.find(kWindow + "SoundSlider")->getComponent<engine::Slider>()->setValue(0.5f);
    EXPECT_FALSE(SoundController::IsMute());
    EXPECT_FLOAT_EQ(sound->VolumeSound(), 0.5f);
}

TEST_F(MenuTest, RefusedWriteKeepsThePopupOpenAndToastsTheStoresMessage) {
    openMenu();
    ASSERT_NE(openSettings(), nullptr);
    // Fill the store up to its quota so that the next new entry is refused.
    platform::PreferenceStore& prefs = store.prefs();
    // The empty entry goes in first so that bytes() already counts what the entry costs besides
    // its text. The filler then takes exactly the remainder, leaving no room for the keys that
    // closing the popup adds.
    prefs.setString("filler", "");
    prefs.setString("filler", std::string(platform::PreferenceStore::kMaxBytes - prefs.bytes(), 'x'));

    ASSERT_TRUE(app.tap(kWindow + "CloseButton"));
    frames(0.6f);
    EXPECT_TRUE(alive(kPopup));
    engine::GameObject* toast = app.find("Canvas/Overlay/ToastPanel");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getComponent<ToastV2>()->_content->text, "Could not store preference value");

    // With the space freed, the same button on the same popup must now save and close, so a
    // refusal does not leave the screen stuck.
    prefs.deleteKey("filler");
    ASSERT_TRUE(app.tap(kWindow + "CloseButton"));
    frames(0.5f);
    EXPECT_FALSE(alive(kPopup));
    EXPECT_EQ(prefs.getString("kPlayAs"), "0");
}

}  // namespace
