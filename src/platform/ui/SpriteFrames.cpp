/*
 * Copies the chosen entry of frames into the object's SpriteRenderer and Image, whichever it has.
 * It is a copy, so later edits to frames show only after another SetFrame.
 */
#include "platform/ui/SpriteFrames.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"

namespace paso {

void SpriteFrames::Awake() { Show(); }

void SpriteFrames::SetFrame(int index) {
    if (index < 0 || index >= frameCount()) {
        Log::Error("frame " + std::to_string(index) + " out of range for " + gameObject().Path() + " (" +
                   std::to_string(frameCount()) + " frames)");
        return;
    }
    frame_ = index;
    Show();
}

void SpriteFrames::Show() {
    // Awake arrives here without a range check; while frames is empty, the sprite already set
    // stays.
    if (frame_ < 0 || frame_ >= frameCount()) return;
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->sprite = frames[frame_];
    if (auto* image = GetComponent<Image>()) image->sprite = frames[frame_];
}

std::string SpriteFrames::Inspect() const { return "{\"frame\":" + std::to_string(frame_) + "}"; }

}  // namespace paso
