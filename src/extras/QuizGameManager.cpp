/*
 * Runs one quiz from the draw of its questions to the win or lose window. Start cuts the number of
 * questions to what the pool and the scene can hold; each SetNextQuestion call then starts either
 * LoadQuestion or EndQuiz. LoadQuestion fills the dialog and the answer buttons, whose listeners
 * lead to CorrectFeedback or WrongFeedback, and these move currentQuestion on. That index picks
 * the question, its dialog and its mark alike, while `loading_`, `answered_` and `ended_` keep
 * repeated calls and taps from counting twice.
 */
#include "extras/QuizGameManager.h"

#include <algorithm>
#include <utility>

#include "extras/QuizBtn.h"
#include "extras/QuizPanel.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/Wait.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AudioSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/CircleAnimationTransition.h"
#include "play/DialogPanel.h"
#include "profile/PlayerDataController.h"
#include "shell/MainCanvasController.h"
#include "shell/MusicControl.h"

namespace paso::game {

namespace {

// For each index from the first: a uniformly random later-or-same index to swap with.
template <class T>
void Shuffle(std::vector<T>& items) {
    const int count = static_cast<int>(items.size());
    for (int i = 0; i < count; ++i) {
        // The upper end has to be exclusive: a j equal to count would reach past the last item.
        const int j = Random::Range(i, count);
        std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
    }
}

template <class T>
std::vector<Ref<T>> ChildrenWith(const GameObject* parent) {
    std::vector<Ref<T>> found;
    if (!parent) return found;
    for (Transform* child : parent->transform().children()) {
        // Children without the component are skipped and the rest keep their order, which decides
        // the question a dialog or a mark belongs to.
        if (T* c = child->gameObject().GetComponent<T>()) found.emplace_back(*c);
    }
    return found;
}

}  // namespace

std::vector<QuestionConfig> QuizGameManager::ChooseQuestions(const std::vector<QuestionConfig>& pool,
                                                             int count) {
    std::vector<QuestionConfig> copy = pool;
    Shuffle(copy);
    // A negative count gives no questions, and a count above the pool's size gives the whole pool:
    // 5 asked of a pool of 3 gives 3, not two blank ones more.
    copy.resize(std::min(copy.size(), static_cast<std::size_t>(std::max(count, 0))));
    return copy;
}

std::vector<std::string> QuizGameManager::AnswersFor(const QuestionConfig& q, std::size_t buttons) {
    // Always "Sí" on the first button and "No" on the second: with the wrong answer first, the right
    // one would always be the second button, and a child would learn the place instead of the answer.
    if (q.questionType == QuestionType::TrueOrFalse) return {QuestionConfig::kYes, QuestionConfig::kNo};
    std::vector<std::string> answers = q.wrongAnswers;
    // Must come before the cut below, where `buttons - 1` would wrap around to a huge size for 0.
    if (buttons == 0) return {};
    // The right answer always gets a button, whatever the panel holds.
    if (answers.size() + 1 > buttons) answers.resize(buttons - 1);
    // With three wrong answers and two buttons, the list was cut to its first wrong answer, and
    // the right one makes two.
    answers.push_back(q.correctAnswers);
    // Without this the right answer would sit on the last button used.
    Shuffle(answers);
    return answers;
}

void QuizGameManager::Start() {
    profile_ = engine().FindObjectOfType<PlayerDataController>(true);
    if (!mainCanvas) mainCanvas = engine().FindObjectOfType<MainCanvasController>(true);
    questionDialogs = ChildrenWith<DialogPanel>(questionPanel.Get());
    counters = ChildrenWith<Image>(sofiCounter.Get());
    // One dialog and one counter per question: never more questions than the scene can show.
    const int shown = static_cast<int>(std::min(questionDialogs.size(), counters.size()));
    // With 5 wanted, 5 dialogs, 4 counters and a pool of 20, shown is 4 and so is asked.
    const int asked = std::min({questionNumber, shown, static_cast<int>(questions.size())});
    if (asked < questionNumber) {
        Log::Error("the quiz asks " + std::to_string(asked) + " questions instead of " +
                   std::to_string(questionNumber) + ": the pool has " + std::to_string(questions.size()) +
                   ", the scene shows " + std::to_string(shown));
        // Written back because SetNextQuestion's end test, Won() and the score text all read this
        // number.
        questionNumber = asked;
    }
    if (questionNumber <= 0) {
        // Set before the quiz hides itself: OnDisable brings the main canvas back only for an
        // ended quiz, and SetNextQuestion now does nothing.
        ended_ = true;
        if (unavailableMessage) unavailableMessage->SetActive(true);
        gameObject().SetActive(false);
        return;
    }
    // Hidden only once it is certain that there is something to ask.
    if (mainCanvas) mainCanvas->gameObject().SetActive(false);
    chosenQuestions = ChooseQuestions(questions, questionNumber);
    for (const Ref<DialogPanel>& d : questionDialogs) {
        if (d) d->gameObject().SetActive(false);
    }
    // A shorter quiz shows only its own marks.
    for (std::size_t i = 0; i < counters.size(); ++i) {
        if (Image* mark = counters[i].Get())
            mark->gameObject().SetActive(static_cast<int>(i) < questionNumber);
    }
    for (const Ref<GameObject>& panel : {yesOrNoPanel, AbcPanel}) {
        if (panel) panel->SetActive(false);
    }
    if (sofiFace && !askingFace.path.empty()) sofiFace->sprite = askingFace;
}

void QuizGameManager::SetNextQuestion(float time) {
    // Both flags go up before their routine starts, so a second call during its wait can neither
    // load a question twice nor pay the gems twice.
    if (ended_ || loading_) return;
    // Only an answer moves currentQuestion: with five questions, 0 to 4 load one and 5 ends the
    // quiz.
    if (currentQuestion < questionNumber) {
        loading_ = true;
        StartRoutine(LoadQuestion(time));
    } else {
        ended_ = true;
        StartRoutine(EndQuiz());
    }
}

// The dialog at currentQuestion, or null when the index lies outside the row. After an answer has
// moved the index on, this is already the next question's dialog.
DialogPanel* QuizGameManager::Dialog() const {
    if (currentQuestion < 0 || currentQuestion >= static_cast<int>(questionDialogs.size())) return nullptr;
    return questionDialogs[static_cast<std::size_t>(currentQuestion)].Get();
}

Routine QuizGameManager::LoadQuestion(float time) {
    co_await WaitSeconds{time};
    const int index = currentQuestion;
    if (index >= static_cast<int>(chosenQuestions.size())) {
        loading_ = false;
        co_return;
    }
    // A copy, because it is used again after the wait below and chosenQuestions is open to change
    // from outside.
    const QuestionConfig q = chosenQuestions[static_cast<std::size_t>(index)];
    // The previous question's feedback makes room for the new question.
    for (const Ref<DialogPanel>& other : questionDialogs) {
        if (other && other.Get() != Dialog()) other->gameObject().SetActive(false);
    }
    if (sofiFace && !askingFace.path.empty()) sofiFace->sprite = askingFace;
    DialogPanel* d = Dialog();
    if (d) {
        // The order matters: the right feedback stands at 1 and the wrong one at 2, the numbers
        // CorrectFeedback and WrongFeedback pass to NextSentence.
        d->SetSentences({q.GetQuestionText(), q.GetCorrectFeedback(), q.GetWrongFeedback()});
        d->gameObject().SetActive(true);
    }
    // Up to here the flag of the previous answer stays up, so a late tap on the old buttons cannot
    // count for the new question.
    answered_ = false;
    co_await WaitSeconds{1.0f};

    GameObject* panel = (q.GetQuestionType() == QuestionType::TrueOrFalse ? yesOrNoPanel : AbcPanel).Get();
    // Cleared before the panel check; otherwise a missing panel would make SetNextQuestion refuse
    // every later call.
    loading_ = false;
    if (!panel) {
        Log::Error("the quiz has no answer panel for question " + std::to_string(index + 1));
        co_return;
    }
    panel->SetActive(true);
    // Collected anew for each question, since the two panels have their own buttons; DisableAllBtn
    // works on this list.
    answerButtons = ChildrenWith<QuizBtn>(panel);
    const std::vector<std::string> answers = AnswersFor(q, answerButtons.size());
    // Three wrong answers on a panel of three buttons give 3 < 4: one wrong answer was dropped,
    // and the question is still asked with the rest.
    if (answers.size() < q.GetWrongAnswers().size() + 1 && q.GetQuestionType() == QuestionType::ABC) {
        Log::Error("the answer panel has " + std::to_string(answerButtons.size()) + " buttons for the " +
                   std::to_string(q.GetWrongAnswers().size() + 1) + " answers of \"" + q.GetQuestionText() +
                   "\"");
    }
    // The listeners outlive this routine, so they hold references they can test at the tap instead
    // of bare pointers.
    const Ref<QuizGameManager> self(this);
    const Ref<GameObject> panelRef(*panel);
    for (std::size_t k = 0; k < answerButtons.size(); ++k) {
        QuizBtn* quizBtn = answerButtons[k].Get();
        if (!quizBtn) continue;
        // A panel with more buttons than answers hides the spare ones.
        quizBtn->gameObject().SetActive(k < answers.size());
        if (k >= answers.size()) continue;
        quizBtn->SetAnswetText(answers[k]);
        Button* button = quizBtn->GetComponent<Button>();
        if (!button) continue;
        // Undoes the DisableAllBtn of an earlier question on the same panel.
        button->SetInteractable(true);
        // The panel serves several questions: a listener left from an earlier one would judge the
        // tap by that question's answer.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self] {
            if (self) self->DisableAllBtn();
        });
        // Judged by the text, since the shuffle leaves the button's place without meaning, and
        // stored now so that the listener needs no question.
        const bool right = quizBtn->GetAnswerText() == q.GetAnswer();
        button->onClick.AddListener([self, panelRef, right] {
            if (!self || !panelRef) return;
            if (right) {
                self->CorrectFeedback(*panelRef);
            } else {
                self->WrongFeedback(*panelRef);
            }
        });
    }
}

