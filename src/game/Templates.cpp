// The templates the shell creates by path: toast, settings popup, dialog layer, text dialog and the
// loading indicator with its spinning icon.
#include <vector>

#include "game/GameContent.h"
#include "platform/engine/Engine.h"
#include "platform/engine_media/EngineMedia.h"
#include "platform/media/UiSprites.h"
#include "shell/screens/SettingsController.h"
#include "shell/ui/dialogs/DialogTextV2.h"
#include "shell/ui/kit/UiKit.h"
#include "shell/ui/overlays/IconWaitting.h"
#include "shell/ui/overlays/LoadingIndicator.h"
#include "shell/ui/overlays/ToastV2.h"
#include "shell/ui/records/RecordsPopup.h"
#include "shell/ui/widgets/BasicButton.h"
#include "shell/ui/widgets/uGUITweenAlpha.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Taps on a dialog's own panel stop there instead of reaching the dimming layer's dismiss button.
class TapSink : public engine::Component, public engine::IPointerClickHandler {
  public:
    void OnPointerClick(const engine::PointerEventData&) override {}
};

GameObject* toastPanel(GameObject* parent) {
    engine::Image* back = ui::panel(parent, "ToastPanel", {0, 0}, {820, 130}, Color::rgba8(16, 22, 44, 252),
                                    Color::rgba8(10, 14, 30, 252), 65, 0, Color::rgba8(242, 193, 78, 160));
    back->raycastTarget = false;
    GameObject* go = back->gameObject();
    go->addComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    auto* toast = go->addComponent<ToastV2>();
    toast->_content = ui::text(go, "Content", "", {0, 2}, {780, 120}, 46, ui::color::cream, true);
    toast->_content->wrap = true;  // a failure's reason may not fit on one line
    return go;
}

// A tall popup window with its title bar. In portrait it is one column; in landscape `layout` gets the
// chance to spread its contents into two columns of a wide window. The window is drawn again at each
// size, and scaled down only where even the wide one does not fit.
struct PopupWindow {
    GameObject* root = nullptr;
    engine::Image* overlay = nullptr;
    engine::Image* window = nullptr;
    engine::Image* titleBar = nullptr;
    engine::Text* title = nullptr;
};

constexpr Vec2 kTallWindow{940, 1720};
constexpr Vec2 kWideWindow{1800, 1000};

PopupWindow popupWindow(GameObject* parent, const std::string& name, const std::string& title) {
    PopupWindow p;
    p.root = ui::fill(parent, name);
    p.overlay = ui::image(p.root, "BackOverlay", {0, 0}, p.root->transform.size, Color::rgba8(0, 0, 0, 170));
    p.window = ui::image(p.root, "Window", {0, 0}, kTallWindow, Color::white());
    p.titleBar = ui::image(p.window->gameObject(), "TitleBar", {0, 775}, {940, 170}, Color::white());
    p.title =
        ui::text(p.window->gameObject(), "Title", title, {0, 779}, {800, 150}, 84, Color::white(), true);
    return p;
}

// Shapes the window for the canvas; returns whether it is the wide one.
bool shapeWindow(const PopupWindow& p, Vec2 canvas) {
    const bool wide = ui::isLandscape(canvas);
    const Vec2 size = wide ? kWideWindow : kTallWindow;
    if (p.window->gameObject()->transform.size != size || !p.window->sprite) {
        p.window->gameObject()->transform.size = size;
        p.window->sprite = ui::panelFace(size, ui::color::panelTop, ui::color::panelBottom, 48, 0.06f,
                                         Color::rgba8(242, 193, 78, 200));
        p.titleBar->gameObject()->transform.size = {size.x, 170};
        p.titleBar->sprite =
            ui::panelFace({size.x, 170}, ui::color::woodTop, ui::color::woodBottom, 48, 0.2f);
    }
    p.titleBar->gameObject()->transform.localPosition = {0, size.y / 2 - 85};
    p.title->gameObject()->transform.localPosition = {0, size.y / 2 - 81};
    // The whole popup scales, so its dimming layer grows back to cover the canvas.
    const float k = ui::fitScale(size, canvas);
    p.root->transform.localScale = {k, k};
    p.overlay->gameObject()->transform.size = {canvas.x / k, canvas.y / k};
    return wide;
}

