// The quiz on a small hand-built scene (one dialog and one mark per question, a yes/no panel of two
// buttons, a multiple-choice panel of three), the pool's reader, the packaged pool and the lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "extras/QuestionPool.h"
#include "extras/QuizBtn.h"
#include "extras/QuizGameManager.h"
#include "extras/QuizLockManager.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "play/DialogPanel.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"
#include "shell/MainCanvasController.h"

namespace paso::game {
namespace {

// Plays the quiz on a virtual clock of sixtieth-second frames and checks the screens, marks, gems
// and saved profile it leaves. The scene tests build the objects in SetUp, add a pool, dialogs,
// marks and buttons through Build, start with SetNextQuestion and tap through Answer. Build must
// come before SetNextQuestion, because the questions are chosen in the frame that Build runs. The
// remaining tests call the answer picker, the buttons, the lock and the pool reader directly.
// Settings, random state and data folder are shared by the whole process, so tests set what they
// depend on, and runs repeat exactly.
constexpr float kFrame = 1.0f / 60.0f;

QuestionConfig YesNo(std::string text, bool yes) {
    QuestionConfig q;
    q.questionType = QuestionType::TrueOrFalse;
    q.questionText = std::move(text);
    q.correctAnswers = yes ? QuestionConfig::kYes : QuestionConfig::kNo;
    // The single wrong answer is the other of the two words, which is also what the reader demands
    // of a yes/no question in a file.
    q.wrongAnswers = {yes ? QuestionConfig::kNo : QuestionConfig::kYes};
    q.correctFeedback = "¡Bien!";
    q.wrongFeedback = "¡Uy!";
    return q;
}

QuestionConfig Abc(std::string text, std::string right, std::vector<std::string> wrong) {
    QuestionConfig q;
    q.questionType = QuestionType::ABC;
    q.questionText = std::move(text);
    q.correctAnswers = std::move(right);
    q.wrongAnswers = std::move(wrong);
    q.correctFeedback = "¡Bien!";
    q.wrongFeedback = "¡Uy!";
    return q;
}

std::vector<QuestionConfig> MixedPool(int count) {
    std::vector<QuestionConfig> pool;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // Even numbers are yes/no and odd ones multiple-choice; among the even ones the right
        // answer alternates. So 0 is "Sí", 1 is a choice, 2 is "No", 3 is a choice and 4 is "Sí"
        // again. The number in each text keeps the questions distinct.
        pool.push_back(i % 2 == 0 ? YesNo("¿Pregunta " + n + "?", i % 4 == 0)
                                  : Abc("¿Cuál " + n + "?", "Bien " + n, {"Mal A" + n, "Mal B" + n}));
    }
    return pool;
}

// The quiz's objects as a scene lays them out, with a profile in a private folder.
class QuizScene : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh engine each time: the tables run several quizzes in one test.
        engine = std::make_unique<Engine>(Clock::Virtual(kFrame));
        Files::SetDataFolder(folder.Path());
        SettingsStore::Reset();
        // A fixed seed makes the choice and order of questions the same on each run, so a failure
        // can be repeated.
        Random::InitState(7);
        GameObject& shared = engine->CreateObject("PlayerData");
        shared.AddComponent<PlayerRanks>();
        profile = &shared.AddComponent<PlayerDataController>();
        canvas = &UiBuilder::CreateCanvas(*engine, "MainCanvas");
        GameObject& bar = UiBuilder::CreateStretched(canvas->transform(), "TopBar");
        topBar = &bar.AddComponent<MainCanvasController>();
        // The three panels are siblings of the top bar and lie outside the quiz's own canvas.
        // Hiding the bar while the quiz runs, or the quiz once it ends, therefore leaves them free
        // to be shown.
        win = &UiBuilder::CreateStretched(canvas->transform(), "Win");
        lose = &UiBuilder::CreateStretched(canvas->transform(), "Lose");
        unavailable = &UiBuilder::CreateStretched(canvas->transform(), "Unavailable");
        for (GameObject* o : {win, lose, unavailable}) o->SetActive(false);
        GameObject& quizCanvas = UiBuilder::CreateCanvas(*engine, "QuizCanvas", 1);
        quiz = &UiBuilder::CreateStretched(quizCanvas.transform(), "Quiz");
        manager = &quiz->AddComponent<QuizGameManager>();
        manager->mainCanvas = *topBar;
        manager->winPanel = *win;
        manager->losePanel = *lose;
        manager->unavailableMessage = *unavailable;
        manager->correctSprite = Sprite{"right.svg"};
        manager->wrongSprite = Sprite{"wrong.svg"};
        yesNo = &UiBuilder::CreateRect(quiz->transform(), "YesOrNo", {100, 100});
        abc = &UiBuilder::CreateRect(quiz->transform(), "Abc", {100, 100});
        manager->yesOrNoPanel = *yesNo;
        manager->AbcPanel = *abc;
    }
    void TearDown() override {
        // The engine goes first, so its components are destroyed while the settings and the data
        // folder they worked with are still in place. Table tests call this and SetUp by hand
        // between cases.
        engine.reset();
        SettingsStore::Reset();
        Files::SetDataFolder({});
    }

    // `dialogs` dialog panels and `marks` counters; the panels get `yesNoButtons` and `abcButtons`.
    void Build(std::vector<QuestionConfig> pool, int dialogs = 5, int marks = 5, int abcButtons = 3) {
        manager->questions = std::move(pool);
        GameObject& questions = UiBuilder::CreateRect(quiz->transform(), "Questions", {100, 100});
        for (int i = 0; i < dialogs; ++i) {
            GameObject& box =
                UiBuilder::CreateRect(questions.transform(), "Q" + std::to_string(i), {100, 100});
            Text& text = UiBuilder::CreateLabel(box.transform(), "Text", "", 40, {100, 100});
            auto& d = box.AddComponent<DialogPanel>();
            d.textDisplay = text;
            // Short enough that a question is typed out within the second and a half that the
            // tests wait for its buttons.
            d.typingSpeed = 0.01f;
            const Ref<QuizGameManager> m(*manager);
            // The listener holds a Ref by value and tests it before use, so a dialog that ends
            // after the manager is gone does nothing. Through this event the quiz carries itself
            // from one question to the next; a test calls SetNextQuestion by hand just once, to
            // start it.
            d.onDialogEnd.AddListener([m] {
                if (m) m->SetNextQuestion(0.5f);
            });
        }
        manager->questionPanel = questions;
        GameObject& counter = UiBuilder::CreateRect(quiz->transform(), "Counter", {100, 100});
        for (int i = 0; i < marks; ++i) {
            UiBuilder::CreateImage(counter.transform(), "M" + std::to_string(i), Sprite{"empty.svg"},
                                   {10, 10});
        }
        manager->sofiCounter = counter;
        AddButtons(*yesNo, 2);
        AddButtons(*abc, abcButtons);
        // The first frame of the scene runs only now, with pool, dialogs, marks and buttons all
        // wired. In it the manager chooses its questions, or shows the unavailable message, so
        // tests can check both as soon as Build returns.
        engine->Step();
    }

    void AddButtons(GameObject& panel, int count) {
        for (int i = 0; i < count; ++i) {
            GameObject& o = UiBuilder::CreateRect(panel.transform(), "B" + std::to_string(i), {100, 100});
            o.AddComponent<Image>().sprite = Sprite{"answer.svg"};
            o.AddComponent<Button>();
            Text& label = UiBuilder::CreateLabel(o.transform(), "Text", "", 40, {100, 100});
            auto& b = o.AddComponent<QuizBtn>();
            b.label = label;
            b.yesSprite = Sprite{"yes.svg"};
            b.noSprite = Sprite{"no.svg"};
            b.yesPressedSprite = Sprite{"yes_down.svg"};
            b.noPressedSprite = Sprite{"no_down.svg"};
        }
    }

    void Seconds(float s) {
        // Adding a half rounds to the nearest frame instead of cutting down. 1.5 seconds is 90
        // frames, but the float division may land just under 90, and a plain cast would then run
        // 89.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) engine->Step();
    }

    // The buttons of the panel now asking, in child order.
    std::vector<QuizBtn*> Shown() {
        std::vector<QuizBtn*> shown;
        for (GameObject* panel : {yesNo, abc}) {
            // Looks at the panel's own flag and then at each button's, so spare buttons that the
            // quiz has switched off are left out. An empty result means that no question is
            // waiting for an answer.
            if (!panel->activeSelf()) continue;
            for (Transform* child : panel->transform().children()) {
                if (child->gameObject().activeSelf())
                    shown.push_back(child->gameObject().GetComponent<QuizBtn>());
            }
        }
        return shown;
    }

    // Waits until a question's buttons are shown, then taps the right or a wrong one.
    void Answer(bool right) {
        // Gives up after 600 frames, ten seconds of virtual time, so a quiz that never shows its
        // buttons fails the check below instead of hanging.
        for (int i = 0; i < 600 && Shown().empty(); ++i) engine->Step();
        // Taken before the tap, because the tap already moves currentQuestion on to the next one.
        const QuestionConfig& q =
            manager->chosenQuestions.at(static_cast<std::size_t>(manager->currentQuestion));
        std::vector<QuizBtn*> shown = Shown();
        // A fatal check in a helper leaves the helper, not the test that called it, so the
        // caller's later checks still run and may fail as well.
        ASSERT_FALSE(shown.empty()) << "no answer buttons for question " << manager->currentQuestion;
        // Comparing the match with `right` serves both cases: true finds the button with the right
        // answer, false the first button with another text. For a question answered "No",
        // Answer(false) taps "Sí".
        auto it = std::find_if(shown.begin(), shown.end(),
                               [&](QuizBtn* b) { return (b->GetAnswerText() == q.GetAnswer()) == right; });
        ASSERT_NE(it, shown.end());
        (*it)->GetComponent<Button>()->Press();
        // The feedback is typed, then the next question is set up after its pause.
        Seconds(0.2f);
        // Waits for the old buttons to go. Otherwise the next call could find them still up and
        // compare them with the answer of the following question. The limit of 600 frames only
        // ends the wait; it reports nothing itself.
        for (int i = 0; i < 600 && (yesNo->activeSelf() || abc->activeSelf()); ++i) engine->Step();
    }

    PlayerDataController::PlayerData Saved() {
        // Saves may still be on their way to disk, so they are waited for before the file is read.
        // The result comes from the file and not from the controller's memory; without a file it
        // is a default profile.
        profile->WaitForSaves();
        PlayerDataController::PlayerData saved;
        if (const auto text = Files::ReadAll(folder.Path() / PlayerDataController::kFileName))
            Json::Read(*text, saved);
        return saved;
    }

    // Lives for the whole test, so cases that rebuild the scene share one folder and find the
    // profile file that the case before them saved.
    test::TempFolder folder;
    std::unique_ptr<Engine> engine;
    // This and the pointers below refer to objects the engine owns. They dangle once TearDown has
    // run, until SetUp fills them again; `yesNo` and `abc` are the two panels that Shown searches.
    PlayerDataController* profile = nullptr;
    GameObject* canvas = nullptr;
    MainCanvasController* topBar = nullptr;
    GameObject* quiz = nullptr;
    QuizGameManager* manager = nullptr;
    GameObject* win = nullptr;
    GameObject* lose = nullptr;
    GameObject* unavailable = nullptr;
    GameObject* yesNo = nullptr;
    GameObject* abc = nullptr;
};

