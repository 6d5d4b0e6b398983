#include "board_view/BoardBuilder.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"

namespace board_view {
namespace {

engine::GameObject* layer(const char* name, engine::GameObject* parent, float size) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform.size = {size, size};
    return go;
}

// File letters along the lower edge and rank digits along the left edge, drawn in the corner of the edge
// squares in the colour of the other square shade. They live outside the turning part, so they are
// relabelled for the side at the bottom.
class BoardCoordinates : public engine::Component {
  public:
    engine::GameObject* boardMain = nullptr;
    std::vector<engine::Text*> files;
    std::vector<engine::Text*> ranks;

  protected:
    void Update(float) override {
        const bool whiteAtBottom = !boardMain || std::fabs(boardMain->transform.localRotation) < 90;
        if (whiteAtBottom != _whiteAtBottom) label(whiteAtBottom);
    }

  public:
    void label(bool whiteAtBottom) {
        _whiteAtBottom = whiteAtBottom;
        for (int i = 0; i < 8; ++i) {
            const int file = whiteAtBottom ? i : 7 - i;
            const int rank = whiteAtBottom ? i : 7 - i;
            files[i]->text = std::string(1, static_cast<char>('a' + file));
            ranks[i]->text = std::string(1, static_cast<char>('1' + rank));
            // The lower left square is dark whichever side is at the bottom, so the shades go by place.
            const engine::Color c = (i % 2) == 0 ? kOnDark : kOnLight;
            files[i]->color = c;
            ranks[i]->color = c;
        }
    }

  private:
    static constexpr engine::Color kOnDark = engine::Color::rgba8(0xF0, 0xD9, 0xB5);
    static constexpr engine::Color kOnLight = engine::Color::rgba8(0x94, 0x6F, 0x51);
    bool _whiteAtBottom = true;
};

}  // namespace

Board* buildBoard(engine::GameObject* parent, engine::Vec2 position) {
    engine::Engine::BuildScope scope;  // Awake of the board once every layer exists
    const float w = 8 * Board::kSquare;
    engine::Resources& res = engine::resources();

    auto* root = engine::GameObject::Create("Board", parent);
    root->transform.localPosition = position;
    root->transform.size = {w, w};

    auto* area = layer("BoardArea", root, w);
    auto* shadow = engine::GameObject::Create("Shadow", area);
    shadow->transform.size = {w, w + 16};
    auto* shadowImg = shadow->addComponent<engine::Image>();
    shadowImg->color = engine::Color::rgba8(0, 0, 0, 80);
    shadowImg->raycastTarget = false;

    auto* main = layer("BoardMain", area, w);
    auto* squares = main->addComponent<engine::Image>();
    squares->sprite = res.loadSprite("ui/board");
    squares->raycastTarget = false;
    auto* hints = layer("HintLayer", main, w);
    auto* pieces = layer("PiecesLayer", main, w);
    auto* touch = layer("TouchLayer", main, w);
    auto* touchImg = touch->addComponent<engine::Image>();
    touchImg->color = engine::Color::clear();  // catches taps, draws nothing
    // Above the turning part and not turned with it; the labels join it when a game is loaded.
    auto* base = layer("BoardBase", area, w);

    auto* info = layer("Info", root, w);
    auto* coords = info->addComponent<BoardCoordinates>();
    coords->boardMain = main;
    for (int i = 0; i < 8; ++i) {
        auto* f = engine::GameObject::Create("File" + std::to_string(i), info);
        // Large enough to read on a phone, in the corner the piece leaves free.
        f->transform.size = {26, 30};
        f->transform.localPosition = {-w / 2 + (i + 1) * Board::kSquare - 14, -w / 2 + 16};
        auto* ft = f->addComponent<engine::Text>();
        ft->fontSize = 28;
        ft->bold = true;
        coords->files.push_back(ft);
        auto* r = engine::GameObject::Create("Rank" + std::to_string(i), info);
        r->transform.size = {26, 30};
        r->transform.localPosition = {-w / 2 + 13, -w / 2 + i * Board::kSquare + Board::kSquare - 16};
        auto* rt = r->addComponent<engine::Text>();
        rt->fontSize = 28;
        rt->bold = true;
        coords->ranks.push_back(rt);
    }
    coords->label(true);

    auto* board = root->addComponent<Board>();
    board->BoardMain = main;
    board->PiecesLayer = pieces;
    board->HintLayer = hints;
    board->TouchLayer = touch;
    board->Info = info;
    board->BoardBase = base;
    board->BoardArea = area;
    board->Selected = res.loadSprite("hint/selected");
    board->CanEat = res.loadSprite("hint/can_eat");
    board->hintPieceCanMoveSprite = res.loadSprite("hint/piece_can_move");
    board->hintPossibleMoveSprite = res.loadSprite("hint/possible_move");
    board->hintLastMoveSprite = res.loadSprite("hint/last_move");
    board->errorSprite = res.loadSprite("hint/error");
    board->checkSprite = res.loadSprite("hint/check");
    return board;
}

}  // namespace board_view