void QuizGameManager::DisableAllBtn() {
    for (const Ref<QuizBtn>& b : answerButtons) {
        if (Button* button = b ? b->GetComponent<Button>() : nullptr) button->SetInteractable(false);
    }
}

// Places the mark by currentQuestion, so it has to run before the caller moves that index on.
void QuizGameManager::Mark(const Sprite& mark, const Sprite& face, const std::string& sound) {
    if (currentQuestion >= 0 && currentQuestion < static_cast<int>(counters.size())) {
        if (Image* counter = counters[static_cast<std::size_t>(currentQuestion)].Get())
            counter->sprite = mark;
    }
    if (sofiFace && !face.path.empty()) sofiFace->sprite = face;
    PlaySound(sound);
}

void QuizGameManager::HidePanel(GameObject& panel) {
    // A panel without its animation goes at once.
    Animator* anim = panel.GetComponent<Animator>();
    if (anim && anim->controller()) {
        // The panel stays active until its animation ends in QuizPanel::Hide, so its buttons can
        // still be there after the answer.
        anim->SetTrigger("Hide");
    } else {
        panel.SetActive(false);
    }
}

void QuizGameManager::CorrectFeedback(GameObject& panel) {
    // One answer per question, however many taps reach the buttons.
    if (answered_ || ended_) return;
    answered_ = true;
    HidePanel(panel);
    if (DialogPanel* d = Dialog()) {
        d->BreakIt();
        d->NextSentence(1);
    }
    Mark(correctSprite, rightFace, rightSound);
    // Moved on last, because Dialog() and Mark() above still need the answered question's index.
    ++currentQuestion;
    ++correctAnswers;
}