// More than half of five wins: 2 right loses with no gems, 3 right wins 2 gems, saved at once.
TEST_F(QuizScene, MoreThanHalfRightWinsTwoGemsSavedAtOnce) {
    const struct {
        int right;
        bool won;
    } cases[] = {{0, false}, {2, false}, {3, true}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.right);
        TearDown();
        SetUp();
        // The call adds a difference, so this brings the count to exactly 5 from any start: a
        // profile that holds 7 after a won case gets -2.
        profile->UpdateUserGems(5 - profile->GetUserGems());
        // Puts the starting 5 on disk, so that a lost quiz has a stored value to compare with too.
        profile->SavePlayerData();
        Build(MixedPool(8));
        EXPECT_FALSE(topBar->gameObject().activeSelf()) << "the quiz covers the main canvas";
        manager->SetNextQuestion(0.0f);
        // The right answers come first and the wrong ones after, so with 3 right the marks must
        // read right, right, right, wrong, wrong.
        for (int i = 0; i < 5; ++i) Answer(i < c.right);
        // Time for the last feedback and the closing of the quiz, after which the end panels and
        // the top bar are checked.
        Seconds(3.0f);
        EXPECT_EQ(manager->correctAnswers, c.right);
        EXPECT_EQ(win->activeSelf(), c.won);
        EXPECT_EQ(lose->activeSelf(), !c.won);
        EXPECT_FALSE(quiz->activeSelf());
        EXPECT_TRUE(topBar->gameObject().activeSelf()) << "the main canvas comes back";
        EXPECT_EQ(profile->GetUserGems(), c.won ? 7 : 5);
        // Checked on disk as well as in memory: a prize held in memory alone would pass the line
        // above and be lost at the next start.
        EXPECT_EQ(Saved().gems, c.won ? 7 : 5);
        // The marks show each answer in turn.
        auto* marks = manager->sofiCounter.Get();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(marks->transform().GetChild(i)->gameObject().GetComponent<Image>()->sprite.path,
                      i < c.right ? "right.svg" : "wrong.svg");
        }
    }
}

