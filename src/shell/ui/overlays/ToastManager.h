#pragma once
// Shows toasts one after another: a new toast hurries the previous one away.
#include <string>

#include "platform/engine/GameObject.h"
#include "shell/ui/overlays/ToastV2.h"

class ToastManager {
  public:
    static ToastManager& Instance();

    engine::Ref<ToastV2> _lastToast;  // empty once that toast has destroyed itself

    void ShowToast(const std::string& status);
};