// The popup's controller on the window's root, wired to its fade, dimming layer and window.
template <class T>
T* attachPopup(const PopupWindow& p) {
    auto* popup = p.root->addComponent<T>();
    popup->cvGroup = p.root->addComponent<engine::CanvasGroup>();
    popup->PopupBackOverlay = p.overlay;
    popup->PopupRect = p.window->gameObject();
    return popup;
}

GameObject* settingsPopup(GameObject* parent) {
    PopupWindow p = popupWindow(parent, "SettingsPopup", "Settings");
    GameObject* root = p.root;
    auto* controller = attachPopup<SettingsController>(p);
    GameObject* w = p.window->gameObject();

    // The rows are built where the tall window has them; in the wide one the choices go left and the
    // sound and board rows right, each block moved as a whole.
    std::vector<GameObject*> choices, switches;
    const float rowW = 840;
    float y = 590;
    const auto label = [&](std::vector<GameObject*>& block, const std::string& name, const std::string& s,
                           float at) {
        block.push_back(ui::text(w, name, s, {-220, at}, {440, 80}, 46, ui::color::gold, true,
                                 engine::TextAnchor::MiddleLeft)
                            ->gameObject());
    };
    const auto choiceRow = [&](const std::string& name, const std::string& title,
                               std::initializer_list<std::pair<const char*, engine::Toggle**>> items) {
        label(choices, name + "Label", title, y);
        GameObject* row = ui::rect(w, name, {0, y - 90}, {rowW, 100});
        choices.push_back(row);
        auto* group = row->addComponent<engine::ToggleGroup>();
        const float cell = rowW / float(items.size());
        float x = -rowW / 2 + cell / 2;
        for (const auto& [text, field] : items) {
            *field = ui::choice(row, text, text, {x, 0}, {cell - 20, 88}, group);
            x += cell;
        }
        y -= 215;
    };
    choiceRow("PlayAs", "Play as",
              {{"White", &controller->PlayAsWhite},
               {"Black", &controller->PlayAsBlack},
               {"Auto", &controller->PlayAsAuto}});
    // White always moves first: the row stays, locked on White, and says so.
    label(choices, "FirstMoveLabel", "First move", y);
    GameObject* firstMove = ui::rect(w, "FirstMove", {0, y - 90}, {rowW, 100});
    choices.push_back(firstMove);
    const float cell = rowW / 3;
    controller->FirstMoveWhite =
        ui::choice(firstMove, "White", "White", {-rowW / 2 + cell / 2, 0}, {cell - 20, 88}, nullptr);
    ui::text(firstMove, "Note", "White always moves first", {cell / 2 + 10, 0}, {2 * cell - 20, 88}, 42,
             Color::rgba8(170, 186, 230), false, engine::TextAnchor::MiddleLeft);
    y -= 215;
    choiceRow("Promotion", "Promotion",
              {{"Queen", &controller->PromotionQueen}, {"Any piece", &controller->PromotionAny}});

    const auto soundRow = [&](const std::string& name, const std::string& title, engine::Toggle** toggle,
                              engine::Slider** slider) {
        *toggle = ui::checkbox(w, name, {-370, y});
        switches.push_back((*toggle)->gameObject());
        switches.push_back(ui::text(w, name + "Label", title, {-150, y}, {300, 80}, 46, ui::color::cream,
                                    true, engine::TextAnchor::MiddleLeft)
                               ->gameObject());
        *slider = ui::slider(w, name + "Slider", {200, y}, 380);
        switches.push_back((*slider)->gameObject());
        y -= 135;
    };
    y -= 60;
    soundRow("Music", "Music", &controller->Music, &controller->MusicSlider);
    soundRow("Sound", "Sound", &controller->Sound, &controller->SoundSlider);

    const auto checkRow = [&](const std::string& name, const std::string& title, engine::Toggle** toggle) {
        *toggle = ui::checkbox(w, name, {-370, y});
        switches.push_back((*toggle)->gameObject());
        switches.push_back(ui::text(w, name + "Label", title, {40, y}, {680, 80}, 46, ui::color::cream, true,
                                    engine::TextAnchor::MiddleLeft)
                               ->gameObject());
        y -= 115;
    };
    checkRow("ShowLastMove", "Show last move", &controller->ShowLastMove);
    checkRow("ShowAvailableMoves", "Show available moves", &controller->ShowAvailableMoves);
    checkRow("FlipBoard", "Flip board (two players)", &controller->FlipBoard);

    controller->CloseButton = ui::button(w, "CloseButton", "Save", {0, -765}, {480, 130}, ui::color::greenTop,
                                         ui::color::greenBottom, 60);
    GameObject* save = controller->CloseButton->gameObject();
    // Where the tall window has each part: the layout moves them by whole blocks from there.
    std::vector<std::pair<GameObject*, Vec2>> tall;
    for (GameObject* o : choices) tall.push_back({o, o->transform.localPosition});
    for (GameObject* o : switches) tall.push_back({o, o->transform.localPosition});
    const std::size_t firstSwitch = choices.size();
    ui::onCanvasSize(root, [p, tall, firstSwitch, save](Vec2 canvas) {
        const bool wide = shapeWindow(p, canvas);
        // The choices' block spans 630..20 and the switches' -67..-663 in the tall window; the wide one
        // centres both between its title bar and the Save button.
        const Vec2 choicesBy = wide ? Vec2{-450, -337} : Vec2{0, 0};
        const Vec2 switchesBy = wide ? Vec2{450, 353} : Vec2{0, 0};
        for (std::size_t i = 0; i < tall.size(); ++i) {
            const Vec2 by = i < firstSwitch ? choicesBy : switchesBy;
            tall[i].first->transform.localPosition = {tall[i].second.x + by.x, tall[i].second.y + by.y};
        }
        save->transform.localPosition = {0, wide ? -415.f : -765.f};
    });
    return root;
}