// A yes/no question always shows "Sí" then "No", whichever is right, so the right answer is not
// always on the same button; the button that is right counts as right.
TEST_F(QuizScene, YesNoButtonsReadSiThenNoWhicheverIsRight) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        TearDown();
        SetUp();
        // All five share the same right answer, so it does not matter which one the quiz draws
        // first.
        std::vector<QuestionConfig> pool(5, YesNo("", yes));
        for (int i = 0; i < 5; ++i)
            pool[static_cast<std::size_t>(i)].questionText = "¿" + std::to_string(i) + "?";
        Build(pool);
        manager->SetNextQuestion(0.0f);
        Seconds(1.5f);
        std::vector<QuizBtn*> shown = Shown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0]->GetAnswerText(), "Sí");
        EXPECT_EQ(shown[1]->GetAnswerText(), "No");
        // The place follows from the fixed order: button 0 when "Sí" is right, button 1 when "No"
        // is. The count is checked with no frame in between, so a tap must be scored at once.
        shown[yes ? 0 : 1]->GetComponent<Button>()->Press();
        EXPECT_EQ(manager->correctAnswers, 1);
    }
}

// Multiple-choice answers come shuffled: over many quizzes the right one stands on every button.
TEST_F(QuizScene, MultipleChoiceAnswersAreShuffled) {
    // Collects the index of the right answer under 40 fixed seeds. One shuffle would prove
    // nothing, but three different indices show that it is not tied to a button.
    std::set<std::size_t> places;
    const QuestionConfig q = Abc("¿Cuál?", "Bien", {"Mal A", "Mal B"});
    for (int seed = 0; seed < 40; ++seed) {
        Random::InitState(static_cast<std::uint32_t>(seed));
        const std::vector<std::string> answers = QuizGameManager::AnswersFor(q, 3);
        ASSERT_EQ(answers.size(), 3u);
        places.insert(
            static_cast<std::size_t>(std::find(answers.begin(), answers.end(), "Bien") - answers.begin()));
    }
    EXPECT_EQ(places.size(), 3u);
}

