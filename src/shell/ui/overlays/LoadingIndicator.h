#pragma once
// A blocking overlay with an optional spinning icon and an optional time-out. One lives for the run
// (created from its template on first use); each Show moves it above everything on the current scene.
#include <functional>

#include "platform/engine/Resources.h"
#include "platform/engine/Widgets.h"

class LoadingIndicator : public engine::Component {
  public:
    static constexpr const char* kPrefabPath = "Prefabs/LoadingIndicator/LoadingIndicator";
    static constexpr float kIconDelay = 3;
    static constexpr float kNoTimeOut = -1;

    static engine::Ref<LoadingIndicator> instance;
    // The indicator, created from its template when there is none (null without a canvas to hold it).
    static LoadingIndicator* Instance();

    engine::Template _preffab_IconLoading;
    engine::Ref<engine::GameObject> _iconLoading;
    bool _isShowIndicator = false;

    // The icon shows at once unless timeOut is -1, which also means no time-out.
    static void Show(float timeOut, std::function<void()> timeOutCallback = {});
    // The icon shows only after a few seconds.
    static void ShowNoIndicator(float timeOut, std::function<void()> timeOutCallback = {});
    static void Dismiss();

    void ShowLoading(float timeOut, std::function<void()> timeOutCallback);
    void DismissLoading();
    void ShowEffect_FadeBackground();

  protected:
    void Awake() override;

  private:
    engine::Routine delayedIcon();
    engine::Routine timeOutRoutine(float timeOut, std::function<void()> callback);
    void setIconVisible(bool visible);
};
