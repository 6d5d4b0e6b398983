#pragma once
// A message box created asynchronously on an overlay canvas, optionally on a dimming layer; it
// registers under an id (a newer dialog with the same id replaces it) and can be dismissed by the back
// key or a tap outside. While active it is on the back-key stack, so a press never reaches what lies
// under it; one without its back handler just swallows the press.
#include <functional>
#include <string>

#include "platform/engine/Tween.h"
#include "platform/engine/Widgets.h"
#include "shell/scenes/GeneralFactory.h"

class DialogBase : public engine::Component {
  public:
    static constexpr const char* kLayerPrefab = "Prefabs/DialogLayer/DialogLayer";
    static constexpr const char* kOverlayLayer = "Overlay";
    static constexpr int kNotRegistered = -1;

    engine::Text* _title = nullptr;
    bool _isAutoDismiss = true;
    bool _isAutoDestroy = true;
    int _dialogId = kNotRegistered;
    bool _isEnableBackButtonHandler = false;
    // The dimming layer the dialog was created on (none without one).
    engine::Ref<engine::GameObject> _layer;

    template <class T>
    static void CreateDialog(const std::string& prefabName, std::function<void(T*)> callback,
                             bool isDialogLayer) {
        CreateDialog<T>(prefabName, kOverlayLayer, std::move(callback), isDialogLayer);
    }
    template <class T>
    static void CreateDialog(const std::string& prefabName, const std::string& LayerName,
                             std::function<void(T*)> callback, bool isDialogLayer) {
        createObject(prefabName, LayerName, isDialogLayer,
                     [callback = std::move(callback)](engine::GameObject* dialog) {
                         if (callback) callback(dialog ? dialog->getComponent<T>() : nullptr);
                     });
    }

    virtual void ShowAnimation();
    virtual void DismissAnimation();
    virtual void Dismiss();
    virtual void DismissOverlap();
    virtual void AutoManage(int dialogId);
    // What the back key does once it reaches the dialog: it dismisses it, unless a dialog answers it
    // as one of its buttons.
    virtual void OnBackKey() { Dismiss(); }

    void RegisterAutoDimissOutside();
    void UnRegisterAutoDimissOutside();
    void RegisterBackHandler() { _isEnableBackButtonHandler = true; }
    void UnRegisterBackHandler() { _isEnableBackButtonHandler = false; }
    void UpdateTitle(const std::string& title);
    void OnBackButtonPressed();
    void OnDismissDialog();

  protected:
    void OnEnable() override;
    void Update(float dt) override;
    void OnDisable() override;

  private:
    static void createObject(const std::string& prefabName, const std::string& layerName, bool isDialogLayer,
                             std::function<void(engine::GameObject*)> done);
    engine::Button* layerButton() const;
};
