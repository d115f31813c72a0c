#pragma once

#include <string>
#include <vector>

#include "extras/QuestionConfig.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ui/Sprite.h"

namespace paso {
class Image;
class Text;
}  // namespace paso

namespace paso::game {

class DialogPanel;
class MainCanvasController;
class PlayerDataController;
class QuizBtn;

// The quiz: five questions drawn at random from the pool, each typed by the character's dialog panel
// and answered with the yes/no or the multiple-choice panel; a row of counters turns into right and
// wrong marks. More than half right wins gems, saved in the profile at once. The quiz covers the
// main canvas while it runs and hands over to the win or lose panel at the end.
class QuizGameManager : public Component {
public:
    static constexpr int kGemsToEarn = 2;

    std::vector<QuestionConfig> questions;
    Ref<GameObject> questionPanel;
    Ref<GameObject> sofiCounter;
    Sprite correctSprite;
    Sprite wrongSprite;
    Ref<GameObject> yesOrNoPanel;
    Ref<GameObject> AbcPanel;
    Ref<GameObject> transition;
    Ref<GameObject> winPanel;
    Ref<GameObject> losePanel;
    std::vector<QuestionConfig> chosenQuestions;
    Ref<GameObject> panelToActive;
    int questionNumber = 5;
    int currentQuestion = 0;
    int correctAnswers = 0;
    std::vector<Ref<DialogPanel>> questionDialogs;
    std::vector<Ref<Image>> counters;
    std::vector<Ref<QuizBtn>> answerButtons;
    Ref<MainCanvasController> mainCanvas;

    // Shown instead of the quiz when there is nothing to ask (the pool could not be read).
    Ref<GameObject> unavailableMessage;
    // "Acertaste 3 de 5" on the win and the lose panel.
    Ref<Text> winScore;
    Ref<Text> loseScore;
    // The character's face: pleased while asking, cheering at a right answer, sorry at a wrong one.
    Ref<Image> sofiFace;
    Sprite askingFace;
    Sprite rightFace;
    Sprite wrongFace;
    std::string rightSound;
    std::string wrongSound;
    std::string winSound;

    // Bound by the scene to the end of the dialogs: the next question in `time` seconds, or the end.
    void SetNextQuestion(float time);
    void DisableAllBtn();
    void CorrectFeedback(GameObject& panel);
    void WrongFeedback(GameObject& panel);
    // Picks `count` of the pool's questions: a shuffled copy's first ones.
    static std::vector<QuestionConfig> ChooseQuestions(const std::vector<QuestionConfig>& pool, int count);
    // The answers in the order the panel's buttons show them: "Sí" then "No" for a yes/no question;
    // the wrong answers and the right one, shuffled, for the others, with no more than `buttons`.
    static std::vector<std::string> AnswersFor(const QuestionConfig& q, std::size_t buttons);
    bool Won() const { return correctAnswers > questionNumber / 2; }

    std::string Inspect() const override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    Routine LoadQuestion(float time);
    Routine EndQuiz();
    DialogPanel* Dialog() const;
    void HidePanel(GameObject& panel);
    void Mark(const Sprite& mark, const Sprite& face, const std::string& sound);
    void ShowMainCanvas();
    void PlaySound(const std::string& clip);

    Ref<PlayerDataController> profile_;
    bool loading_ = false;
    bool ended_ = false;
    bool answered_ = false;
};

}  // namespace paso::game
