#pragma once

#include <string>

#include "platform/Vector2.h"
#include "platform/ui/Sprite.h"

namespace paso {

class Button;
class Engine;
class GameObject;
class Image;
class InputField;
class Slider;
class Text;
class Transform;

// Builds the usual user-interface pieces in code, the way screens are put together: a canvas,
// the event object, rectangles, labels, images and controls with their parts. Positions are
// anchored positions in canvas units (1920×1080 reference pixels, y up).
class UiBuilder {
public:
    static GameObject& CreateCanvas(Engine& engine, std::string name = "Canvas", int sortingOrder = 0);
    static GameObject& CreateEventSystem(Engine& engine);
    static GameObject& CreateRect(Transform& parent, std::string name, Vector2 size, Vector2 position = {},
                                  Vector2 anchor = {0.5f, 0.5f});
    // A rectangle that fills its parent.
    static GameObject& CreateStretched(Transform& parent, std::string name);
    static Text& CreateLabel(Transform& parent, std::string name, std::string text, float fontSize,
                             Vector2 size, Vector2 position = {});
    static Image& CreateImage(Transform& parent, std::string name, Sprite sprite, Vector2 size,
                              Vector2 position = {});
    // A rounded button with a centred label child named "Text".
    static Button& CreateButton(Transform& parent, std::string name, std::string label, Vector2 size,
                                Vector2 position = {});
    // Background, "Fill Area/Fill" and "Handle Slide Area/Handle".
    static Slider& CreateSlider(Transform& parent, std::string name, Vector2 size, Vector2 position = {});
    // Background with the children "Text" and "Placeholder".
    static InputField& CreateInputField(Transform& parent, std::string name, std::string placeholder,
                                        Vector2 size, Vector2 position = {});

    static constexpr const char* kPanelSprite = "art/ui/rounded-panel.svg";
};

}  // namespace paso