GameObject* recordsPopup(GameObject* parent) {
    PopupWindow p = popupWindow(parent, "RecordsPopup", "Records");
    GameObject* root = p.root;
    auto* popup = attachPopup<RecordsPopup>(p);
    GameObject* w = p.window->gameObject();

    const char* names[RecordsPopup::kModes] = {"Easy", "Medium", "Hard", "Expert", "Two Players"};
    std::vector<GameObject*> rows;
    for (int i = 0; i < RecordsPopup::kModes; ++i) {
        GameObject* row = ui::panel(w, std::string("Row") + names[i], {0, 0}, {840, 230},
                                    Color::rgba8(27, 34, 48, 200), Color::rgba8(27, 34, 48, 200), 30)
                              ->gameObject();
        rows.push_back(row);
        ui::text(row, "Mode", names[i], {0, 70}, {780, 70}, 50, ui::color::gold, true,
                 engine::TextAnchor::MiddleLeft);
        popup->CountsTxt[i] = ui::text(row, "Counts", "", {0, 0}, {780, 60}, 40, ui::color::cream, false,
                                       engine::TextAnchor::MiddleLeft);
        popup->DetailTxt[i] = ui::text(row, "Detail", "", {0, -65}, {780, 60}, 40,
                                       Color::rgba8(170, 186, 230), false, engine::TextAnchor::MiddleLeft);
    }
    popup->ResetButton = ui::button(w, "RecordsReset", "Reset", {-230, -740}, {380, 130}, ui::color::redTop,
                                    ui::color::redBottom, 56);
    popup->CloseButton = ui::button(w, "CloseButton", "Close", {230, -740}, {380, 130}, ui::color::greenTop,
                                    ui::color::greenBottom, 56);
    GameObject* reset = popup->ResetButton->gameObject();
    GameObject* close = popup->CloseButton->gameObject();
    ui::onCanvasSize(root, [p, rows, reset, close](Vec2 canvas) {
        const bool wide = shapeWindow(p, canvas);
        // One column of five in the tall window; three and two side by side in the wide one.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const float col = wide ? (i < 3 ? -450.f : 450.f) : 0;
            const std::size_t at = wide ? i % 3 : i;
            // the wide window is short: rows a little smaller fit between its title and its buttons
            const float k = wide ? 0.92f : 1.f;
            rows[i]->transform.localScale = {k, k};
            rows[i]->transform.localPosition = {col,
                                                wide ? 225.f - 230.f * float(at) : 560.f - 255.f * float(at)};
        }
        const float buttons = wide ? -415.f : -740.f;
        reset->transform.localPosition = {-230, buttons};
        close->transform.localPosition = {230, buttons};
    });
    return root;
}

