#include "shell/ui/widgets/UICustomMask.h"

void UICustomSpriteMask::Update(float) {
    auto* image = gameObject()->getComponent<engine::Image>();
    if (!image || !image->sprite || image->sprite->width <= 0 || image->sprite->height <= 0) return;
    // A sprite here is a whole texture of its own: its rectangle spans the texture.
    const float w = float(image->sprite->width), h = float(image->sprite->height);
    const float left = 0, bottom = 0, right = w, top = h;
    _maskUvVector = {left / w, bottom / h, right / w, top / h};
    if (UIMaskMaterial* m = material()) m->_MaskUv = _maskUvVector;
}

void UICustomMask::Start() {
    if (!gameObject()->getComponent<engine::Graphic>()) return;
    UIMaskMaterial m;
    m.shader = kShader;
    m._Mask = _mask;
    setMaterial(std::move(m));
}
