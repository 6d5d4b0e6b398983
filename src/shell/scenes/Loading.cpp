#include "shell/scenes/Loading.h"

#include "settings/SceneSetting.h"

void Loading::Start() {
    StartCoroutine(loadRoutine());
}

engine::Routine Loading::loadRoutine() {
    engine::AsyncOperationPtr op = engine::scenes().loadSceneAsync(sceneNameToLoad, loadSceneMode, std::move(sceneArgument));
    // Checked in the frame the opening starts, too: an opening done at once never shows progress.
    while (!op->isDone) {
        if (progressBar) progressBar->setValue(op->progress);
        co_await engine::WaitFrame();
    }
    engine::scenes().unloadSceneAsync(SceneSetting::Loading);
}
