#pragma once
// One piece or one mark of the board view: it knows the square it stands on and its role, and moves
// itself there inside its parent rectangle (the view's pieces layer or hint layer).
#include "platform/engine/Tween.h"
#include "platform/engine/Widgets.h"

class Piece : public engine::Component {
  public:
    static constexpr float kSlideSeconds = 0.5f;
    // Where a parked piece waits, far outside any layer.
    static constexpr float kParked = 9999;

    engine::GameObject* parent = nullptr;  // the rectangle the piece is positioned in
    engine::Image* image = nullptr;        // shows the sprite
    int role = 0;                          // piece code; unused for marks
    int currentIndex = -1;                 // -1 while parked

    bool isOnBoard() const { return currentIndex >= 0; }
    void setRole(int role);
    // The square and the new role apply at once; only the position moves over time. Returns the slide
    // when animating, else an empty tween.
    engine::Tween moveTo(int to, int promoteToRole, bool animating);
    engine::Tween localMoveTo(engine::Vec2 position, bool animating);
    void moveOffScreen();
    void setSelectedAnim();

  protected:
    void Awake() override;
    // Keeps the piece upright when the board under it is turned.
    void Update(float deltaTime) override;

  private:
    engine::Tween _selectAnim;
};
