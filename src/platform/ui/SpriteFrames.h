#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ui/Sprite.h"

namespace paso {

// One part of a multi-part sprite character (hair, head, torso…): a list of frames of which one is
// shown through the object's SpriteRenderer or Image. Looks pick a frame (gender + 2 × id).
class SpriteFrames : public Component {
public:
    std::vector<Sprite> frames;

    int frame() const { return frame_; }
    // Out-of-range frames are logged and ignored, so a bad look id keeps the current picture.
    void SetFrame(int index);
    int frameCount() const { return static_cast<int>(frames.size()); }

    std::string Inspect() const override;

protected:
    void Awake() override;

private:
    void Show();
    int frame_ = 0;
};

}  // namespace paso
