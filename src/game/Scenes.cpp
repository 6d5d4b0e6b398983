// The scenes the game registers by name: the main menu, the game screen and the loading scene, plus the
// scene table. Every scene's interface root carries a canvas group with a default and an "Overlay" canvas.
#include <algorithm>
#include <any>
#include <vector>

#include "game/GameContent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine_media/EngineMedia.h"
#include "platform/media/UiSprites.h"
#include "platform/storage/AtomicFile.h"
#include "session/saved/ChessProgressUtils.h"
#include "session/scene/GameScene.h"
#include "settings/GameModeNames.h"
#include "shell/ads/AdManager.h"
#include "shell/scenes/CanvasSceneGroup.h"
#include "shell/scenes/GameSceneManager.h"
#include "shell/scenes/Loading.h"
#include "shell/screens/MenuController.h"
#include "shell/ui/kit/UiKit.h"
#include "shell/ui/overlays/FadeManager.h"
#include "shell/ui/widgets/BasicButton.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The loading scene's canvas uses 500, between these two: it covers the overlays but the fader
// still covers it. Keep that order when changing any of the three.
constexpr int kOverlaySortOrder = 100;
constexpr int kFaderSortOrder = 1000;

}  // namespace

GameObject* canvasRoot() {
    GameObject* root = GameObject::Create("Canvas");
    auto* main = root->addComponent<engine::Canvas>();
    main->setScaling(engine::Canvas::Scaling::Fill);  // every screen lays itself out for the shape
    auto* group = root->addComponent<CanvasSceneGroup>();
    // The overlay is a child of the main canvas, so it needs overrideSorting for its own sort
    // order to count; without it, dialogs would sort with the screen beneath them.
    GameObject* overlay = ui::fill(root, "Overlay");
    auto* top = overlay->addComponent<engine::Canvas>();
    top->overrideSorting = true;
    top->sortOrder = kOverlaySortOrder;
    group->_listCanvas.push_back({"Default", 0, main});
    group->_listCanvas.push_back({"Overlay", 1, top});
    return root;
}

