#pragma once
// The component of the scene "Loading": when the scene starts it opens sceneNameToLoad asynchronously
// and shows the progress on its bar until the opening completes, then unloads "Loading". The statics
// are set by whoever opens the loading scene and keep the last target; what the opened scene is to be
// given comes with the loading scene's own load request.
#include <any>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

class Loading : public engine::Component {
  public:
    inline static std::string sceneNameToLoad;
    inline static engine::LoadSceneMode loadSceneMode = engine::LoadSceneMode::Single;

    engine::Ref<engine::Slider> progressBar;
    // Handed to the scene it opens (that scene's own arguments; empty for none).
    std::any sceneArgument;

  protected:
    void Start() override;

  private:
    engine::Routine loadRoutine();
};
