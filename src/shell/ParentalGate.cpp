/*
 * Asks an addition and loads the parent's area once it is answered correctly. Awake connects the
 * buttons and the Return key, OnEnable draws a sum and clears the last warning, and Check either
 * loads the scene or draws the next sum. The operands in first_ and second_ are shared: NewSum
 * shows them and Expected adds them up, so question and solution change together.
 */
#include "shell/ParentalGate.h"

#include <charconv>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "shell/ScenesController.h"

namespace paso::game {

void ParentalGate::Awake() {
    const paso::Ref<ParentalGate> self(this);
    if (enterButton) {
        // Cleared before adding, so one click runs Check once whatever was attached before.
        enterButton->onClick.RemoveAllListeners();
        enterButton->onClick.AddListener([self] {
            if (self) self->Check();
        });
    }
    if (answer) {
        // A grown-up types the sum and presses Return, as in any one-line form.
        answer->onSubmit.RemoveAllListeners();
        answer->onSubmit.AddListener([self](const std::string&) {
            if (self) self->Check();
        });
    }
    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener([self] {
            if (self) self->Close();
        });
    }
}

void ParentalGate::OnEnable() {
    NewSum();
    if (warning) warning->text = "";
}

void ParentalGate::NewSum() {
    // Sums that carry (17 + 26) are beyond most six-to-ten-year-olds at a glance, not beyond a parent.
    std::uniform_int_distribution<int> ones(1, 9);
    std::uniform_int_distribution<int> tens(1, 4);
    // Draws again until the ones digits carry: 12 + 34 is dropped (2 + 4 = 6), 17 + 26 is kept (7
    // + 6 = 13). Operands run from 11 to 49, so the sum lies between 30 and 98.
    do {
        first_ = tens(random_) * 10 + ones(random_);
        second_ = tens(random_) * 10 + ones(random_);
    } while (first_ % 10 + second_ % 10 < 10);
    if (question)
        question->text = "¿Cuánto es " + std::to_string(first_) + " + " + std::to_string(second_) + "?";
    if (answer) answer->SetText("");
}

void ParentalGate::Check() {
    const std::string typed = answer ? answer->text() : std::string();
    int value = -1;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
    // The whole text has to be the number: for 17 + 26 "43" passes, while "43a", " 43" and an
    // empty field fail. A failed parse leaves no way through, since -1 is never a sum.
    if (error == std::errc() && end == typed.data() + typed.size() && value == Expected()) {
        if (auto* scenes = engine().FindObjectOfType<ScenesController>()) scenes->Load(kParentsScreen);
        return;
    }
    if (warning) warning->text = "Esa no es la respuesta. Prueba con esta otra.";
    NewSum();
}

void ParentalGate::Close() { gameObject().SetActive(false); }

std::string ParentalGate::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("question");
    w.String(question ? question->text : "");
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
