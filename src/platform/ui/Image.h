#pragma once

#include <string>

#include "platform/Vector2.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace paso {

// A picture stretched over its rectangle, or a plain coloured rectangle without a sprite.
// A filled image shows only the part given by its fill amount.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left, Right; vertical: Bottom, Top; radial: where the sweep starts.
    enum class FillOrigin { Left, Right, Bottom, Top };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    // Keeps the sprite's proportions inside the rectangle.
    bool preserveAspect = false;
    // How many times a simple image's picture repeats across its rectangle, from the bottom-left
    // corner: (2, 1) shows it twice side by side. (1, 1) draws it once.
    Vector2 textureScale{1.0f, 1.0f};

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // Sizes the rectangle to the sprite's natural pixels.
    void SetNativeSize();

    std::string Inspect() const override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace paso
