/*
 * Edits one line of UTF-8 text with caret_ and anchor_ counted in code points, converting to byte
 * offsets only where the string is cut. Focus arrives by click, selection or code and ends in
 * EndEdit. While focused, Update reads the frame's keys and text from Input, and edits pass
 * through SetText, which bounds the caret, redraws through Refresh and reports the change. Refresh
 * and UpdateScroll then push the result to the label.
 */
#include "platform/ui/InputField.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Utf8.h"

namespace paso {

void InputField::Start() { Refresh(); }

// A field switched off in mid-edit still closes its edit, so onEndEdit listeners get the text.
void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_) EndEdit();
}

void InputField::SetText(std::string text) {
    // Cuts at a code point's boundary: with a limit of 3, "año!" is cut at byte 4, because ñ takes
    // two bytes, and leaves "año".
    if (characterLimit > 0 && Utf8::Length(text) > static_cast<std::size_t>(characterLimit)) {
        text.resize(Utf8::ByteOffset(text, characterLimit));
    }
    const int length = static_cast<int>(Utf8::Length(text));
    // The caret and anchor are bounded by the new length before the comparison, so they are valid
    // on both paths below.
    caret_ = std::min(caret_, length);
    anchor_ = std::min(anchor_, length);
    if (text == text_) {
        Refresh();
        return;
    }
    text_ = std::move(text);
    Refresh();
    // Runs last, so a listener finds the text, caret and label already up to date.
    onValueChanged.Invoke(text_);
}

std::string InputField::DisplayText() const {
    if (contentType == ContentType::Password) return std::string(Utf8::Length(text_), '*');
    return text_;
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (IsInteractable() && !focused_) ActivateInputField();
}

// Selecting the object can lead to OnSelect, which focuses the field; the check of focused_
// afterwards keeps Focus from running twice.
void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (EventSystem* events = engine().FindObjectOfType<EventSystem>()) {
        events->SetSelectedGameObject(&gameObject());
    }
    // Without an event system (or when it already had this field selected) focus directly.
    if (!focused_) Focus();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    EventSystem* events = engine().FindObjectOfType<EventSystem>();
    if (events && events->selectedGameObject() == &gameObject()) {
        events->SetSelectedGameObject(nullptr);
    }
    // Clearing the selection can already have ended the edit through OnDeselect, so this test
    // keeps onEndEdit from running a second time.
    if (focused_) EndEdit();
}

void InputField::OnSelect() {
    if (IsInteractable() && !focused_) Focus();
}

void InputField::OnDeselect() {
    if (focused_) EndEdit();
}

void InputField::Focus() {
    focused_ = true;
    // The anchor at the start and the caret at the end select the whole text, so the first typed
    // character replaces it.
    anchor_ = 0;
    caret_ = static_cast<int>(Utf8::Length(text_));
    Refresh();
}

