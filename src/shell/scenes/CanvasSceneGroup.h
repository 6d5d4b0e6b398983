#pragma once
// The user-interface root of a scene: its canvases by sorting layer, the camera that draws them, and
// the events raised when the group becomes the current one or stops being it. A group registers with
// CanvasManager when it is created and leaves when it is destroyed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Widgets.h"

using CanvasSceneEvent = engine::Event<>;

struct CanvasItem {
    std::string _layerName;
    std::int32_t _layerId = 0;  // sorting-layer id
    engine::Ref<engine::Canvas> _canvas;
};

class CanvasSceneGroup : public engine::Component {
  public:
    std::vector<CanvasItem> _listCanvas;
    // Whatever stands for the group's camera: it is enabled while the group is active. May be none.
    engine::Ref<engine::Component> _canvasCamera;
    CanvasSceneEvent OnActiveScene;
    CanvasSceneEvent OnDisableScene;

    void ActiveScene();
    void DisableScene();
    // The canvas of the first item with that id / exactly that name, or none.
    engine::Canvas* GetCanvasById(std::int32_t sortingLayerId) const;
    engine::Canvas* GetCanvasByName(const std::string& sortingLayerName) const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool _registered = false;
};