// A panel with fewer buttons than answers still offers the right one; spare buttons are hidden.
TEST(QuizAnswers, TheRightAnswerAlwaysHasAButton) {
    const QuestionConfig q = Abc("¿Cuál?", "Bien", {"Mal A", "Mal B", "Mal C"});
    for (std::size_t buttons : {1u, 2u, 3u, 4u, 6u}) {
        for (int seed = 0; seed < 10; ++seed) {
            Random::InitState(static_cast<std::uint32_t>(seed));
            const std::vector<std::string> answers = QuizGameManager::AnswersFor(q, buttons);
            // Four answers exist, so 2 buttons get the right one and one wrong, while 6 buttons
            // get 4 texts and no padding.
            EXPECT_EQ(answers.size(), std::min<std::size_t>(buttons, 4)) << buttons;
            EXPECT_NE(std::find(answers.begin(), answers.end(), "Bien"), answers.end()) << buttons;
        }
    }
    // With no buttons there is no room even for the right answer, and the list is empty.
    EXPECT_TRUE(QuizGameManager::AnswersFor(q, 0).empty());
}

TEST_F(QuizScene, SpareButtonsAreHidden) {
    // Each question has two answers for a panel of three buttons, so whichever is drawn first must
    // leave one button hidden.
    Build({Abc("¿1?", "Bien", {"Mal"}), Abc("¿2?", "Bien", {"Mal"}), Abc("¿3?", "Bien", {"Mal"}),
           Abc("¿4?", "Bien", {"Mal"}), Abc("¿5?", "Bien", {"Mal"})},
          5, 5, 3);
    manager->SetNextQuestion(0.0f);
    Seconds(1.5f);
    EXPECT_EQ(Shown().size(), 2u);
}

