#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "extras/QuestionConfig.h"

namespace paso::game {

// Reads the quiz's question pool, a data file of the assets folder, checked as a whole: a fault names
// the file and the question, and no pool is handed out half read.
//
// Rules the file keeps: a "version" of 1 and a list "questions" of at least `kMinimum` entries; each
// has a "questionType" of 0 (several answers) or 1 ("Sí" or "No"), a question, a right answer, its
// wrong answers and both feedback texts, none of them empty. A "Sí"/"No" question has "Sí" or "No" as
// its right answer and the other one as its only wrong answer; a multiple-choice question has from
// one to `kMaxWrongAnswers` wrong answers, all different from each other and from the right one.
// No question text appears twice.
class QuestionPool {
public:
    static constexpr const char* kFile = "data/questions.json";
    static constexpr int kMinimum = 5;
    static constexpr int kMaxWrongAnswers = 3;

    // The questions of the file at `assets`/`file`; none on a fault, with `error` saying where and why.
    static std::vector<QuestionConfig> Load(const std::filesystem::path& assets, const std::string& file,
                                            std::string& error);
    // The same from a text already read; `file` only names it in the fault.
    static std::vector<QuestionConfig> Parse(const std::string& text, const std::string& file,
                                             std::string& error);
};

}  // namespace paso::game
