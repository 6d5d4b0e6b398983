// The templates the shell creates by path: toast, settings popup, dialog layer, text dialog and the
// loading indicator with its spinning icon.
#include <vector>

#include "game/GameContent.h"
#include "platform/engine/Engine.h"
#include "platform/engine_media/EngineMedia.h"
#include "platform/media/UiSprites.h"
#include "settings/GameModeNames.h"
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

// Builds the toast and returns the object that holds its ToastV2. The text starts empty and is
// reached through _content, which TestBridge::state also reads.
GameObject* toastPanel(GameObject* parent) {
    engine::Image* back = ui::panel(parent, "ToastPanel", {0, 0}, {820, 130}, Color::rgba8(16, 22, 44, 252),
                                    Color::rgba8(10, 14, 30, 252), 65, 0, Color::rgba8(242, 193, 78, 160));
    // A toast must not take the tap meant for a control beneath it. The image leaves the raycast
    // here, and the canvas group below does the same for the whole panel.
    back->raycastTarget = false;
    GameObject* go = back->gameObject();
    go->addComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    auto* toast = go->addComponent<ToastV2>();
    toast->_content = ui::text(go, "Content", "", {0, 2}, {780, 120}, 46, ui::color::cream, true);
    toast->_content->wrap = true;  // a failure's reason may not fit on one line
    return go;
}

// A popup window with its title bar: a tall one where the canvas has the height, a wide one (at most
// 1000 units, two columns) where it has not. The window is drawn again at each size, and scaled down
// only where even the chosen one does not fit. Its controls are built at least 134 units tall: 44 CSS
// pixels on the narrowest phone, whose canvas holds either window at full size.
struct PopupWindow {
    // Carries the controller and its canvas group. shapeWindow scales this object, so the overlay
    // and the window under it are both drawn at that scale.
    GameObject* root = nullptr;
    engine::Image* overlay = nullptr;
    engine::Image* window = nullptr;
    engine::Image* titleBar = nullptr;
    engine::Text* title = nullptr;
};

constexpr float kTitleBar = 110;
constexpr float kControl = 134;

// Creates the parts with starting values only: 745 is the bar's centre in a window 1600 high (800
// - 55). shapeWindow then sets sizes and places and draws the faces, so each popup built here must
// call it. The result holds plain pointers; a copy in a layout callback reaches the same objects.
PopupWindow popupWindow(GameObject* parent, const std::string& name, const std::string& title) {
    PopupWindow p;
    p.root = ui::fill(parent, name);
    p.overlay = ui::image(p.root, "BackOverlay", {0, 0}, p.root->transform.size, Color::rgba8(0, 0, 0, 170));
    p.window = ui::image(p.root, "Window", {0, 0}, {940, 1600}, Color::white());
    p.titleBar = ui::image(p.window->gameObject(), "TitleBar", {0, 745}, {940, kTitleBar}, Color::white());
    p.title = ui::text(p.window->gameObject(), "Title", title, {0, 749}, {800, kTitleBar}, 72, Color::white(),
                       true);
    return p;
}

