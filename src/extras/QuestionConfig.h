#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace paso::game {

// How a question is answered: with one of several buttons, or with "Sí" or "No".
enum class QuestionType : std::int32_t {
    ABC = 0,
    TrueOrFalse = 1,
};

// One question of the quiz's pool: the text the quiz's character types, the one right answer, the
// wrong ones, and what the character says after a right or a wrong answer.
class QuestionConfig {
public:
    static constexpr const char* kYes = "Sí";
    static constexpr const char* kNo = "No";

    QuestionType questionType = QuestionType::ABC;
    std::string questionText;
    std::string correctAnswers;
    std::vector<std::string> wrongAnswers;
    std::string correctFeedback;
    std::string wrongFeedback;

    QuestionType GetQuestionType() const { return questionType; }
    const std::string& GetQuestionText() const { return questionText; }
    const std::string& GetAnswer() const { return correctAnswers; }
    const std::vector<std::string>& GetWrongAnswers() const { return wrongAnswers; }
    const std::string& GetCorrectFeedback() const { return correctFeedback; }
    const std::string& GetWrongFeedback() const { return wrongFeedback; }
};

}  // namespace paso::game
