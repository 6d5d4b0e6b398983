/*
 * Tells a caller what the app is showing and where a named control can be tapped; it makes no taps
 * itself. state() looks at the screen, the session and the result window and returns one JSON
 * object. point() goes through canvasPoint(), which asks control() for the object behind a name
 * and then casts a ray to see that nothing covers it, and turns the result into a fraction of the
 * window. copyTextAt() works the other way, from a point to the copy button there. Each call looks
 * the objects up again, so no order of calls is needed.
 */
#include "game/TestBridge.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "shell/app/GameController.h"
#include "board_view/Board.h"
#include "platform/engine/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Widgets.h"
#include "rules/ktBoard.h"
#include "rules/ktCoordinateMoves.h"
#include "session/GameplayController.h"
#include "session/ui/GameManager.h"
#include "session/ui/GameOverWindow.h"
#include "session/ui/PlayWindow.h"
#include "session/ui/PromotionPopup.h"
#include "settings/GameModeNames.h"
#include "shell/screens/MenuController.h"
#include "shell/ui/dialogs/DialogManager.h"
#include "shell/ui/dialogs/DialogTextV2.h"
#include "shell/ui/overlays/ToastManager.h"
#include "shell/ui/records/RecordsPopup.h"

namespace game {
namespace {

using nlohmann::json;

// Null until the menu can answer a tap: its object may not exist yet, may still be getting ready,
// or may not be shown.
MenuController* readyMenu(const engine::App& app) {
    const engine::GameObject* holder = app.find("MenuController");
    MenuController* menu = holder ? holder->getComponent<MenuController>() : nullptr;
    return menu && menu->isReady() && menu->isShown() ? menu : nullptr;
}

// The game screen, once it has begun the game: before that (the fade still on) it drops every tap.
GameplayController* liveGame() {
    GameplayController* gc = GameplayController::Instance;
    return gc && gc->finishedInit && gc->hasStarted() ? gc : nullptr;
}

const engine::GameObject* of(const BasicButton* b) {
    return b ? b->gameObject() : nullptr;
}

// The texts of the result window's labels, top to bottom as drawn.
std::vector<std::string> resultLines(GameOverWindow* window) {
    std::vector<std::pair<float, std::string>> lines;
    if (!window || !window->isShown() || !window->PopupObj) return {};
    std::vector<engine::Text*> texts;
    window->PopupObj->gameObject()->getComponentsInChildren<engine::Text>(texts);
    for (const engine::Text* t : texts) {
        const engine::GameObject* o = t->gameObject();
        // Button captions and the rows' values are not lines of the message.
        if (t->text.empty() || o->getComponentInParent<BasicButton>()) continue;
        if (o->name().find("Label") != std::string::npos || o->name().find("Value") != std::string::npos)
            continue;
        // The text's height on the screen is the sort key: y grows downwards here, so ascending
        // order reads from the top, and the stable sort leaves labels of equal height in the order
        // they were found.
        lines.emplace_back(o->transform.screenCenter().y, t->text);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& l : lines) out.push_back(std::move(l.second));
    return out;
}

// The first object of that name, shown (active down from its root), in the subtree below root, leaving
// out the subtree of `skip`.
const engine::GameObject* findShown(const engine::GameObject& root, const std::string& name,
                                    const engine::GameObject* skip = nullptr) {
    // Goes depth first: an object is tested before its children, and its whole subtree before its
    // next sibling. A hidden object or one about to be destroyed is passed over with everything
    // under it, and so is skip.
    for (const auto& c : root.children()) {
        if (c.get() == skip || !c->activeInHierarchy() || c->isDestroyPending()) continue;
        if (c->name() == name) return c.get();
        if (const engine::GameObject* found = findShown(*c, name, skip)) return found;
    }
    return nullptr;
}

// The same in every loaded scene.
const engine::GameObject* findShown(engine::App& app, const std::string& name,
                                    const engine::GameObject* skip) {
    engine::SceneManager& sm = app.engine().scenes();
    // The persistent scene is searched first, so its match wins over one of the same name in a
    // loaded scene.
    std::vector<const engine::Scene*> scenes{&sm.persistentScene()};
    for (const auto& scene : sm.scenes()) scenes.push_back(scene.get());
    for (const engine::Scene* scene : scenes)
        for (const auto& r : scene->roots()) {
            if (r.get() == skip || !r->activeInHierarchy() || r->isDestroyPending()) continue;
            if (r->name() == name) return r.get();
            if (const engine::GameObject* found = findShown(*r, name, skip)) return found;
        }
    return nullptr;
}

const engine::GameObject* resultPanel(GameplayController* gc) {
    GameOverWindow* w = gc->gameOverWindow;
    return w && w->isShown() && w->PopupObj ? w->PopupObj->gameObject() : nullptr;
}

}  // namespace

std::string TestBridge::state() const {
    json s;
    const std::string scene = _app.engine().scenes().activeSceneName();
    GameplayController* gc = liveGame();
    // A live game comes first. Otherwise the menu must be ready and its scene the active one;
    // anything between, such as a game screen still fading in, counts as loading.
    s["scene"] = gc ? "game" : readyMenu(_app) && scene == "MenuScene" ? "menu" : "loading";
    // These keys are written as null, empty or false first, so a reader finds them on each screen.
    // Only unsaved is added inside a game alone.
    s["mode"] = nullptr;
    s["playerIsWhite"] = nullptr;
    s["moves"] = json::array();
    s["fen"] = nullptr;
    s["result"] = nullptr;
    s["reason"] = nullptr;
    s["thinking"] = false;
    // The toast on the screen, if any: refusals (a full storage, the clipboard) are told this way.
    s["toast"] = nullptr;
    if (ToastV2* toast = ToastManager::Instance()._lastToast.get(); toast && toast->_content)
        s["toast"] = toast->_content->text;
    if (gc) {
        s["mode"] = std::string(gameModeName(GameController::Instance().getCurrentMode()).option);
        s["playerIsWhite"] = gc->session().playerIsWhite();
        for (const auto& m : gc->session().board().moves) s["moves"].push_back(rules::coordinateText(*m));
        s["fen"] = gc->session().board().boardToFEN();
        s["thinking"] = gc->session().isWaitingForComputer();
        // The level's saved game is written when the turn comes back to a person: until then a move
        // made (or the computer's answer sliding in) is not in the file yet.
        s["unsaved"] = !gc->session().isAwaitingInput() && !gc->session().isGameOver() && !gc->session().isFromPosition() &&
                       !gc->isChoosingPromotion();
        // With the result window hidden the list is empty and both keys stay null. Otherwise the
        // topmost line is the result and the second the reason, so moving those labels in the
        // window changes what is reported.
        const std::vector<std::string> lines = resultLines(gc->gameOverWindow);
        if (!lines.empty()) s["result"] = lines[0];
        if (lines.size() > 1) s["reason"] = lines[1];
    }
    return s.dump();
}

// Resolves a name such as menu:easy or square:e4 to its object and its point on the canvas. at is
// written only when an object is returned. Null covers an unknown name, a screen that is not ready
// and a control that would not answer a tap.
const engine::GameObject* TestBridge::control(const std::string& name, engine::Vec2& at) const {
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos) return nullptr;
    const std::string group = name.substr(0, colon), item = name.substr(colon + 1);
    const engine::GameObject* target = nullptr;
    if (group == "menu") {
        MenuController* m = readyMenu(_app);
        if (!m) return nullptr;
        const std::map<std::string, BasicButton*> buttons{
            {"easy", m->EasyBtn},      {"medium", m->MediumBtn},  {"hard", m->HardBtn},
            {"expert", m->ExpertBtn},  {"master", m->MasterBtn},  {"two", m->TwoPlayersBtn},
            {"settings", m->SettingsBtn},
            {"records", m->RecordsBtn}};
        if (auto it = buttons.find(item); it != buttons.end()) target = of(it->second);
    } else if (GameplayController* gc = liveGame(); gc && group == "game" && gc->_gameUI) {
        // gc is declared in this branch's condition and stays in scope for the branches after it,
        // where it may be null. Those that need a game test it again; records and dialog do not,
        // so they also work outside a game.
        const std::map<std::string, BasicButton*> buttons{{"home", gc->_gameUI->ButtonHome},
                                                          {"undo", gc->_gameUI->ButtonUndo},
                                                          {"settings", gc->_gameUI->ButtonSettings},
                                                          {"hint", gc->_gameUI->ButtonHint},
                                                          {"resign", gc->_gameUI->ButtonResign},
                                                          {"copypgn", gc->_gameUI->ButtonCopyPgn}};
        if (auto it = buttons.find(item); it != buttons.end()) target = of(it->second);
        // The review bar's controls are found by name, wherever the layout has put them.
        const std::map<std::string, std::string> named{{"flip", "Flip"},
                                                       {"reviewback", "ReviewBack"},
                                                       {"reviewforward", "ReviewForward"},
                                                       {"showresult", "ShowResult"}};
        // The result panel is left out of the search, so that a control of the same name inside it
        // is not taken for the one on the game screen.
        if (auto it = named.find(item); it != named.end())
            target = findShown(_app, it->second, resultPanel(gc));
    } else if (gc && group == "result") {
        const engine::GameObject* panel = resultPanel(gc);
        if (item == "continue" && gc->gameOverWindow) target = of(gc->gameOverWindow->continueButton);
        if (item == "putaside" && panel) target = findShown(*panel, "PutAside");
        if (item == "copypgn" && panel) target = findShown(*panel, "CopyPgn");
    } else if (group == "movelist" && gc && !item.empty() &&
               item.find_first_not_of("0123456789") == std::string::npos) {
        // The entry of ply N, while the strip shows it.
        if (const engine::GameObject* list = findShown(_app, "MoveList", nullptr))
            target = findShown(*list, "Ply" + item);
    } else if (group == "records") {
        for (RecordsPopup* popup : engine::findObjectsOfType<RecordsPopup>()) {
            if (item == "reset") target = of(popup->ResetButton);
            if (item == "close") target = of(popup->CloseButton);
        }
    } else if (gc && group == "picker" && item == "play" && gc->playWindow) {
        target = of(gc->playWindow->playBtn);
    } else if (gc && group == "promotion" && gc->PromotionPopup) {
        ::PromotionPopup* p = gc->PromotionPopup;
        if (item == "q") target = of(p->Queen);
        if (item == "r") target = of(p->Rook);
        if (item == "b") target = of(p->Bishop);
        if (item == "n") target = of(p->Knight);
    } else if (gc && group == "square" && gc->_gameView && item.size() == 2 && item[0] >= 'a' &&
               item[0] <= 'h' && item[1] >= '1' && item[1] <= '8') {
        // The board takes a tap only while it waits for a move (not while one slides into place).
        if (!gc->_gameView->IsReceivingInput()) return nullptr;
        // Squares count from a8 = 0 along each rank to h1 = 63: e4 gives 8 * (8 - 4) + 4 = 36. The
        // object returned is the whole board view, so at alone tells which square is meant; the
        // centre worked out at the end would be wrong for it.
        at = gc->_gameView->screenPointOfSquare(8 * (8 - (item[1] - '0')) + (item[0] - 'a'));
        return gc->_gameView->gameObject();
    } else if (group == "dialog" && (item == "yes" || item == "no")) {
        // Dialogs of other types are passed over. Should more than one show the button, the last
        // in the map's order is kept.
        for (const auto& [id, ref] : DialogManager::Default()->_mapData) {
            const auto* d = dynamic_cast<const DialogTextV2*>(ref.get());
            const engine::Button* b = d ? (item == "yes" ? d->_buttonLeft : d->_buttonRight) : nullptr;
            if (b && b->gameObject()->activeInHierarchy()) target = b->gameObject();
        }
    }
    if (!target || !target->activeInHierarchy()) return nullptr;
    // A disabled button, or one under a panel that takes no taps yet, is drawn but does not answer.
    if (const auto* widget = target->getComponent<engine::Selectable>(); widget && !widget->isInteractable())
        return nullptr;
    at = _app.screenCenter(target);
    return target;
}

