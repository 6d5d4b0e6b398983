#pragma once
// A widget cut to the shape of a mask texture. The drawing side is not ours to do here: the components
// keep the material record a mask shader would read (the mask texture and the sprite's rectangle within
// its texture), refreshed every frame.
#include <array>
#include <string>

#include "platform/engine/Widgets.h"

struct UIMaskMaterial {
    std::string shader;
    engine::SpritePtr _Mask;
    std::array<float, 4> _MaskUv{0, 0, 1, 1};
};

class UICustomSpriteMask : public engine::Component {
  public:
    // The sprite's rectangle within its texture as fractions: left, bottom, right, top.
    std::array<float, 4> _maskUvVector{0, 0, 1, 1};
    UIMaskMaterial* material() { return _hasMaterial ? &_material : nullptr; }

  protected:
    void Update(float deltaTime) override;
    void setMaterial(UIMaskMaterial m) {
        _material = std::move(m);
        _hasMaterial = true;
    }

  private:
    UIMaskMaterial _material;
    bool _hasMaterial = false;
};

class UICustomMask : public UICustomSpriteMask {
  public:
    static constexpr const char* kShader = "UI/CustomMask";
    engine::SpritePtr _mask;

  protected:
    void Start() override;
};