// Takes the same path as CorrectFeedback but shows sentence 2 and leaves correctAnswers as it is.
void QuizGameManager::WrongFeedback(GameObject& panel) {
    if (answered_ || ended_) return;
    answered_ = true;
    HidePanel(panel);
    DialogPanel* d = Dialog();
    if (d) d->BreakIt();
    Mark(wrongSprite, wrongFace, wrongSound);
    if (d) d->NextSentence(2);
    ++currentQuestion;
}

Routine QuizGameManager::EndQuiz() {
    // The division in Won() rounds down: 5 / 2 is 2, so three right answers win, and a quiz cut to
    // four questions needs three as well.
    const bool won = Won();
    const std::string score =
        "Acertaste " + std::to_string(correctAnswers) + " de " + std::to_string(questionNumber);
    if (won) {
        panelToActive = winPanel;
        if (winScore) winScore->text = score;
        // Saved now: a child who closes the game on the win panel keeps the gems.
        if (PlayerDataController* profile = profile_.Get()) {
            profile->UpdateUserGems(kGemsToEarn);
            profile->SavePlayerData();
        }
        Log::Info("quiz won: " + score + ", " + std::to_string(kGemsToEarn) + " gems");
    } else {
        panelToActive = losePanel;
        if (loseScore) loseScore->text = score;
        Log::Info("quiz lost: " + score);
    }
    co_await WaitSeconds{2.0f};
    if (won) PlaySound(winSound);
    CircleAnimationTransition* circle =
        transition ? transition->GetComponent<CircleAnimationTransition>() : nullptr;
    if (!circle) {
        // Without the circle nothing else would open the window or hide the quiz, so both happen
        // here at once.
        ShowMainCanvas();
        if (panelToActive) panelToActive->SetActive(true);
        gameObject().SetActive(false);
        co_return;
    }
    // The circle grows from the row of marks and, once it covers the screen, hides the quiz and shows
    // the window; hiding the quiz also shows the main canvas (OnDisable) should it come first.
    if (sofiCounter) circle->SetNewPosition(sofiCounter->transform());
    if (panelToActive) circle->SetPanelToActive(*panelToActive);
    circle->SetPanelToDeactive(gameObject());
    // Switched on only after its position and both panels are set, so that it starts with them in
    // place.
    transition->SetActive(true);
    co_await WaitSeconds{0.5f};
    ShowMainCanvas();
}