std::optional<engine::Vec2> TestBridge::canvasPoint(const std::string& name) const {
    engine::Vec2 at{};
    const engine::GameObject* target = control(name, at);
    if (!target) return std::nullopt;
    // Being enabled is not enough: something may lie over the control. The object hit at the point
    // must be the target or one of its descendants, such as a button's caption, so a control
    // covered by a dialog yields nothing.
    for (const engine::GameObject* o = _app.engine().eventSystem().raycast(at); o; o = o->parent())
        if (o == target) return at;
    return std::nullopt;
}

// Gives the game's PGN when p lies on a copy button, and nothing for other points. The hit is
// followed up through its parents, since it may be a part of the button. A disabled button or an
// empty PGN also gives nothing, so a caller gets no empty string.
std::optional<std::string> TestBridge::copyTextAt(engine::Vec2 p) const {
    GameplayController* gc = liveGame();
    if (!gc) return std::nullopt;
    std::vector<const BasicButton*> copies;
    if (gc->_gameUI) copies.push_back(gc->_gameUI->ButtonCopyPgn);
    if (gc->gameOverWindow && resultPanel(gc)) copies.push_back(gc->gameOverWindow->copyPgnButton);
    for (const engine::GameObject* o = _app.engine().eventSystem().raycast(p); o; o = o->parent())
        for (const BasicButton* b : copies)
            if (b && b->gameObject() == o) {
                const auto* widget = o->getComponent<engine::Selectable>();
                if (widget && !widget->isInteractable()) return std::nullopt;
                std::string text = gc->session().currentPgn();
                if (text.empty()) return std::nullopt;
                return text;
            }
    return std::nullopt;
}

std::string TestBridge::point(const std::string& name) const {
    const std::optional<engine::Vec2> at = canvasPoint(name);
    // The word null is itself valid JSON, so the caller can parse either answer in the same way.
    if (!at) return "null";
    const engine::Vec2 f = _app.canvasToWindowFraction(*at);
    return json{{"x", f.x}, {"y", f.y}}.dump();
}

}  // namespace game
