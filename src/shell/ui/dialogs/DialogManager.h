#pragma once
// The registry of managed dialogs by id.
#include <map>

#include "platform/engine/GameObject.h"
#include "shell/core/DefaultInstance.h"

class DialogBase;

class DialogManager : public DefaultInstance<DialogManager> {
  public:
    std::map<int, engine::Ref<DialogBase>> _mapData;

    // A live dialog already registered under id is dismissed (it removes its own entry) and replaced.
    void Add(int id, DialogBase* dialog);
    // True only when an entry was removed and the registry is empty afterwards.
    bool Remove(int id);
};