// Shapes the window for the canvas, `tall` or `wide`; returns whether it is the wide one.
bool shapeWindow(const PopupWindow& p, Vec2 canvas, Vec2 tall, Vec2 wide) {
    const ui::Area a = ui::safeArea(canvas);
    // The tall shape needs its height and 24 units to spare inside the safe area. For the
    // settings' 1600 that is 1624: an area 1624 high gets the tall window, one 1623 high the wide
    // one.
    const bool isWide = a.size.y < tall.y + 24;
    const Vec2 size = isWide ? wide : tall;
    // Faces are drawn only when the size changes. The second test is for the first call: the
    // settings window is created at 940 by 1600 already, so by size alone its tall face would not
    // be drawn.
    if (p.window->gameObject()->transform.size != size || !p.window->sprite) {
        p.window->gameObject()->transform.size = size;
        p.window->sprite = ui::panelFace(size, ui::color::panelTop, ui::color::panelBottom, 48, 0.06f,
                                         Color::rgba8(242, 193, 78, 200));
        p.titleBar->gameObject()->transform.size = {size.x, kTitleBar};
        p.titleBar->sprite =
            ui::panelFace({size.x, kTitleBar}, ui::color::woodTop, ui::color::woodBottom, 48, 0.2f);
    }
    p.titleBar->gameObject()->transform.localPosition = {0, size.y / 2 - kTitleBar / 2};
    p.title->gameObject()->transform.localPosition = {0, size.y / 2 - kTitleBar / 2 + 4};
    // The whole popup scales, so its dimming layer grows back to cover the canvas.
    const float k = ui::fitScale(size, a.size);
    // Whatever lies under the root is multiplied by k, so values meant in canvas units are divided
    // by it first. With k = 0.8 a safe-area centre at 40 becomes 50 locally and is drawn at 40; a
    // canvas 1000 wide needs an overlay of 1250.
    p.root->transform.localScale = {k, k};
    p.window->gameObject()->transform.localPosition = {a.centre.x / k, a.centre.y / k};
    p.overlay->gameObject()->transform.size = {canvas.x / k, canvas.y / k};
    return isWide;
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

// Builds the controls at {0, 0}, stores their pointers in the controller, and leaves sizes and
// places to the callback at the end. The two vectors list the rows from the top down; a new row
// left out of them would stay at the window's centre.
GameObject* settingsPopup(GameObject* parent) {
    PopupWindow p = popupWindow(parent, "SettingsPopup", "Settings");
    GameObject* root = p.root;
    auto* controller = attachPopup<SettingsController>(p);
    GameObject* w = p.window->gameObject();

    // A choice: its caption over a row of segments (First move: one segment and a note).
    struct Choice {
        GameObject* label;
        GameObject* row;
        std::vector<engine::Toggle*> cells;
        // Set for First move alone. The layout also goes by it: a row with a note keeps its single
        // cell one third wide.
        engine::Text* note = nullptr;
    };
    std::vector<Choice> choices;
    const auto caption = [&](const std::string& name, const std::string& s) {
        return ui::text(w, name, s, {0, 0}, {840, 50}, 44, ui::color::gold, true,
                        engine::TextAnchor::MiddleLeft)
            ->gameObject();
    };
    // Each item pairs a cell's text with the address of a controller field, which the loop fills
    // as it creates the toggle. The cells share one ToggleGroup, which makes them exclusive
    // choices.
    const auto choiceRow = [&](const std::string& name, const std::string& title,
                               std::initializer_list<std::pair<const char*, engine::Toggle**>> items) {
        Choice c{caption(name + "Label", title), ui::rect(w, name, {0, 0}, {840, kControl}), {}};
        auto* group = c.row->addComponent<engine::ToggleGroup>();
        for (const auto& [text, field] : items) {
            *field = ui::choice(c.row, text, text, {0, 0}, {260, kControl}, group);
            c.cells.push_back(*field);
        }
        choices.push_back(c);
    };
    choiceRow("PlayAs", "Play as",
              {{"White", &controller->PlayAsWhite},
               {"Black", &controller->PlayAsBlack},
               {"Auto", &controller->PlayAsAuto}});
    // White always moves first: the row stays, locked on White, and says so.
    {
        Choice c{
            caption("FirstMoveLabel", "First move"), ui::rect(w, "FirstMove", {0, 0}, {840, kControl}), {}};
        controller->FirstMoveWhite = ui::choice(c.row, "White", "White", {0, 0}, {260, kControl}, nullptr);
        c.cells.push_back(controller->FirstMoveWhite);
        c.note = ui::text(c.row, "Note", "White always moves first", {0, 0}, {540, kControl}, 40,
                          Color::rgba8(170, 186, 230), false, engine::TextAnchor::MiddleLeft);
        c.note->wrap = true;
        choices.push_back(c);
    }
    choiceRow("Promotion", "Promotion",
              {{"Queen", &controller->PromotionQueen}, {"Any piece", &controller->PromotionAny}});

    // The switches: a sound's check box and its slider, then the board's check boxes.
    struct Switch {
        engine::Toggle* toggle;
        engine::Slider* slider = nullptr;
    };
    std::vector<Switch> switches;
    const auto soundRow = [&](const std::string& name, const std::string& title, engine::Toggle** toggle,
                              engine::Slider** slider) {
        *toggle = ui::checkRow(w, name, title, {0, 0}, {380, kControl}, 44);
        *slider = ui::slider(w, name + "Slider", {0, 0}, 400);
        switches.push_back({*toggle, *slider});
    };
    soundRow("Music", "Music", &controller->Music, &controller->MusicSlider);
    soundRow("Sound", "Sound", &controller->Sound, &controller->SoundSlider);
    const auto checkRow = [&](const std::string& name, const std::string& title, engine::Toggle** toggle) {
        *toggle = ui::checkRow(w, name, title, {0, 0}, {840, kControl}, 44);
        switches.push_back({*toggle});
    };
    checkRow("ShowLastMove", "Show last move", &controller->ShowLastMove);
    checkRow("ShowAvailableMoves", "Show available moves", &controller->ShowAvailableMoves);
    checkRow("FlipBoard", "Flip board (two players)", &controller->FlipBoard);

    controller->CloseButton = ui::button(w, "CloseButton", "Save", {0, 0}, {480, kControl},
                                         ui::color::greenTop, ui::color::greenBottom, 60);
    GameObject* save = controller->CloseButton->gameObject();
    // The callback can run after this function has returned, so it holds copies: the vectors and
    // the struct are locals, and references to them would dangle. What they contain are pointers,
    // so it still moves the real controls.
    ui::onCanvasSize(root, [p, choices, switches, save](Vec2 canvas) {
        constexpr Vec2 kTall{940, 1600}, kWide{1000, 1000};
        const bool wide = shapeWindow(p, canvas, kTall, kWide);
        const Vec2 size = wide ? kWide : kTall;
        // Tall: one column 840 wide. Wide: the choices on the left, the switches on the right, 470 each.
        const float colW = wide ? 470 : 840;
        // Rows are placed from here downwards, 14 units under the title bar: 800 - 110 - 14 = 676
        // in the tall window, 376 in the wide one.
        const float top = size.y / 2 - kTitleBar - 14;
        const float leftX = wide ? -245.f : 0.f, rightX = wide ? 245.f : 0.f;
        float y = top;
        for (const Choice& c : choices) {
            // y is the top edge of the current choice. The caption takes the first 50 units, the
            // cells the next 134, and 10 more lead to the next choice: 194 in all.
            c.label->transform.localPosition = {leftX, y - 25};
            c.label->transform.size.x = colW;
            c.row->transform.localPosition = {leftX, y - 50 - kControl / 2};
            c.row->transform.size.x = colW;
            // three cells to a row; First move's note takes the other two
            const float cell = (colW - 2 * 14) / 3;
            // Cells share the row's width less the gaps of 14. In the tall column three get (840 -
            // 28) / 3, about 270.7 each, and two get (840 - 14) / 2 = 413. A row with a note uses
            // the one-third width, so its cell lines up with the first of a three-cell row. The
            // division needs at least one cell, which each row built above has.
            const float span =
                c.note ? cell : (colW - 14 * float(c.cells.size() - 1)) / float(c.cells.size());
            float x = -colW / 2 + span / 2;
            for (engine::Toggle* t : c.cells) {
                ui::resizeChoice(t, {span, kControl});
                t->gameObject()->transform.localPosition = {x, 0};
                x += span + 14;
            }
            if (c.note) {
                // The note takes what the cell leaves, less 28, and ends at the column's right
                // edge: about 541 units in the tall window but only 295 in the wide one, hence the
                // smaller type there.
                const float noteW = colW - span - 28;
                c.note->gameObject()->transform.localPosition = {colW / 2 - noteW / 2, 0};
                c.note->gameObject()->transform.size.x = noteW;
                c.note->fontSize = wide ? 34 : 40;
            }
            y -= 50 + kControl + 10;
        }
        // The wide window starts the switches level with the choices, in their own column. The
        // tall one goes on below them: 676 - 3 * 194 = 94, less 6 is 88.
        y = wide ? top : y - 6;
        for (const Switch& s : switches) {
            const float cy = y - kControl / 2;
            if (s.slider) {
                const float toggleW = wide ? 260 : 380;
                ui::resizeCheckRow(s.toggle, {toggleW, kControl});
                s.toggle->gameObject()->transform.localPosition = {rightX - colW / 2 + toggleW / 2, cy};
                // The slider gets 430 units in the tall window (840 - 380 - 30) and 180 in the
                // wide one. Of the 30 left over, 20 lie between toggle and slider and 10 at the
                // right edge.
                const float sliderW = colW - toggleW - 30;
                ui::resizeSlider(s.slider, {sliderW, kControl});
                s.slider->gameObject()->transform.localPosition = {rightX + colW / 2 - sliderW / 2 - 10, cy};
            } else {
                ui::resizeCheckRow(s.toggle, {colW, kControl});
                s.toggle->gameObject()->transform.localPosition = {rightX, cy};
                // a long label takes two lines in the narrow column
                if (auto* label = s.toggle->gameObject()->find("Label"))
                    label->getComponent<engine::Text>()->wrap = wide;
            }
            y -= kControl + 6;
        }
        // Placed from the window's bottom edge and not from y. The five switches take 140 each, so
        // the last ends 40 units above this button in the tall window and 28 in the wide one;
        // another row would run into it.
        save->transform.localPosition = {0, -size.y / 2 + 20 + kControl / 2};
    });
    return root;
}

// Index i ties a row to its level: CountsTxt[i] and DetailTxt[i] belong to kGameModeMenuOrder[i],
// so code that fills them must go by the same order. Both texts start empty.
GameObject* recordsPopup(GameObject* parent) {
    PopupWindow p = popupWindow(parent, "RecordsPopup", "Records");
    GameObject* root = p.root;
    auto* popup = attachPopup<RecordsPopup>(p);
    GameObject* w = p.window->gameObject();

    struct Row {
        GameObject* back;
        engine::Image* face;
        GameObject *mode, *counts, *detail;
    };
    std::vector<Row> rows;
    for (int i = 0; i < RecordsPopup::kModes; ++i) {
        const std::string name(gameModeName(kGameModeMenuOrder[i]).label);
        engine::Image* face = ui::panel(w, "Row" + name, {0, 0}, {840, 230},
                                        Color::rgba8(27, 34, 48, 200), Color::rgba8(27, 34, 48, 200), 30);
        GameObject* row = face->gameObject();
        GameObject* mode = ui::text(row, "Mode", name, {0, 70}, {780, 70}, 50, ui::color::gold, true,
                                    engine::TextAnchor::MiddleLeft)
                               ->gameObject();
        popup->CountsTxt[i] = ui::text(row, "Counts", "", {0, 0}, {780, 60}, 40, ui::color::cream, false,
                                       engine::TextAnchor::MiddleLeft);
        popup->DetailTxt[i] = ui::text(row, "Detail", "", {0, -65}, {780, 60}, 40,
                                       Color::rgba8(170, 186, 230), false, engine::TextAnchor::MiddleLeft);
        rows.push_back(
            {row, face, mode, popup->CountsTxt[i]->gameObject(), popup->DetailTxt[i]->gameObject()});
    }
    popup->ResetButton = ui::button(w, "RecordsReset", "Reset", {0, 0}, {380, kControl}, ui::color::redTop,
                                    ui::color::redBottom, 56);
    popup->CloseButton = ui::button(w, "CloseButton", "Close", {0, 0}, {380, kControl}, ui::color::blueTop,
                                    ui::color::blueBottom, 56);
    GameObject* reset = popup->ResetButton->gameObject();
    GameObject* close = popup->CloseButton->gameObject();
    ui::onCanvasSize(root, [p, rows, reset, close](Vec2 canvas) {
        // Tall: a row of three lines for each level. Wide: lower rows, the level's name on the left and
        // its two lines of numbers beside it.
        const float n = float(rows.size());
        const float rowH = 230, lowH = 112, gap = 12;
        // The height is the sum of what the callback stacks: title bar, gap, rows with their gaps,
        // gap, buttons, bottom margin. With five rows it would be 110 + 20 + 1150 + 48 + 30 + 134
        // + 24 = 1516, and 892 for the wide shape. A gap changed below must be changed here too.
        const Vec2 tall{940, kTitleBar + 20 + n * rowH + (n - 1) * gap + 30 + kControl + 24};
        const Vec2 wide{1000, kTitleBar + 16 + n * lowH + (n - 1) * 8 + 20 + kControl + 20};
        const bool isWide = shapeWindow(p, canvas, tall, wide);
        const Vec2 size = isWide ? wide : tall;
        float y = size.y / 2 - kTitleBar - (isWide ? 16 : 20);
        for (const Row& r : rows) {
            const Vec2 rs = isWide ? Vec2{920, lowH} : Vec2{840, rowH};
            if (r.back->transform.size != rs) {
                r.back->transform.size = rs;
                r.face->sprite =
                    ui::panelFace(rs, Color::rgba8(27, 34, 48, 200), Color::rgba8(27, 34, 48, 200), 30);
            }
            r.back->transform.localPosition = {0, y - rs.y / 2};
            if (isWide) {
                r.mode->transform.localPosition = {-460 + 24 + 125, 0};
                r.mode->transform.size.x = 250;
                for (GameObject* t : {r.counts, r.detail}) {
                    t->transform.localPosition = {-460 + 290 + 305, t == r.counts ? 24.f : -26.f};
                    t->transform.size = {610, 48};
                    t->getComponent<engine::Text>()->fontSize = 32;
                }
                r.mode->getComponent<engine::Text>()->fontSize = 40;
            } else {
                // Puts back what the wide branch changes, with the values the row was created
                // with. The same objects serve both shapes, so a value left out here would stay
                // wide after the canvas turns tall again.
                r.mode->transform.localPosition = {0, 70};
                r.mode->transform.size.x = 780;
                r.counts->transform.localPosition = {0, 0};
                r.detail->transform.localPosition = {0, -65};
                for (GameObject* t : {r.counts, r.detail}) {
                    t->transform.size = {780, 60};
                    t->getComponent<engine::Text>()->fontSize = 40;
                }
                r.mode->getComponent<engine::Text>()->fontSize = 50;
            }
            y -= rs.y + (isWide ? 8 : gap);
        }
        // The margins of 20 and 24 are the last terms of the two heights above. With buttons 380
        // wide, centres at -230 and 230 leave 80 units between them.
        const float buttons = -size.y / 2 + (isWide ? 20 : 24) + kControl / 2;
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
    // Taller than the 360 it starts with, yet still clear of the title: 380 around the centre at
    // 40 reaches up to 230, and the title's box ends at 235.
    dialog->_maxScrollViewHeight = 380;
    dialog->_content = ui::text(scroll, "Content", "", {0, 0}, {780, 360}, 46, ui::color::cream);
    dialog->_content->wrap = true;
    // ui::button gives back the BasicButton, while the dialog's fields take the engine::Button on
    // the same object.
    const auto add = [&](const char* name, const char* label, float x, Color top, Color bottom) {
        BasicButton* b = ui::button(go, name, label, {x, -262}, {250, 136}, top, bottom, 50);
        return b->gameObject()->getComponent<engine::Button>();
    };
    // Every question asked here gives something up on Yes (a reset, a resignation, a game replaced):
    // Yes is red, the safe No blue.
    dialog->_buttonLeft = add("Left", "Yes", -290, ui::color::redTop, ui::color::redBottom);
    dialog->_buttonMiddle = add("Middle", "OK", 0, ui::color::blueTop, ui::color::blueBottom);
    // TestBridge::control takes the left button for yes and the right one for no, so changing
    // sides here means changing it there.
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

// Creates the dimming layer with its fade but no ring: the indicator is given the function
// iconLoading, which makes one when called with a parent.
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

// Hands over functions, not objects: no template is built here. Run this before the first toast,
// popup or dialog is asked for by its path. iconLoading has no path of its own, as it is passed on
// by loadingIndicator.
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
