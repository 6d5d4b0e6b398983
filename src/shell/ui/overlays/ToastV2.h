#pragma once
// A short text that rises and fades out by itself, created from the toast template on the overlay layer.
#include <string>

#include "platform/engine/Tween.h"
#include "platform/engine/Widgets.h"

class ToastV2 : public engine::Component {
  public:
    static constexpr const char* kPrefabPath = "Prefabs/Toast/ToastPanel";
    static constexpr float kStartHeight = -220;
    static constexpr float kRise = 100;

    engine::Text* _content = nullptr;
    engine::Sequence _animationSeq;

    // Null when the current scene has no canvas to put it on.
    static ToastV2* Show(const std::string& content);
    void UpdateContent(const std::string& content);
    void ShowAnimation();
    // The rest of the rise and fade runs five times as fast.
    void FastAnimation();

  protected:
    void Awake() override;
};
