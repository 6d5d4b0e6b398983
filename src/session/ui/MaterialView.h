#pragma once
// One player's material on its card: glyphs of the pieces that side has taken, strongest first, and its
// lead ("+3") when it is ahead. The row's position and size are the layout's to set; the glyphs are as
// tall as the row.
#include <vector>

#include "platform/engine/Widgets.h"

class MaterialView : public engine::Component {
  public:
    // Piece codes taken (the other side's pieces) and this side's lead; a lead of 0 or less shows none.
    void SetMaterial(const std::vector<int>& taken, int lead);

    const std::vector<int>& taken() const { return _taken; }
    // "+3", or empty.
    const std::string& leadText() const;

    // Places the glyphs again for the row's size (after the layout changed it).
    void layout();

  private:
    std::vector<engine::Image*> _glyphs;
    std::vector<int> _taken;
    engine::Text* _lead = nullptr;
};

// The row under `card`, named `name`, left-aligned at `position` (its left edge) with `size`.
MaterialView* buildMaterial(const std::string& name, engine::GameObject* card, engine::Vec2 position,
                            engine::Vec2 size);