// The field is unfocused and its selection dropped before the event runs, so a listener sees a
// finished edit.
void InputField::EndEdit() {
    focused_ = false;
    anchor_ = caret_;
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::EraseSelection() {
    if (anchor_ == caret_) return;
    // The anchor may lie on either side of the caret. In "año" with anchor 2 and caret 1, the
    // range is bytes 1 to 3, which removes both bytes of ñ.
    const int from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    std::string t = text_;
    const std::size_t a = Utf8::ByteOffset(t, from), b = Utf8::ByteOffset(t, to);
    t.erase(a, b - a);
    caret_ = anchor_ = from;
    SetText(std::move(t));
}

// The selection goes first, so the room it frees counts towards the limit: with a limit of 5, a
// full field with two characters selected takes two new ones.
void InputField::Insert(const std::string& utf8) {
    EraseSelection();
    std::string piece;
    const Renderer* renderer = engine().GetSystem<Renderer>();
    const Text* label = textComponent.Get();
    // Control characters never enter a one-line field, nor characters its font has no picture for
    // (an emoji would show as an empty box here and wherever the text goes).
    for (char32_t cp : Utf8::Decode(utf8)) {
        if (cp < 0x20 || cp == 0x7F) continue;
        if (renderer && label && !renderer->CanDraw(label->font, cp)) continue;
        Utf8::Append(piece, cp);
    }
    if (piece.empty()) return;
    if (characterLimit > 0) {
        const int room = characterLimit - static_cast<int>(Utf8::Length(text_));
        if (room <= 0) return;
        if (static_cast<int>(Utf8::Length(piece)) > room) piece.resize(Utf8::ByteOffset(piece, room));
    }
    std::string t = text_;
    t.insert(Utf8::ByteOffset(t, caret_), piece);
    // Moved before SetText, which bounds the caret by the new text's length and so keeps it just
    // after the inserted piece.
    caret_ += static_cast<int>(Utf8::Length(piece));
    anchor_ = caret_;
    SetText(std::move(t));
}

void InputField::Update() {
    if (!focused_) return;
    const Input* input = engine().GetSystem<Input>();
    if (!input) return;
    // A field that stops being interactable while focused ends its edit here, before reading any
    // key.
    if (!IsInteractable()) {
        EndEdit();
        return;
    }
    for (Key key : input->keyPresses()) {
        const bool selecting = input->GetKey(Key::LeftShift) || input->GetKey(Key::RightShift);
        switch (key) {
            case Key::Backspace:
                if (anchor_ != caret_) {
                    EraseSelection();
                } else if (caret_ > 0) {
                    // With nothing selected, the character before the caret is made the selection,
                    // so EraseSelection does the work for both cases.
                    anchor_ = caret_ - 1;
                    EraseSelection();
                }
                break;
            case Key::Delete:
                if (anchor_ != caret_) {
                    EraseSelection();
                } else if (caret_ < static_cast<int>(Utf8::Length(text_))) {
                    anchor_ = caret_ + 1;
                    EraseSelection();
                }
                break;
            case Key::Left:
                // With characters 2 to 5 selected, Left without Shift drops the selection and
                // lands on 2; with Shift the caret moves one step and the anchor stays.
                caret_ =
                    std::max(0, anchor_ != caret_ && !selecting ? std::min(anchor_, caret_) : caret_ - 1);
                if (!selecting) anchor_ = caret_;
                break;
            case Key::Right:
                // Mirrors Left: a selection without Shift collapses to its right end, and the
                // caret stops at the text's length.
                caret_ = std::min(static_cast<int>(Utf8::Length(text_)),
                                  anchor_ != caret_ && !selecting ? std::max(anchor_, caret_) : caret_ + 1);
                if (!selecting) anchor_ = caret_;
                break;
            case Key::Home:
                caret_ = 0;
                if (!selecting) anchor_ = caret_;
                break;
            case Key::End:
                caret_ = static_cast<int>(Utf8::Length(text_));
                if (!selecting) anchor_ = caret_;
                break;
            case Key::Return: {
                DeactivateInputField();
                // A copy, so a listener that changes the field, for instance to empty it, does not
                // alter the text being sent.
                const std::string sent = text_;
                onSubmit.Invoke(sent);
                return;
            }
            default:
                break;
        }
    }
    // Typed text goes in after all of the frame's keys have acted.
    if (!input->textInput().empty()) Insert(input->textInput());
    // Caret moves alone do not go through Refresh, so the scroll is brought up to date here.
    UpdateScroll();
}

void InputField::Refresh() {
    if (Text* label = textComponent.Get()) {
        label->richText = false;
        label->text = DisplayText();
    }
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text_.empty() && !focused_);
    UpdateScroll();
}

void InputField::UpdateScroll() {
    Text* label = textComponent.Get();
    if (!label) return;
    label->clipToRect = true;
    const Renderer* renderer = engine().GetSystem<Renderer>();
    const RectTransform* box = label->GetComponent<RectTransform>();
    const std::string shown = DisplayText();
    const float width = box ? box->rect().width : 0.0f;
    // Measured at the size the glyphs are drawn: hinting makes small text relatively wider.
    float scale = 1.0f;
    // The walk goes on to the root and each canvas overwrites the last, so the outermost one sets
    // the scale.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>())
            scale = canvas->ScaleFactor(Renderer::ScreenSize(engine()));
    }
    // Large text draws the label bigger than its own size.
    const float fontSize = renderer ? renderer->ShownFontSize(*label) : label->fontSize;
    // Uses renderer unchecked: without one, or with a scale of zero, full stays 0 and the test
    // below takes the branch that does not measure.
    const auto measure = [&](const std::string& s) {
        return renderer->MeasureText(label->font, fontSize * scale, s) / scale;
    };
    const float full = renderer && scale > 0.0f ? measure(shown) : 0.0f;
    // Room kept right of the caret, so that it is not cut off at the edge.
    const float margin = fontSize * 0.25f;
    if (!focused_ || width <= margin || full + margin <= width) {
        scroll_ = 0.0f;
    } else {
        // Password mode shows one asterisk per code point, so caret_ is a valid position in either
        // kind of shown text.
        const std::string before = shown.substr(0, Utf8::ByteOffset(shown, caret_));
        const float caretX = measure(before);
        // Moves only as far as the caret needs. With width 100, margin 5 and the caret at 150, a
        // scroll of 0 becomes 55; for a full width of 180 the clamp then allows up to 85, so no
        // gap opens at the end.
        if (caretX - scroll_ > width - margin) scroll_ = caretX - (width - margin);
        if (caretX - scroll_ < 0.0f) scroll_ = caretX;
        scroll_ = std::clamp(scroll_, 0.0f, full + margin - width);
    }
    label->scrollX = scroll_;
}

std::string InputField::Inspect() const {
    std::string shown;
    // Quotes and backslashes are escaped to keep the JSON string whole; password text appears as
    // asterisks here too.
    for (char c : DisplayText()) shown += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    return std::string("{\"text\":\"") + shown + "\",\"focused\":" + (focused_ ? "true" : "false") +
           ",\"caret\":" + std::to_string(caret_) + ",\"scroll\":" + std::to_string(scroll_) +
           ",\"interactable\":" + (interactable() ? "true" : "false") + "}";
}

}  // namespace paso
