#include "shell/ui/overlays/ToastManager.h"

ToastManager& ToastManager::Instance() {
    static ToastManager instance;
    return instance;
}

void ToastManager::ShowToast(const std::string& status) {
    if (ToastV2* previous = _lastToast.get()) previous->FastAnimation();
    _lastToast = ToastV2::Show(status);
}
