/*
 * Creates dialogs, animates them and keeps the registry that allows one dialog per id. Creation
 * loads the dimming layer first and then the dialog, which is moved onto it and handed to the
 * caller. Dismissal starts the closing animation and drops the registry entry at once; the objects
 * are released only when the shrink ends, in OnDismissDialog.
 */
#include "shell/ui/dialogs/DialogBase.h"

#include "platform/engine/Engine.h"
#include "shell/scenes/BackKeyStack.h"
#include "shell/ui/dialogs/DialogManager.h"

void DialogManager::Add(int id, DialogBase* dialog) {
    auto it = _mapData.find(id);
    if (it != _mapData.end())
        if (DialogBase* old = it->second.get(); old && old != dialog) old->DismissOverlap();
    // DismissOverlap has already erased the old entry through Remove, so the iterator may be
    // invalid here. Erasing by key works whether or not the entry is still there.
    _mapData.erase(id);
    _mapData[id] = dialog;
}

bool DialogManager::Remove(int id) {
    const bool removed = _mapData.erase(id) > 0;
    // With dialogs 1 and 2 registered, Remove(1) gives false and Remove(2) then gives true; a
    // repeated Remove(2) gives false because nothing was erased.
    return removed && _mapData.empty();
}

void DialogBase::createObject(const std::string& prefabName, const std::string& layerName, bool isDialogLayer,
                              std::function<void(engine::GameObject*)> done) {
    if (!isDialogLayer) {
        GeneralFactory::CreatePrefabAsync(prefabName, std::move(done), layerName);
        return;
    }
    GeneralFactory::CreatePrefabAsync(
        kLayerPrefab,
        [prefabName, layerName, done = std::move(done)](engine::GameObject* layer) {
            if (!layer) return;
            // The dialog loads later, and the layer may be gone by then. In that case the dialog
            // is still passed on, but without a layer of its own.
            engine::Ref<engine::GameObject> layerRef(layer);
            GeneralFactory::CreatePrefabAsync(
                prefabName,
                [layerRef, done](engine::GameObject* dialog) {
                    engine::GameObject* layerObject = layerRef.get();
                    if (dialog && layerObject) {
                        dialog->setParent(layerObject, true);
                        if (auto* base = dialog->getComponent<DialogBase>()) base->_layer = layerObject;
                    }
                    if (done) done(dialog);
                },
                layerName);
        },
        layerName);
}

void DialogBase::OnEnable() {
    BackKeyStack::Push(this);
}

void DialogBase::OnDisable() {
    BackKeyStack::Remove(this);
}

void DialogBase::Update(float) {
    // Claim must stay the first operand: it has to run even when the handler is off, or the press
    // would not be taken from what lies below.
    if (BackKeyStack::Claim(this) && _isEnableBackButtonHandler) OnBackKey();
}

void DialogBase::OnBackButtonPressed() {
    if (engine::input().backKeyDown()) Dismiss();
}

void DialogBase::UpdateTitle(const std::string& title) {
    if (_title) _title->text = title;
}

engine::Button* DialogBase::layerButton() const {
    // The tap area belongs to the parent, so registering an outside tap works only once the dialog
    // sits on a parent that has a Button.
    engine::GameObject* parent = gameObject()->parent();
    return parent ? parent->getComponent<engine::Button>() : nullptr;
}

void DialogBase::RegisterAutoDimissOutside() {
    if (engine::Button* b = layerButton()) {
        engine::Ref<DialogBase> self(this);
        b->onClick.addListener([self] {
            if (DialogBase* d = self.get()) d->Dismiss();
        });
    }
}

void DialogBase::UnRegisterAutoDimissOutside() {
    // Clears every listener on the layer's button, including those added by other code.
    if (engine::Button* b = layerButton()) b->onClick.removeAllListeners();
}

void DialogBase::ShowAnimation() {
    engine::GameObject* go = gameObject();
    auto* group = go->getOrAddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    engine::tweenFade(group, 1, 0.35f);
    go->transform.localScale = {0, 0};
    engine::tweenScale(go, 1, 0.5f).setEase(engine::Ease::OutBack);
    // Showing turns the back key on, so a caller that wants it off must call UnRegisterBackHandler
    // after this.
    RegisterBackHandler();
}

void DialogBase::DismissAnimation() {
    engine::GameObject* go = gameObject();
    // A dismissal can arrive while the dialog is still opening; the opening tweens must not pull
    // against the closing ones.
    engine::killTweens(go);
    auto* group = go->getOrAddComponent<engine::CanvasGroup>();
    group->alpha = 1;
    engine::tweenFade(group, 0, 0.15f);
    if (engine::GameObject* parent = go->parent())
        if (auto* dim = parent->getComponent<engine::Image>()) dim->color.a = 0;
    engine::Ref<DialogBase> self(this);
    // The shrink outlasts the 0.15 second fade, so the dialog is already invisible when its object
    // is switched off.
    engine::tweenScale(go, 0, 0.3f).onComplete([self] {
        if (DialogBase* d = self.get()) d->OnDismissDialog();
    });
}

void DialogBase::OnDismissDialog() {
    gameObject()->SetActive(false);
    if (!_isAutoDestroy) return;
    // Only a layer of our own goes with the dialog: without one the parent is the shared overlay canvas.
    if (engine::GameObject* layer = _layer.get()) engine::GameObject::Destroy(layer);
    engine::GameObject::Destroy(gameObject());
}

void DialogBase::Dismiss() {
    DismissAnimation();
    // The back handler goes off only when this was the last registered dialog.
    if (DialogManager::Default()->Remove(_dialogId)) _isEnableBackButtonHandler = false;
}

void DialogBase::DismissOverlap() {
    DismissAnimation();
    DialogManager::Default()->Remove(_dialogId);
}

void DialogBase::AutoManage(int dialogId) {
    // Gives up the old id first, so that a dialog is never listed under two ids.
    if (_dialogId != kNotRegistered) DialogManager::Default()->Remove(_dialogId);
    _dialogId = dialogId;
    DialogManager::Default()->Add(dialogId, this);
}
