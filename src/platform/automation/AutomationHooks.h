#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace paso {

class GameObject;

// What the automation port asks of the input and rendering layers; the app wires these in.
// Each returns an empty string on success or the reason it could not do it.
struct AutomationHooks {
    enum class PointerAction { Click, Press, Release };
    std::function<std::string(GameObject& target, PointerAction action)> pointer;
    // Two clicks at the same screen point, `gapFrames` frames apart, as a child's double tap.
    std::function<std::string(GameObject& target, int gapFrames)> doubleClick;
    // Seconds until a press on the object would count (a control that has just appeared ignores
    // presses for a moment); pointer commands wait that long before they press.
    std::function<float(GameObject& target)> secondsUntilReady;
    // Types into an input field; endEdit finishes the edit as pressing Enter would.
    std::function<std::string(GameObject& target, const std::string& text, bool endEdit)> type;
    // action is "press" (down then up over the next frame), "down" or "up".
    std::function<std::string(const std::string& key, const std::string& action)> key;
    std::function<std::string(const std::filesystem::path& file)> screenshot;
    // The object's rectangle in screen pixels of the renderer's output (x, y, width, height); false
    // when it is not on screen. Tools that move a real pointer aim with it.
    std::function<bool(GameObject& target, float (&box)[4])> screenRect;
    // The visible labels of the current frame as laid out (canvas units).
    struct TextCheck {
        struct Overflow {
            GameObject* object = nullptr;
            std::string text;
            float width = 0.0f, height = 0.0f;
            float neededWidth = 0.0f, neededHeight = 0.0f;
            float fontSize = 0.0f;
        };
        float textScale = 1.0f;
        int checked = 0;
        int grown = 0;
        std::vector<Overflow> overflowing;
        std::vector<std::pair<GameObject*, GameObject*>> overlapping;
        std::vector<GameObject*> offscreen;
    };
    std::function<TextCheck()> checkTexts;
    // Gives the window (or the headless frame) a new size, as dragging the window's border does.
    std::function<std::string(int width, int height)> resize;
};

}  // namespace paso
