#pragma once

#include <random>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Button;
class InputField;
class Text;
}  // namespace paso

namespace paso::game {

// The grown-up check in front of the parent's area: a sum of two two-digit numbers, new every time
// the check opens and after every wrong answer, never a fixed code a child could learn.
class ParentalGate : public paso::Component {
public:
    static constexpr const char* kParentsScreen = "ParentsScreen";

    paso::Ref<paso::Text> question;
    paso::Ref<paso::InputField> answer;
    paso::Ref<paso::Text> warning;
    paso::Ref<paso::Button> enterButton;
    paso::Ref<paso::Button> closeButton;

    // Checks the typed answer: right opens the parent's area, wrong asks a new sum.
    void Check();
    void Close();
    int Expected() const { return first_ + second_; }

    std::string Inspect() const override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void NewSum();

    std::mt19937 random_{std::random_device{}()};
    int first_ = 0;
    int second_ = 0;
};

}  // namespace paso::game