// Never more questions than the pool holds or the scene can show: the quiz asks what it can and the
// win needs more than half of that; with nothing to ask it says so and leaves the screen as it was.
TEST_F(QuizScene, AsksNoMoreThanThePoolAndTheSceneHold) {
    // In each row `asked` is the smallest of the three numbers before it: a pool of 12 with 5
    // dialogs and 4 marks gives 4.
    const struct {
        const char* name;
        int pool, dialogs, marks;
        int asked;
    } cases[] = {
        {"a full pool", 12, 5, 5, 5}, {"a pool of three", 3, 5, 5, 3}, {"three dialogs", 12, 3, 5, 3},
        {"four marks", 12, 5, 4, 4},  {"an empty pool", 0, 5, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Marked before Build, because the message about a short quiz is logged while Build runs
        // its frame.
        const std::size_t mark = Log::Mark();
        Build(MixedPool(c.pool), c.dialogs, c.marks);
        EXPECT_EQ(manager->questionNumber, c.asked);
        EXPECT_EQ(static_cast<int>(manager->chosenQuestions.size()), c.asked);
        if (c.asked < 5) {
            EXPECT_TRUE(Log::ContainsSince(mark, "the quiz asks"));
        }
        if (c.asked == 0) {
            EXPECT_TRUE(unavailable->activeSelf());
            EXPECT_TRUE(topBar->gameObject().activeSelf());
            EXPECT_FALSE(quiz->activeSelf());
            // Nothing was asked, so there is no button for Answer to tap and no end panel to wait
            // for.
            continue;
        }
        manager->SetNextQuestion(0.0f);
        for (int i = 0; i < c.asked; ++i) Answer(true);
        Seconds(3.0f);
        EXPECT_TRUE(win->activeSelf());
        // The index moves on with each answer, so after the last one it stands one past the final
        // question.
        EXPECT_EQ(manager->currentQuestion, c.asked);
    }
}

// One answer per question: a second tap, even on another button in the same frame, counts nothing.
TEST_F(QuizScene, ASecondTapCountsNothing) {
    Build(MixedPool(6));
    manager->SetNextQuestion(0.0f);
    Seconds(1.5f);
    std::vector<QuizBtn*> shown = Shown();
    ASSERT_GE(shown.size(), 2u);
    // No frame runs between these taps, so the quiz has to refuse the later ones by itself and not
    // wait for the buttons to be hidden. A yes/no question gets four taps here and a choice of
    // three gets six.
    for (QuizBtn* b : shown) b->GetComponent<Button>()->Press();
    for (QuizBtn* b : shown) b->GetComponent<Button>()->Press();
    EXPECT_EQ(manager->currentQuestion, 1);
    // Either 0 or 1 is correct, since the first button tapped may hold a wrong answer or the right
    // one.
    EXPECT_LE(manager->correctAnswers, 1);
}

// "Sí" and "No" wear their pictures; any other answer keeps the button's own.
TEST(QuizBtnSprites, OnlySiAndNoChangeThePicture) {
    Engine engine;
    GameObject& canvas = UiBuilder::CreateCanvas(engine);
    GameObject& o = UiBuilder::CreateRect(canvas.transform(), "B", {100, 100});
    Image& image = o.AddComponent<Image>();
    image.sprite = Sprite{"answer.svg"};
    auto& b = o.AddComponent<QuizBtn>();
    b.yesSprite = Sprite{"yes.svg"};
    b.noSprite = Sprite{"no.svg"};
    b.yesPressedSprite = Sprite{"yes_down.svg"};
    b.noPressedSprite = Sprite{"no_down.svg"};
    b.pressedSprite = Sprite{"answer_down.svg"};
    // The rows share one button and build on each other, so their order matters. "Agua" keeps the
    // pictures that "Sí" has just set, and "Si" without its accent keeps those of "No".
    const struct {
        const char* text;
        const char* sprite;
        const char* pressed;
    } cases[] = {
        {"Sí", "yes.svg", "yes_down.svg"}, {"Agua", "yes.svg", "yes_down.svg"},
        {"No", "no.svg", "no_down.svg"},   {"Si", "no.svg", "no_down.svg"},
        {"no", "no.svg", "no_down.svg"},
    };
    // No label is attached in this test, so the text has to be held by the button itself and is
    // empty until it is set.
    EXPECT_EQ(b.GetAnswerText(), "");
    for (const auto& c : cases) {
        b.SetAnswetText(c.text);
        EXPECT_EQ(b.GetAnswerText(), c.text);
        EXPECT_EQ(image.sprite.path, c.sprite) << c.text;
        EXPECT_EQ(b.pressedSprite.path, c.pressed) << c.text;
    }
}

// The lock opens only at a stored 1, and logs a change once, not every frame.
TEST(QuizLock, OpensOnlyAtOneAndLogsChangesOnly) {
    const struct {
        const char* name;
        bool store;
        int value;
        bool blocked;
    } cases[] = {
        {"absent", false, 0, true}, {"0", true, 0, true},   {"1", true, 1, false},
        {"2", true, 2, true},       {"-1", true, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore::Reset();
        // Stored before the lock exists, so its first look already finds the value. The absent
        // case stores nothing and must stay blocked just like a stored 0.
        if (c.store) SettingsStore::SetInt(QuizLockManager::kUnlockedQuestions, c.value);
        Engine engine{Clock::Virtual(kFrame)};
        GameObject& lockImage = engine.CreateObject("Lock");
        auto& lock = engine.CreateObject("Quiz").AddComponent<QuizLockManager>();
        lock.blockingImage = lockImage;
        const std::size_t mark = Log::Mark();
        // Two seconds of frames, enough for a line logged on each frame to show up as 120 instead
        // of 1.
        for (int i = 0; i < 120; ++i) engine.Step();
        EXPECT_EQ(lockImage.activeSelf(), c.blocked);
        const auto lines = Log::Since(mark);
        const auto pf = std::count_if(lines.begin(), lines.end(),
                                      [](const LogLine& l) { return l.text.rfind("PF", 0) == 0; });
        EXPECT_EQ(pf, 1) << "one line for the state, not one a frame";
        lock.UnlockQuestionsGame();
        // One frame after each call is enough for the image to follow the stored value. Each row
        // goes through both changes, so unlocking an open lock is covered too.
        engine.Step();
        EXPECT_EQ(SettingsStore::GetInt(QuizLockManager::kUnlockedQuestions), 1);
        EXPECT_FALSE(lockImage.activeSelf());
        lock.BlockQuestionsGame();
        engine.Step();
        EXPECT_EQ(SettingsStore::GetInt(QuizLockManager::kUnlockedQuestions), 0);
        EXPECT_TRUE(lockImage.activeSelf());
    }
    // These tests have no fixture to clean up, and a value left here would be seen by later tests
    // in the same process.
    SettingsStore::Reset();
}

// A tap on the lock tells who opens the quiz, for a few seconds; a second tap starts them again.
TEST(QuizLock, TheHintShowsForAWhile) {
    SettingsStore::Reset();
    Engine engine{Clock::Virtual(kFrame)};
    GameObject& hint = engine.CreateObject("Hint");
    hint.SetActive(false);
    auto& lock = engine.CreateObject("Quiz").AddComponent<QuizLockManager>();
    lock.lockedHint = hint;
    lock.hintSeconds = 3.0f;
    engine.Step();
    lock.ShowLockedHint();
    // The hint lasts 180 frames. It is checked 120 frames after the first tap, then 120 after the
    // second, which is 240 after the first and would find it hidden if the time had not started
    // again. The last 90 frames make 210 since the second tap, past the limit.
    for (int i = 0; i < 120; ++i) engine.Step();
    EXPECT_TRUE(hint.activeSelf());
    lock.ShowLockedHint();
    for (int i = 0; i < 120; ++i) engine.Step();
    EXPECT_TRUE(hint.activeSelf()) << "two seconds after the second tap";
    for (int i = 0; i < 90; ++i) engine.Step();
    EXPECT_FALSE(hint.activeSelf());
}

// `copies` of an entry, "#" in it numbered so that the questions differ.
std::string Entries(const std::string& entry, int copies) {
    std::string list;
    for (int i = 0; i < copies; ++i) {
        // Each copy starts from the untouched entry, because numbering uses up the "#", and just
        // the first one is replaced. An entry without "#" gives identical copies, which the case
        // of a question asked twice relies on.
        std::string e = entry;
        if (const auto at = e.find('#'); at != std::string::npos) e.replace(at, 1, std::to_string(i));
        list += (i ? "," : "") + e;
    }
    return list;
}

std::string Pool(const std::string& list) { return R"({"version":1,"questions":[)" + list + "]}"; }
std::string Pool(const std::string& entry, int copies) { return Pool(Entries(entry, copies)); }
// Five is the smallest pool the reader takes, so a case built on this is refused for its own fault
// and not for its size.
std::string Pool5(const std::string& entry) { return Pool(entry, 5); }

// A pool that cannot be used is refused as a whole, with the file and the question named.
TEST(QuestionPoolReader, MalformedPoolsAreReported) {
    const std::string yes =
        R"({"questionType":1,"questionText":"¿# ok?","correctAnswers":"Sí","wrongAnswers":["No"],"correctFeedback":"¡Bien!","wrongFeedback":"¡Uy!"})";
    const std::string abc =
        R"({"questionType":0,"questionText":"¿# cuál?","correctAnswers":"A","wrongAnswers":["B","C"],"correctFeedback":"¡Bien!","wrongFeedback":"¡Uy!"})";
    // Changes the first occurrence alone. `from` must be present, since replacing at a position
    // that was not found throws out_of_range.
    const auto with = [](std::string e, const std::string& from, const std::string& to) {
        e.replace(e.find(from), from.size(), to);
        return e;
    };
    // `error` is a piece of the message, not the whole. The five copies share the fault, so index
    // 0 is named, except for the repeated question, where the second copy is the first to clash.
    const struct {
        const char* name;
        std::string text;
        const char* error;  // "" for a pool that is read
    } cases[] = {
        {"a good pool of both kinds", Pool(Entries(yes, 3) + "," + Entries(abc, 3)), ""},
        {"not JSON", "{\"version\":1,", "is not valid JSON"},
        {"no version", with(Pool(yes, 5), "\"version\":1", "\"version\":2"), "has no \"version\" 1"},
        {"four questions", Pool(yes, 4), "at least 5 entries"},
        {"an unknown kind", Pool5(with(yes, "\"questionType\":1", "\"questionType\":2")),
         "questions[0].questionType"},
        {"an empty question", Pool5(with(yes, "¿# ok?", "")), "questions[0].questionText"},
        {"no wrong answers", Pool5(with(abc, "[\"B\",\"C\"]", "[]")),
         "questions[0].wrongAnswers must be a list"},
        {"a yes/no question answered Vale",
         Pool5(with(yes, "\"correctAnswers\":\"Sí\"", "\"correctAnswers\":\"Vale\"")),
         "must be \"Sí\" or \"No\""},
        {"a yes/no question with both wrong", Pool5(with(yes, "[\"No\"]", "[\"Sí\"]")),
         "the other one of the two"},
        {"a right answer also wrong", Pool5(with(abc, "[\"B\",\"C\"]", "[\"B\",\"A\"]")),
         "offers the answer \"A\" twice"},
        {"more wrong answers than buttons", Pool5(with(abc, "[\"B\",\"C\"]", "[\"B\",\"C\",\"D\",\"E\"]")),
         "at most 3 fit"},
        {"a question asked twice", Pool5(with(yes, "#", "")), "questions[1] asks"},
        {"a feedback that is a number", Pool5(with(yes, "\"¡Uy!\"", "3")), "questions[0].wrongFeedback"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The path is just a label for the message here; the text is passed in and no file is
        // opened.
        const std::vector<QuestionConfig> pool = QuestionPool::Parse(c.text, "data/q.json", error);
        if (std::string(c.error).empty()) {
            EXPECT_EQ(error, "") << c.name;
            EXPECT_EQ(pool.size(), 6u) << c.name;
            continue;
        }
        // No part of a faulty pool comes back, even where, as with the repeated question, the
        // first entry would be fine alone.
        EXPECT_TRUE(pool.empty()) << c.name;
        EXPECT_NE(error.find("question pool data/q.json: "), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    // The temporary folder lives until the end of this statement, so the folder exists during the
    // load and just the file is missing.
    EXPECT_TRUE(QuestionPool::Load(test::TempFolder().Path(), "data/none.json", error).empty());
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// The packaged pool: enough questions of both kinds, each one a short question a child can read, with
// its right answer among those the buttons show.
TEST(QuestionPoolContent, ThePackagedPoolIsReadyForChildren) {
    std::string error;
    const std::vector<QuestionConfig> pool =
        QuestionPool::Load(PASO_SOURCE_ASSETS, QuestionPool::kFile, error);
    // Stops here on a failed load, since the checks in the loop would pass over an empty pool
    // without testing anything.
    ASSERT_EQ(error, "");
    EXPECT_GE(pool.size(), 30u);
    int yesNo = 0;
    int yes = 0;
    std::set<std::string> answers;
    for (const QuestionConfig& q : pool) {
        SCOPED_TRACE(q.questionText);
        if (q.questionType == QuestionType::TrueOrFalse) {
            ++yesNo;
            yes += q.correctAnswers == QuestionConfig::kYes ? 1 : 0;
        } else {
            EXPECT_EQ(q.wrongAnswers.size(), 2u) << "three choices fill the three buttons";
        }
        const std::vector<std::string> shown = QuizGameManager::AnswersFor(q, 3);
        EXPECT_NE(std::find(shown.begin(), shown.end(), q.correctAnswers), shown.end());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. "¿" takes two bytes in UTF-8 and cannot be compared as one char, unlike the "?" at
        // the end.
        EXPECT_EQ(q.questionText.rfind("¿", 0), 0u) << "opens with ¿";
        EXPECT_EQ(q.questionText.back(), '?');
        // The size counts bytes, and "¿" and accented letters take two each, so a question at the
        // limit has fewer than 72 characters.
        EXPECT_LE(q.questionText.size(), 72u) << "two lines of the dialog";
        for (const std::string* feedback : {&q.correctFeedback, &q.wrongFeedback}) {
            EXPECT_EQ(feedback->rfind("¡", 0), 0u) << *feedback;
            // The mark may stand anywhere, so a feedback can go on after its exclamation.
            EXPECT_NE(feedback->find('!'), std::string::npos) << *feedback;
            EXPECT_LE(feedback->size(), 80u) << *feedback;
            EXPECT_EQ(feedback->find("  "), std::string::npos) << *feedback;
        }
        for (const std::string& a : q.wrongAnswers) EXPECT_LE(a.size(), 40u) << a;
        EXPECT_LE(q.correctAnswers.size(), 40u);
    }
    EXPECT_GE(yesNo, 10);
    EXPECT_GE(static_cast<int>(pool.size()) - yesNo, 10);
    // Right answers split between "Sí" and "No", so guessing one of them does not win.
    EXPECT_GE(yes, yesNo / 3);
    // With 12 yes/no questions a third is 4, so between 4 and 8 of them may be answered "Sí".
    EXPECT_LE(yes, yesNo - yesNo / 3);
}

}  // namespace
}  // namespace paso::game
