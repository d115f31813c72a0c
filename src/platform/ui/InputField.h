#pragma once

#include <string>

#include "platform/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace paso {

// A one-line text input. A press gives it focus and selects all its text, so typing replaces it;
// Return or a press elsewhere ends the edit and runs the end-of-edit event with the text. Editing
// works on code points, so "ñ" or "á" is erased whole. In password mode the label shows one
// asterisk per character. The label shows only what fits in its rectangle: while editing, a text
// wider than that scrolls sideways so the caret stays in view; otherwise it shows its beginning.
class InputField : public Selectable, public PointerClickHandler, public SelectHandler {
public:
    enum class ContentType { Standard, Password };

    // Shows the text (or the asterisks); rich text is switched off on it.
    Ref<Text> textComponent;
    // Shown while the text is empty.
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    // 0: no limit; counted in characters (code points).
    int characterLimit = 0;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    // Return pressed in the field: after the end of the edit, for a one-field form that sends on Return.
    UiEvent<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit) and runs the change event when it differs.
    void SetText(std::string text);

    bool isFocused() const { return focused_; }
    // Focus from code: the same as a press on it.
    void ActivateInputField();
    // Ends the edit (running the end-of-edit event) and drops the focus.
    void DeactivateInputField();

    // Caret and selection anchor in code points; equal when nothing is selected.
    int caretPosition() const { return caret_; }
    int selectionAnchor() const { return anchor_; }
    // What the label shows: the text, or asterisks in password mode.
    std::string DisplayText() const;
    // How far the label's text is moved left to keep the caret in view, in canvas units.
    float scrollOffset() const { return scroll_; }

    void OnPointerClick(const PointerEventData& event) override;
    void OnSelect() override;
    void OnDeselect() override;

    std::string Inspect() const override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Focus();
    void EndEdit();
    void Insert(const std::string& utf8);
    void EraseSelection();
    void Refresh();
    void UpdateScroll();

    std::string text_;
    bool focused_ = false;
    int caret_ = 0;
    int anchor_ = 0;
    float scroll_ = 0.0f;
};

}  // namespace paso