namespace {

// The fader lives on its own canvas above everything; a later copy removes itself.
void fader(float startAlpha) {
    GameObject* root = GameObject::Create("FadeManager");
    auto* canvas = root->addComponent<engine::Canvas>();
    canvas->sortOrder = kFaderSortOrder;
    canvas->setScaling(engine::Canvas::Scaling::Fill);
    engine::Image* black = ui::backdrop(root, "Fade", Color::rgba8(0, 0, 0, int(startAlpha * 255)));
    // A fader that starts transparent must not take taps, or an invisible image would block the
    // whole screen.
    black->raycastTarget = startAlpha > 0;
    root->addComponent<FadeManager>()->Fade = black;
}

engine::SpritePtr backgroundSprite() {
    return engine::resources().loadSprite("ui/menu_background");
}

// The emblem on the loading overlay; a gold disc when the drawn sprites are not installed.
engine::SpritePtr emblemSprite() {
    if (auto s = engine::resources().loadSprite("ui/emblem")) return s;
    return engine_media::toSprite(media::roundFace(300, engine_media::toMediaColor(ui::color::gold)), "");
}

// Whether the level's saved game is an unfinished one. Read only, and quietly: a damaged file is the
// game screen's to report and set aside when the level opens.
bool holdsUnfinishedGame(GameModeType level) {
    // The menu may ask before anything else has set the save folder, so the path is filled in on
    // demand.
    if (ChessProgressUtils::DataPath.empty()) ChessProgressUtils::InitDataPath();
    const int n = static_cast<int>(level);
    std::string bytes;
    // A level that was never played has no file; that is the ordinary case and simply means no
    // mark.
    if (!platform::readWholeFile(
            ChessProgressUtils::DataPath + ChessProgressUtils::SnapshotFileNameWithAILevel(n), bytes))
        return false;
    std::shared_ptr<ChessSnapshot> saved;
    if (ChessProgressUtils::Decode(bytes, saved) != ChessProgressUtils::DecodeStatus::Ok || !saved)
        return false;
    // A save without moves has nothing to resume. The stored difficulty must also match the level
    // asked for, so a file holding another level's game does not mark this button.
    return !saved->movesHistory.empty() && saved->difficutly == n;
}

// Builds the menu in layers: background, menu panel, loading overlay and window holder, then the
// fader on its own canvas. The controller sits on a separate object and is handed each part as it
// is made. Sizes and positions given at creation are only starting values for the title and
// buttons; the canvas size callback further down sets the real ones.
void menuScene() {
    GameObject* root = canvasRoot();
    GameObject* controllerObject = GameObject::Create("MenuController");
    auto* menu = controllerObject->addComponent<MenuController>();

    ui::backdrop(root, "Background", Color::white(), backgroundSprite(), false);

    GameObject* panel = ui::fill(root, "Menu");
    menu->Menu = panel->addComponent<engine::CanvasGroup>();
    menu->Menu->alpha = 0;

    engine::Text* crown =
        ui::text(panel, "Crown", "\xE2\x99\x9A", {0, 690}, {400, 260}, 230, ui::color::gold);
    engine::Text* title =
        ui::text(panel, "Title", "CHESS", {0, 480}, {1000, 200}, 170, ui::color::cream, true);
    engine::Text* subtitle = ui::text(panel, "Subtitle", "One player or two", {0, 360}, {1000, 80}, 48,
                                      Color::rgba8(170, 186, 230));

    const Vec2 size{680, 140};
    // The label comes from the game mode name table, so renaming a mode there also renames its
    // menu button. All mode buttons start at the same spot and are spread out by the layout.
    const auto mode = [&](const char* name, GameModeType m, Color top, Color bottom) {
        return ui::button(panel, name, std::string(gameModeName(m).label), {0, 0}, size, top, bottom, 62);
    };
    menu->EasyBtn = mode("EasyBtn", GameModeType::EASY, ui::color::blueTop, ui::color::blueBottom);
    menu->MediumBtn = mode("MediumBtn", GameModeType::MEDIUM, ui::color::blueTop, ui::color::blueBottom);
    menu->HardBtn = mode("HardBtn", GameModeType::HARD, ui::color::blueTop, ui::color::blueBottom);
    menu->ExpertBtn = mode("ExpertBtn", GameModeType::EXPERT, ui::color::blueTop, ui::color::blueBottom);
    menu->MasterBtn = mode("MasterBtn", GameModeType::MASTER, ui::color::blueTop, ui::color::blueBottom);
    menu->TwoPlayersBtn =
        mode("TwoPlayersBtn", GameModeType::TWOPLAYER, ui::color::woodTop, ui::color::woodBottom);

    menu->SettingsBtn = ui::button(panel, "SettingsBtn", "\xE2\x9A\x99 Settings", {0, 0}, {320, 120},
                                   ui::color::greenTop, ui::color::greenBottom, 50);
    menu->RecordsBtn = ui::button(panel, "Records", "Records", {0, 0}, {320, 110}, ui::color::woodTop,
                                  ui::color::woodBottom, 48);
    menu->BackBtn =
        ui::button(panel, "BackBtn", "Quit", {0, 0}, {320, 120}, ui::color::redTop, ui::color::redBottom, 50);
    // Portrait: the title above the column of modes and the small buttons in a row under it.
    // Landscape: the title with the small buttons under it on the left, the modes on the right. The
    // buttons keep at least a touch target's height; the title shrinks to leave them the room.
    struct Face {
        GameObject* go;
        Color top, bottom;
    };
    // The layout keeps each button's colours beside it because a new size needs a newly drawn
    // face: stretching the old one would distort its round corners. The order here is the order on
    // screen, from top to bottom.
    std::vector<Face> modes{{menu->EasyBtn->gameObject(), ui::color::blueTop, ui::color::blueBottom},
                            {menu->MediumBtn->gameObject(), ui::color::blueTop, ui::color::blueBottom},
                            {menu->HardBtn->gameObject(), ui::color::blueTop, ui::color::blueBottom},
                            {menu->ExpertBtn->gameObject(), ui::color::blueTop, ui::color::blueBottom},
                            {menu->MasterBtn->gameObject(), ui::color::blueTop, ui::color::blueBottom},
                            {menu->TwoPlayersBtn->gameObject(), ui::color::woodTop, ui::color::woodBottom}};
    std::vector<Face> small{{menu->SettingsBtn->gameObject(), ui::color::greenTop, ui::color::greenBottom},
                            {menu->RecordsBtn->gameObject(), ui::color::woodTop, ui::color::woodBottom}};
    // Where the application cannot quit, the Quit button is left out of the layout as well as
    // hidden, so the remaining two are centred without a hole.
    if (engine::kApplicationCanQuit)
        small.push_back({menu->BackBtn->gameObject(), ui::color::redTop, ui::color::redBottom});
    // A level (or the two players' board) that holds an unfinished game has a mark on its button.
    const std::pair<BasicButton*, GameModeType> levels[] = {{menu->EasyBtn, GameModeType::EASY},
                                                            {menu->MediumBtn, GameModeType::MEDIUM},
                                                            {menu->HardBtn, GameModeType::HARD},
                                                            {menu->ExpertBtn, GameModeType::EXPERT},
                                                            {menu->MasterBtn, GameModeType::MASTER},
                                                            {menu->TwoPlayersBtn, GameModeType::TWOPLAYER}};
    for (const auto& [button, level] : levels) {
        // The saves are read once, while the menu is being built; a mark does not follow later
        // changes to a file until the scene is built again.
        if (!holdsUnfinishedGame(level)) continue;
        // The position is a placeholder: the layout finds the mark by the name "Unfinished" and
        // moves it to the button's right end.
        ui::picture(button->gameObject(), "Unfinished", {0, 0}, {34, 34},
                    engine_media::toSprite(media::disc(34, engine_media::toMediaColor(ui::color::gold),
                                                       engine_media::toMediaColor(ui::color::cream), 3),
                                           "disc"));
    }
    // Captures by copy because the callback can run after this function has returned. The button
    // lists and text pointers are copied into it, so later changes to the local lists would not
    // reach the layout.
    ui::onCanvasSize(panel, [=](Vec2 canvas) {
        const ui::Area a = ui::safeArea(canvas);
        const bool wide = ui::isLandscape(canvas);
        const float touch = ui::touchTarget(canvas);
        const float modeH = std::max(touch, 130.f), smallH = std::max(touch, 110.f);
        constexpr float kMargin = 40;
        const float n = float(modes.size());
        const auto resize = [](const Face& f, Vec2 size) {
            // Done before the size check, so the mark is placed even when the button already has
            // the right size. On a button 680 wide it sits at x 296, 44 in from the right edge.
            if (GameObject* mark = f.go->find("Unfinished"))
                mark->transform.localPosition = {size.x / 2 - 44, 0};
            // Drawing a face is work for every pixel, so an unchanged size keeps the sprite it
            // has.
            if (f.go->transform.size == size) return;
            f.go->transform.size = size;
            f.go->getComponent<engine::Image>()->sprite =
                ui::panelFace(size, f.top, f.bottom, size.y * 0.3f, 0.18f, Color::rgba8(255, 255, 255, 60));
            if (GameObject* label = f.go->find("Label")) label->transform.size = size;
        };
        // The title's parts at full size: crown 260, title 200, subtitle 80 (from the top).
        const auto placeTitle = [&](float x, float top, float room) {
            // Room of 560 or more shows the title at full size and 280 at half; below 168 it stays
            // at 0.3. The offsets shrink by the same factor, so the three parts keep their
            // spacing: at half size their centres lie 65, 170 and 240 below the top.
            const float k = std::clamp(room / 560, 0.3f, 1.f);
            for (engine::Text* t : {crown, title, subtitle}) t->gameObject()->transform.localScale = {k, k};
            crown->gameObject()->transform.localPosition = {x, top - 130 * k};
            title->gameObject()->transform.localPosition = {x, top - 340 * k};
            subtitle->gameObject()->transform.localPosition = {x, top - 480 * k};
        };
        const float top = a.centre.y + a.size.y / 2 - kMargin / 2;
        if (!wide) {
            const float buttons = n * modeH + smallH;
            // The gap takes what is left after the buttons, the margins and 300 kept for the
            // title, shared over n + 1 gaps. A safe height of 1500 with buttons of 130 and 110
            // gives 230 / 7, about 33. At 1920 the share would be about 93 and is cut to 35.
            const float gap = std::clamp((a.size.y - 2 * kMargin - buttons - 300) / (n + 1), 12.f, 35.f);
            const float room = a.size.y - 2 * kMargin - buttons - n * gap - gap;
            // Beyond the title's full size the spare height goes above and below the whole.
            const float header = std::min(room, 620.f);
            const float down = (room - header) / 2;
            placeTitle(a.centre.x, top - down, header);
            // Positions are centres and y points up, so the first button lies half its height
            // below the header and gap, and each next one is further down.
            float y = top - down - header - gap - modeH / 2;
            for (const Face& f : modes) {
                resize(f, {680, modeH});
                f.go->transform.localPosition = {a.centre.x, y};
                y -= modeH + gap;
            }
            // The buttons shrink together when the row would not fit. A width of 1080 with three
            // buttons gives (1080 - 80 - 40) / 3 = 320, just the full size; a narrower screen
            // makes them smaller.
            const float w =
                std::min(320.f, (a.size.x - 80 - 20 * float(small.size() - 1)) / float(small.size()));
            // Starts at the centre of the leftmost button: three of 320 with gaps of 20 make a row
            // of 1000, so the centres are -340, 0 and 340 from the middle.
            float x = a.centre.x - (w * float(small.size()) + 20 * float(small.size() - 1)) / 2 + w / 2;
            // After the loop y is the centre of one more mode button. The small ones are lower in
            // height, so the centre moves up by half the difference to keep the gap above them the
            // same.
            y += modeH / 2 - smallH / 2;
            for (const Face& f : small) {
                resize(f, {w, smallH});
                f.go->transform.localPosition = {x, y};
                x += w + 20;
            }
            return;
        }
        const float half = a.size.x / 2;
        // Each column is centred in its half of the screen, but never more than 520 from the
        // middle, so a very wide screen does not pull the two apart.
        const float leftX = a.centre.x - std::min(half / 2, 520.f),
                    rightX = a.centre.x + std::min(half / 2, 520.f);
        // The mode column has n - 1 gaps, as nothing stands above or below it. A height of 1080
        // with buttons of 130 leaves 220 / 5 = 44, cut to 30.
        const float gap = std::clamp((a.size.y - 2 * kMargin - n * modeH) / (n - 1), 10.f, 30.f);
        // The column is centred on the safe area: six buttons of 130 and five gaps of 30 are 930
        // tall, so the first centre is 400 above the middle.
        float y = a.centre.y + (n * modeH + (n - 1) * gap) / 2 - modeH / 2;
        const float modeW = std::min(680.f, half - 60);
        for (const Face& f : modes) {
            resize(f, {modeW, modeH});
            f.go->transform.localPosition = {rightX, y};
            y -= modeH + gap;
        }
        const float smallGap = 16;
        const float smalls = float(small.size()) * smallH + float(small.size() - 1) * smallGap;
        // The title gets what the small buttons leave, less 30 between them. At a height of 1080,
        // three buttons of 110 take 362 and the title has 608, enough for full size.
        const float header = a.size.y - 2 * kMargin - smalls - 30;
        placeTitle(leftX, top, header);
        // The small buttons are stacked up from the lower margin, not down from the title, so the
        // last one ends exactly kMargin above the safe area's lower edge whatever the title's
        // size.
        y = a.centre.y - a.size.y / 2 + kMargin + smalls - smallH / 2;
        for (const Face& f : small) {
            resize(f, {std::min(420.f, half - 60), smallH});
            f.go->transform.localPosition = {leftX, y};
            y -= smallH + smallGap;
        }
    });
    // A page is closed, not quit: the web build shows no Quit (the back key on the menu does nothing there).
    if (!engine::kApplicationCanQuit) menu->BackBtn->gameObject()->SetActive(false);

    // Taps go through the loading overlay; the menu under it takes none until it is fully shown.
    GameObject* loading = ui::fill(root, "Loading");
    menu->Loading = loading->addComponent<engine::CanvasGroup>();
    menu->Loading->alpha = 0;
    ui::backdrop(loading, "Shade", Color::rgba8(6, 10, 26, 245), nullptr, false);
    engine::Image* emblem =
        ui::image(loading, "loadingChess", {0, 80}, {400, 400}, ui::color::gold, emblemSprite());
    // Replaces the gold tint given at creation with white at a quarter opacity, so the sprite
    // shows its own colours, faintly.
    emblem->color = {1, 1, 1, 0.25f};
    emblem->raycastTarget = false;
    menu->loadingChess = emblem;
    ui::text(loading, "LoadingText", "Loading...", {0, -220}, {800, 90}, 56, ui::color::cream);

    menu->windowsKeeper = ui::fill(root, "WindowsKeeper");

    // Starts fully black, which also makes it take taps from the first frame.
    fader(1);
    // Interstitials at most every one to two minutes; the first copy stays for the run.
    auto* ads = GameObject::Create("AdManager")->addComponent<AdManager>();
    ads->MinimumToShowInt = 60;
    ads->MaxmumToShowInt = 120;
}

void loadingScene(const std::any& argument) {
    GameObject* root = GameObject::Create("LoadingCanvas");
    auto* canvas = root->addComponent<engine::Canvas>();
    canvas->sortOrder = 500;
    canvas->setScaling(engine::Canvas::Scaling::Fill);
    ui::backdrop(root, "Shade", Color::rgba8(6, 10, 26, 255), backgroundSprite());
    ui::text(root, "Text", "Loading...", {0, 60}, {800, 90}, 56, ui::color::cream);
    engine::Slider* bar = ui::slider(root, "ProgressBar", {0, -60}, 640);
    // The slider serves only as a progress display: it cannot be dragged and its handle is hidden.
    bar->interactable = false;
    bar->handleRect->SetActive(false);
    auto* loading = root->addComponent<Loading>();
    loading->progressBar = bar;
    // The argument is passed on untouched, so what the caller gave for the next scene is still
    // there once loading ends.
    loading->sceneArgument = argument;
}

}  // namespace

void registerScenes(engine::Engine& engine) {
    engine::SceneManager& sm = engine.scenes();
    sm.registerScene("MenuScene", menuScene);
    sm.registerScene("GameScene", [](const std::any& start) {
        // The pointer form of any_cast gives null for an empty or different argument instead of
        // throwing, so the game screen then opens with a default GameStart.
        const auto* given = std::any_cast<GameStart>(&start);
        session_scene::buildGameScene(canvasRoot(), given ? *given : GameStart{});
    });
    sm.registerScene("Loading", loadingScene);

    // The names in this table must match those registered above. The loading scene is registered
    // but has no row here.
    GameSceneData table;
    table._listGameScene.push_back({0, "MenuScene", {}, {}, {}, false});
    table._listGameScene.push_back({1, "GameScene", {}, {}, {}, false});
    engine.resources().addData(GameSceneManager::kSceneDataPath, table);
}

// The menu background is only registered here, as a factory under its path. The scenes ask for it
// while they are being built, so all three calls must be done before the first scene opens.
void registerContent(engine::Engine& engine) {
    registerArt(engine);
    registerTemplates(engine);
    registerScenes(engine);
}

}  // namespace game
