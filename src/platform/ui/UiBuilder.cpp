/*
 * Assembles ready-made interface objects out of game objects and components, and returns a
 * reference to the new object or its main component for further changes. Everything below a canvas
 * starts from one of two shapes: CreateRect gives a fixed size at one anchor point, and
 * CreateStretched follows the parent's rectangle. Controls add child objects to these and then
 * wire them into the component that drives them.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace paso {

GameObject& UiBuilder::CreateCanvas(Engine& engine, std::string name, int sortingOrder) {
    GameObject& o = engine.CreateObject(std::move(name));
    o.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
}

GameObject& UiBuilder::CreateEventSystem(Engine& engine) {
    GameObject& o = engine.CreateObject("EventSystem");
    o.AddComponent<EventSystem>();
    return o;
}

GameObject& UiBuilder::CreateRect(Transform& parent, std::string name, Vector2 size, Vector2 position,
                                  Vector2 anchor) {
    // The engine is reached through the parent, so the new object always joins the same one.
    GameObject& o = parent.gameObject().engine().CreateObject(std::move(name), &parent);
    auto& rt = o.AddComponent<RectTransform>();
    // With both anchors on one point, the size delta is the object's full size and does not depend
    // on the parent's.
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return o;
}

GameObject& UiBuilder::CreateStretched(Transform& parent, std::string name) {
    GameObject& o = parent.gameObject().engine().CreateObject(std::move(name), &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    // With the anchors on opposite corners, the size delta is a difference from the parent's size,
    // so zero fills it exactly.
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
    return o;
}

Text& UiBuilder::CreateLabel(Transform& parent, std::string name, std::string text, float fontSize,
                             Vector2 size, Vector2 position) {
    GameObject& o = CreateRect(parent, std::move(name), size, position);
    auto& label = o.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.alignment = TextAnchor::MiddleCenter;
    // Labels do not catch the pointer unless a screen asks them to.
    label.raycastTarget = false;
    return label;
}

Image& UiBuilder::CreateImage(Transform& parent, std::string name, Sprite sprite, Vector2 size,
                              Vector2 position) {
    GameObject& o = CreateRect(parent, std::move(name), size, position);
    auto& image = o.AddComponent<Image>();
    image.sprite = std::move(sprite);
    return image;
}

Button& UiBuilder::CreateButton(Transform& parent, std::string name, std::string label, Vector2 size,
                                Vector2 position) {
    Image& background = CreateImage(parent, std::move(name), Sprite{kPanelSprite}, size, position);
    auto& button = background.gameObject().AddComponent<Button>();
    GameObject& text = CreateStretched(background.transform(), "Text");
    auto& caption = text.AddComponent<Text>();
    caption.text = std::move(label);
    // Follows the button's height: a button 50 high gets a caption of 20.
    caption.fontSize = size.y * 0.4f;
    caption.alignment = TextAnchor::MiddleCenter;
    caption.color = Color::FromBytes(50, 50, 50);
    // Keeps the caption from catching the pointer in front of the background, whose object carries
    // the Button.
    caption.raycastTarget = false;
    return button;
}

Slider& UiBuilder::CreateSlider(Transform& parent, std::string name, Vector2 size, Vector2 position) {
    GameObject& root = CreateRect(parent, std::move(name), size, position);
    auto& slider = root.AddComponent<Slider>();
    Image& back = CreateStretched(root.transform(), "Background").AddComponent<Image>();
    back.color = Color::FromBytes(60, 60, 80);
    GameObject& fillArea = CreateStretched(root.transform(), "Fill Area");
    GameObject& fill = CreateStretched(fillArea.transform(), "Fill");
    fill.AddComponent<Image>().color = Color::FromBytes(76, 217, 100);
    GameObject& handleArea = CreateStretched(root.transform(), "Handle Slide Area");
    // The handle is as wide as the slider is high. Its height of 0 is a difference, not a size:
    // Slider spreads the handle's anchors from bottom to top, which gives it the full height.
    GameObject& handle = CreateRect(handleArea.transform(), "Handle", {size.y, 0});
    handle.AddComponent<Image>().color = Color::White();
    // Slider skips a rectangle that is not set, so without these two the value would change but
    // nothing would move.
    slider.fillRect = fill.GetComponent<RectTransform>();
    slider.handleRect = handle.GetComponent<RectTransform>();
    // Set explicitly because the root has no graphic of its own to tint; the state colours show on
    // the handle.
    slider.targetGraphic = handle.GetComponent<Image>();
    return slider;
}

InputField& UiBuilder::CreateInputField(Transform& parent, std::string name, std::string placeholder,
                                        Vector2 size, Vector2 position) {
    Image& background = CreateImage(parent, std::move(name), Sprite{kPanelSprite}, size, position);
    auto& field = background.gameObject().AddComponent<InputField>();
    const auto inset = [&](GameObject& o) {
        auto* rt = o.GetComponent<RectTransform>();
        // On a stretched object a negative delta shrinks it: a field 50 high makes the text area
        // 30 units narrower than the background, while the height stays the same.
        rt->SetSizeDelta({-size.y * 0.6f, 0});
    };
    GameObject& textObject = CreateStretched(background.transform(), "Text");
    inset(textObject);
    auto& text = textObject.AddComponent<Text>();
    text.fontSize = size.y * 0.45f;
    text.alignment = TextAnchor::MiddleLeft;
    text.color = Color::FromBytes(40, 40, 40);
    // Keeps the typed text on one line, however long it gets.
    text.wrap = false;
    text.raycastTarget = false;
    GameObject& hintObject = CreateStretched(background.transform(), "Placeholder");
    inset(hintObject);
    auto& hint = hintObject.AddComponent<Text>();
    hint.text = std::move(placeholder);
    // Size, alignment and inset match the typed text, so that it begins where the hint stood.
    // Change them in both places.
    hint.fontSize = size.y * 0.45f;
    hint.alignment = TextAnchor::MiddleLeft;
    hint.color = Color::FromBytes(150, 150, 150);
    hint.wrap = false;
    hint.raycastTarget = false;
    // The field keeps references to both labels, which are children of its own object; they must
    // exist before this point.
    field.textComponent = &text;
    field.placeholder = &hint;
    return field;
}

}  // namespace paso