void QuizGameManager::OnDisable() {
    // However the quiz ends, the screen under it comes back.
    if (ended_) ShowMainCanvas();
}

// Can run twice for one ending, from OnDisable and from EndQuiz, so whatever is added here must
// bear repeating.
void QuizGameManager::ShowMainCanvas() {
    MainCanvasController* canvas = mainCanvas.Get();
    if (!canvas) return;
    canvas->gameObject().SetActive(true);
    canvas->SetGems();
    canvas->SetCoins();
}

void QuizGameManager::PlaySound(const std::string& clip) {
    if (clip.empty()) return;
    if (auto* audio = engine().GetSystem<AudioSystem>()) {
        audio->PlayClipAtPoint(clip, transform().position(),
                               SettingsStore::GetFloat(MusicControl::kSoundVol, 1.0f));
    }
}

std::string QuizGameManager::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("questionNumber");
    w.Int(questionNumber);
    w.Key("currentQuestion");
    w.Int(currentQuestion);
    w.Key("correctAnswers");
    w.Int(correctAnswers);
    w.Key("ended");
    w.Bool(ended_);
    w.Key("answered");
    w.Bool(answered_);
    w.Key("pool");
    w.Int(static_cast<int>(questions.size()));
    w.Key("chosen");
    w.BeginArray();
    // Listed in the order they are asked: the entry at currentQuestion is the one being asked or,
    // once that is answered, the next one if any.
    for (const QuestionConfig& q : chosenQuestions) {
        w.BeginObject();
        w.Key("questionType");
        w.Int(static_cast<int>(q.questionType));
        w.Key("questionText");
        w.String(q.questionText);
        w.Key("correctAnswers");
        w.String(q.correctAnswers);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
