/*
 * Shows the verdict on one input: ShowReason writes the explanation, then RefreshStatus picks the
 * sprite and hides the explanation when the input is right. MessageText and Inspect read that
 * state back.
 */
#include "account/HintHandler.h"

#include "platform/JsonWriter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace paso::game {

void HintHandler::RefreshStatus(bool isCorrect) {
    if (status) {
        status->gameObject().SetActive(true);
        status->sprite = isCorrect ? correct : wrong;
    }
    if (message) message->SetActive(!isCorrect);
}

void HintHandler::ShowReason(bool isCorrect, const std::string& reason) {
    if (message) {
        if (auto* label = message->GetComponent<paso::Text>()) label->text = reason;
    }
    gameObject().SetActive(true);
    RefreshStatus(isCorrect);
}

std::string HintHandler::MessageText() const {
    const paso::Text* label = message ? message->GetComponent<paso::Text>() : nullptr;
    return label ? label->text : std::string();
}

std::string HintHandler::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("shown");
    w.Bool(status && status->gameObject().activeSelf());
    w.Key("correct");
    w.Bool(status && status->sprite == correct);
    w.Key("message");
    // Reports the words only while the explanation is active; a hidden one keeps its old text,
    // which MessageText still returns.
    w.String(message && message->activeSelf() ? MessageText() : std::string());
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