GameObject* dialogLayer(GameObject* parent) {
    engine::Image* dim = ui::backdrop(parent, "DialogLayer", Color::rgba8(0, 0, 0, 160));
    auto* b = dim->gameObject()->addComponent<engine::Button>();
    b->targetGraphic = nullptr;
    return dim->gameObject();
}

GameObject* dialogText(GameObject* parent) {
    const Vec2 size{880, 760};
    engine::Image* back = ui::panel(parent, "DialogText", {0, 0}, size, ui::color::panelTop,
                                    ui::color::panelBottom, 44, 0.06f, Color::rgba8(242, 193, 78, 200));
    GameObject* go = back->gameObject();
    go->addComponent<TapSink>();
    auto* dialog = go->addComponent<DialogTextV2>();
    dialog->_title = ui::text(go, "Title", "", {0, 290}, {800, 110}, 64, ui::color::gold, true);
    GameObject* scroll = ui::rect(go, "Scroll", {0, 40}, {780, 360});
    dialog->_scrollViewLayoutElem = scroll;
    dialog->_maxScrollViewHeight = 380;
    dialog->_content = ui::text(scroll, "Content", "", {0, 0}, {780, 360}, 46, ui::color::cream);
    dialog->_content->wrap = true;
    const auto add = [&](const char* name, const char* label, float x, Color top, Color bottom) {
        BasicButton* b = ui::button(go, name, label, {x, -262}, {250, 136}, top, bottom, 50);
        return b->gameObject()->getComponent<engine::Button>();
    };
    // Every question asked here gives something up on Yes (a reset, a resignation, a game replaced):
    // Yes is red, the safe No blue.
    dialog->_buttonLeft = add("Left", "Yes", -290, ui::color::redTop, ui::color::redBottom);
    dialog->_buttonMiddle = add("Middle", "OK", 0, ui::color::blueTop, ui::color::blueBottom);
    dialog->_buttonRight = add("Right", "No", 290, ui::color::blueTop, ui::color::blueBottom);
    return go;
}

GameObject* iconLoading(GameObject* parent) {
    engine::Image* ring = ui::image(
        parent, "IconLoading", {0, 0}, {200, 200}, Color::white(),
        engine_media::toSprite(media::fadingRing(200, 22, engine_media::toMediaColor(ui::color::gold)), ""));
    ring->raycastTarget = false;
    ring->gameObject()->addComponent<IconWaitting>();
    return ring->gameObject();
}

GameObject* loadingIndicator(GameObject* parent) {
    engine::Image* dim = ui::backdrop(parent, "LoadingIndicator", Color::rgba8(0, 0, 0, 150));
    GameObject* go = dim->gameObject();
    auto* fade = go->addComponent<uGUITweenAlpha>();
    fade->_from = 0;
    fade->_to = 1;
    fade->_duration = 0.25f;
    auto* indicator = go->addComponent<LoadingIndicator>();
    indicator->_preffab_IconLoading = iconLoading;
    return go;
}

}  // namespace

void registerTemplates(engine::Engine& engine) {
    engine::Resources& r = engine.resources();
    r.addTemplate(ToastV2::kPrefabPath, toastPanel);
    r.addTemplate(SettingsController::kPrefabPath, settingsPopup);
    r.addTemplate(RecordsPopup::kPrefabPath, recordsPopup);
    r.addTemplate(DialogBase::kLayerPrefab, dialogLayer);
    r.addTemplate(DialogTextV2::kPrefabPath, dialogText);
    r.addTemplate(LoadingIndicator::kPrefabPath, loadingIndicator);
}

}  // namespace game
