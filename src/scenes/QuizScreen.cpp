/*
 * Builds the question game on three stacked canvases: the game screen with the end windows at the
 * bottom, the quiz above it and the circle transition on top. A QuizGameManager on the "Quiz"
 * object is given the questions, pictures, sounds and panels, and the dialogs drive it: the end of
 * the greeting and the end of a question's dialog both call SetNextQuestion. Playing again and
 * leaving are scene loads, so nothing is reset by hand. Two further builders add the quiz's button
 * to another canvas and the switch that opens or closes the quiz, both through QuizLockManager.
 */
#include "scenes/QuizScreen.h"

#include <memory>
#include <string>
#include <vector>

#include "extras/QuestionPool.h"
#include "extras/QuizBtn.h"
#include "extras/QuizGameManager.h"
#include "extras/QuizLockManager.h"
#include "extras/QuizPanel.h"
#include "extras/YesOrNoPanel.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "play/CircleAnimationTransition.h"
#include "play/DialogPanel.h"
#include "scenes/CircleTransitionBuilder.h"
#include "scenes/ShellSceneKit.h"
#include "shell/MainCanvasController.h"
#include "shell/ScenesController.h"

namespace paso::game {

using Kit = ShellSceneKit;
using Controller = AnimatorController;

namespace {

constexpr Color kBackdrop{0.05f, 0.05f, 0.2f, 0.55f};
// The greeting and the questions share this place. The shift to the right leaves room for Sofi:
// the box starts at 170 - 560 = -390, and her square ends at -640 + 180 = -460.
constexpr Vector2 kDialogAt{170, 190};
constexpr Vector2 kDialogSize{1120, 270};
constexpr Vector2 kAnswersAt{170, -215};
constexpr int kAbcButtons = 3;
constexpr const char* kAnswerFont = Text::kTitleFont;

Sprite Art(const std::string& file) { return Sprite{"art/extras/" + file}; }
Sprite Avatar(const std::string& file) { return Sprite{"art/play/avatar/" + file}; }

Text& AddText(Transform& parent, std::string name, std::string text, float size, Vector2 box, Vector2 at,
              Color color = Kit::kInk) {
    Text& label = UiBuilder::CreateLabel(parent, std::move(name), std::move(text), size, box, at);
    label.font = Text::kTitleFont;
    label.color = color;
    label.alignment = TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    return label;
}

// An answer panel pops in each time it is shown and shrinks away on "Hide", then switches itself off.
std::shared_ptr<const Controller> AnswerPanelAnimation() {
    // Built on the first call and then shared by both answer panels.
    static const auto controller = [] {
        auto c = std::make_shared<Controller>();
        // "Hide" names two links of one chain: this trigger, which starts "QuizPanelHiding", and
        // the event at the end of that state, which AddAnswerPanel binds to QuizPanel::Hide().
        // Without the event the panel would shrink to nothing but stay switched on.
        c->parameters.push_back({"Hide", Controller::ParameterType::Trigger, 0.0f});
        // The empty path aims the tracks at the object that carries the Animator. Both axes get
        // the same keys, so the panel keeps its proportions.
        const auto scale = [](std::vector<Controller::Keyframe> keys) {
            return std::vector<Controller::Track>{{"", Controller::Property::ScaleX, keys},
                                                  {"", Controller::Property::ScaleY, keys}};
        };
        Controller::Layer layer;
        layer.name = "Base";
        layer.defaultState = QuizPanel::kShowState;
        layer.states = {
            {QuizPanel::kShowState,
             0.25f,
             false,
             1.0f,
             scale({{0.0f, 0.6f}, {0.18f, 1.06f}, {0.25f, 1.0f}}),
             {}},
            {"QuizPanelHiding", 0.2f, false, 1.0f, scale({{0.0f, 1.0f}, {0.2f, 0.0f}}), {{1.0f, "Hide"}}},
            {"QuizPanelHidden", 0.1f, true, 1.0f, scale({{0.0f, 0.0f}}), {}},
        };
        // The first transition waits for the trigger. The second has no condition and leaves at
        // exit time 1.0, when the shrinking has played through. "QuizPanelHidden" then holds the
        // scale at 0, so the panel does not spring back to full size while it is still on.
        layer.transitions = {
            {QuizPanel::kShowState, "QuizPanelHiding", {{"Hide", Controller::ConditionMode::If, 0.0f}}, {}},
            {"QuizPanelHiding", "QuizPanelHidden", {}, 1.0f},
        };
        c->layers.push_back(std::move(layer));
        return std::shared_ptr<const Controller>(c);
    }();
    return controller;
}

// An end window pops in; on a win its stars keep beating gently.
std::shared_ptr<const Controller> EndPanelAnimation(bool stars) {
    auto c = std::make_shared<Controller>();
    const auto scale = [](const std::string& path, std::vector<Controller::Keyframe> keys) {
        return std::vector<Controller::Track>{{path, Controller::Property::ScaleX, keys},
                                              {path, Controller::Property::ScaleY, keys}};
    };
    Controller::Layer layer;
    layer.name = "Base";
    layer.defaultState = "EndPanelShow";
    std::vector<Controller::Track> beat;
    if (stars) {
        for (int i = 0; i < 3; ++i) {
            // The stars beat in turn: star 0 peaks at 0.2 s, star 1 at 0.4 and star 2 at 0.6. Star
            // 2 is back at rest at 0.8, which leaves a pause of 0.4 s before the 1.2 s loop starts
            // again. Key times have to stay in order and within those 1.2 s.
            const float at = 0.2f * static_cast<float>(i);
            // The path must match the names of the objects: "Panel" from AddEndPanel and "Star0"
            // to "Star2" from QuizScreen::Build. The returned vector lives until the loop ends, so
            // its tracks can be moved out.
            for (auto& track :
                 scale("Panel/Star" + std::to_string(i),
                       {{0.0f, 1.0f}, {at, 1.0f}, {at + 0.2f, 1.15f}, {at + 0.4f, 1.0f}, {1.2f, 1.0f}})) {
                beat.push_back(std::move(track));
            }
        }
    }
    layer.states = {
        {"EndPanelShow",
         0.35f,
         false,
         1.0f,
         scale("Panel", {{0.0f, 0.6f}, {0.25f, 1.06f}, {0.35f, 1.0f}}),
         {}},
        {"EndPanelIdle", 1.2f, true, 1.0f, std::move(beat), {}},
    };
    // The pop-in plays once and nothing leads back to it. Without stars the idle state has no
    // tracks, and the window just stands still.
    layer.transitions = {{"EndPanelShow", "EndPanelIdle", {}, 1.0f}};
    c->layers.push_back(std::move(layer));
    return c;
}

GameObject& AddAnswerPanel(Transform& parent, std::string name) {
    GameObject& panel = UiBuilder::CreateRect(parent, std::move(name), {1200, 520}, kAnswersAt);
    auto& anim = panel.AddComponent<Animator>();
    anim.SetController(AnswerPanelAnimation());
    auto& quizPanel = panel.AddComponent<QuizPanel>();
    quizPanel.anim = anim;
    anim.BindEvent("Hide", quizPanel, [&quizPanel] { quizPanel.Hide(); });
    panel.SetActive(false);
    return panel;
}

// The label's box leaves 35 units free on the left and right and 15 above and below: a button of
// 520 by 200 gives a text box of 450 by 170. QuizBtn gets five more pictures to put in place of
// the one set on the Image.
QuizBtn& AddAnswerButton(Transform& panel, std::string name, Vector2 size, Vector2 at, float fontSize) {
    GameObject& o = UiBuilder::CreateRect(panel, std::move(name), size, at);
    o.AddComponent<Image>().sprite = Art("answer.svg");
    auto& button = o.AddComponent<Button>();
    // The pressed picture shows the press; the tint would only darken it twice.
    button.colors.pressedColor = Color::White();
    Text& label =
        AddText(o.transform(), "Text", "", fontSize, {size.x - 70, size.y - 30}, {0, 6}, Color::White());
    label.font = kAnswerFont;
    // The answers are said after the question, which is still being said when they show.
    Kit::Spoken(label, paso::VoiceChannel::Cue::Queue);
    auto& quizBtn = o.AddComponent<QuizBtn>();
    quizBtn.label = label;
    quizBtn.pressedSprite = Art("answer_pressed.svg");
    quizBtn.yesSprite = Art("answer_yes.svg");
    quizBtn.noSprite = Art("answer_no.svg");
    quizBtn.yesPressedSprite = Art("answer_yes_pressed.svg");
    quizBtn.noPressedSprite = Art("answer_no_pressed.svg");
    return quizBtn;
}

// The box gets no place of its own and starts switched off. That suits the questions, whose parent
// panel already stands at kDialogAt; Build moves the greeting there itself.
DialogPanel& AddDialog(Transform& parent, std::string name, std::vector<std::string> sentences) {
    Image& box =
        UiBuilder::CreateImage(parent, std::move(name), Sprite{"art/play/dialog_box.svg"}, kDialogSize);
    box.raycastTarget = false;
    Text& text = AddText(box.transform(), "Text", "", 58, {kDialogSize.x - 110, kDialogSize.y - 60}, {0, 4});
    auto& dialog = box.gameObject().AddComponent<DialogPanel>();
    dialog.textDisplay = text;
    dialog.sentences = std::move(sentences);
    dialog.typingSpeed = 0.03f;
    box.gameObject().SetActive(false);
    return dialog;
}

// Sofi, drawn from the avatar's parts: head, face and hair share one square, the torso hangs below.
Image& AddSofi(Transform& parent) {
    GameObject& sofi = UiBuilder::CreateRect(parent, "Sofi", {360, 520}, {-640, -40});
    constexpr float kHead = 330.0f;
    // Turns units in which the head is 140 wide into screen units: 330 / 140 is about 2.357, so
    // the torso of 90 by 80 becomes about 212 by 189.
    constexpr float kScale = kHead / 140.0f;
    const Vector2 headAt{0, 90};
    // The torso's centre lies 52 + 40 units below the head's, 40 being half its height: y = 90 -
    // 92 * 2.357, about -127. Its top, near -33, reaches above the lower edge of the head's square
    // at -75, so the two overlap. It is created first so that head, face and hair lie over it.
    UiBuilder::CreateImage(sofi.transform(), "Torso", Avatar("torso_s2_f.svg"), {90 * kScale, 80 * kScale},
                           {headAt.x, headAt.y - 52 * kScale - 40 * kScale})
        .raycastTarget = false;
    UiBuilder::CreateImage(sofi.transform(), "Head", Avatar("head_t2_f.svg"), {kHead, kHead}, headAt)
        .raycastTarget = false;
    Image& face =
        UiBuilder::CreateImage(sofi.transform(), "Face", Avatar("face_0_f.svg"), {kHead, kHead}, headAt);
    face.raycastTarget = false;
    UiBuilder::CreateImage(sofi.transform(), "Hair", Avatar("hair_h3_f.svg"), {kHead, kHead}, headAt)
        .raycastTarget = false;
    // The face is the one part handed back, because Build gives it to the manager together with
    // the asking, right and wrong pictures.
    return face;
}

// A window of the game screen at the end of the quiz: a title, its pictures, the score and two ways on.
GameObject& AddEndPanel(Transform& canvas, std::string name, std::string title, Text*& score) {
    GameObject& root = UiBuilder::CreateStretched(canvas, std::move(name));
    root.AddComponent<Image>().color = kBackdrop;
    Image& panel =
        UiBuilder::CreateImage(root.transform(), "Panel", Sprite{"art/shell/panel.svg"}, {1150, 800});
    Kit::AddTitle(panel.transform(), "Title", std::move(title), 84, {0, 325});
    // The caller gets the still empty label through the reference parameter. Build starts with a
    // null pointer and may pass it to the manager only after this call.
    score = &Kit::Spoken(AddText(panel.transform(), "Score", "", 60, {1000, 90}, {0, -95}));
    Button& again =
        Kit::AddWideButton(panel.transform(), "AgainButton", "Otra vez", "button_wide.svg", {-270, -270});
    Kit::BindSceneLoad(again, QuizScreen::kSceneName);
    Button& home =
        Kit::AddWideButton(panel.transform(), "HomeButton", "Inicio", "button_wide_red.svg", {270, -270});
    Kit::BindSceneLoad(home, ScenesController::kHomeScreen);
    auto& keys = root.AddComponent<Panel>();
    keys.mainButton = again;
    keys.cancelButton = home;
    root.SetActive(false);
    return root;
}

}  // namespace

void QuizScreen::Build(Engine& engine) {
    Kit::AddSharedObjects(engine);
    Kit::AddCamera(engine, Kit::kSky);

    // The game screen under the quiz, with the end windows.
    GameObject& mainObject = Kit::AddCanvas(engine, MainCanvasController::kCanvasName);
    Transform& main = mainObject.transform();
    Kit::AddBackground(main, "game_background.svg");
    Kit::AddTitle(main, "Title", "Preguntas", 120, {0, 300}).color = Kit::kOrange;
    MainCanvasController& topBar = Kit::AddGameTopBar(main, Kit::TopBarButton::Home);
    // It lies on the lower canvas, behind the background of the quiz, so the quiz has to be out of
    // the way for the message to be seen.
    GameObject& unavailable = UiBuilder::CreateRect(main, "Unavailable", {1300, 300}, {0, -40});
    Kit::Spoken(AddText(unavailable.transform(), "Text", "Las preguntas no están listas. ¡Vuelve más tarde!",
                        60, {1200, 260}, {0, 0}));
    unavailable.SetActive(false);
    Text* winScore = nullptr;
    GameObject& win = AddEndPanel(main, "WinPanel", "¡Ganaste!", winScore);
    Transform& winInside = *win.transform().Find("Panel");
    for (int i = 0; i < 3; ++i) {
        const float x = static_cast<float>(i - 1) * 190.0f;
        UiBuilder::CreateImage(winInside, "Star" + std::to_string(i), Art("star.svg"), {170, 170},
                               {x, i == 1 ? 175.0f : 150.0f})
            .raycastTarget = false;
    }
    UiBuilder::CreateImage(winInside, "Gem", Sprite{"art/shell/icon_gem.svg"}, {110, 110}, {-70, 20})
        .raycastTarget = false;
    AddText(winInside, "Gems", "+" + std::to_string(QuizGameManager::kGemsToEarn), 84, {200, 110}, {70, 20},
            Kit::kOrange);
    win.AddComponent<Animator>().SetController(EndPanelAnimation(true));
    Text* loseScore = nullptr;
    GameObject& lose = AddEndPanel(main, "LosePanel", "¡Casi lo logras!", loseScore);
    lose.AddComponent<Animator>().SetController(EndPanelAnimation(false));
    Kit::Spoken(AddText(*lose.transform().Find("Panel"), "Hint",
                        "Con 3 respuestas buenas ganas 2 gemas. ¡Inténtalo otra vez!", 52, {950, 190},
                        {0, 110}))
        .wrap = true;

    // The quiz, over the game screen while it runs.
    GameObject& quizCanvas = UiBuilder::CreateCanvas(engine, "QuizCanvas", 1);
    quizCanvas.GetComponent<paso::Canvas>()->expand = true;
    GameObject& quizObject = UiBuilder::CreateStretched(quizCanvas.transform(), "Quiz");
    Transform& quiz = quizObject.transform();
    Kit::AddBackground(quiz, "game_background.svg");
    Button& exit = Kit::AddRoundButton(quiz, "ExitButton", "icon_home.svg", 130, {-110, -95}, {1.0f, 1.0f});
    Kit::BindSceneLoad(exit, ScenesController::kHomeScreen);
    quizObject.AddComponent<Panel>().cancelButton = exit;

    auto& manager = quizObject.AddComponent<QuizGameManager>();
    std::string error;
    // A failed load does not stop the build: the error is logged, the manager keeps what Load
    // returned, and the rest of the screen is made as usual.
    manager.questions = QuestionPool::Load(Files::AssetsFolder(), QuestionPool::kFile, error);
    if (!error.empty()) Log::Error(error);
    manager.mainCanvas = topBar;
    manager.unavailableMessage = unavailable;
    manager.winPanel = win;
    manager.losePanel = lose;
    manager.winScore = winScore;
    manager.loseScore = loseScore;
    manager.correctSprite = Art("counter_right.svg");
    manager.wrongSprite = Art("counter_wrong.svg");
    manager.sofiFace = AddSofi(quiz);
    manager.askingFace = Avatar("face_0_f.svg");
    manager.rightFace = Avatar("face_4_f.svg");
    manager.wrongFace = Avatar("face_1_f.svg");
    manager.rightSound = "sounds/heal.wav";
    manager.wrongSound = "sounds/hit_girl.wav";
    manager.winSound = "sounds/win.wav";

    // The row of marks, one per question.
    GameObject& counter = UiBuilder::CreateRect(quiz, "SofiCounter", {800, 120}, {170, 385});
    // The 2 centres a row of five: x = -280, -140, 0, 140, 280. Another questionNumber would push
    // the row off centre, and the "5 preguntas" of the greeting would have to change with it.
    for (int i = 0; i < manager.questionNumber; ++i) {
        UiBuilder::CreateImage(counter.transform(), "Counter" + std::to_string(i), Art("counter_empty.svg"),
                               {100, 100}, {static_cast<float>(i - 2) * 140.0f, 0})
            .raycastTarget = false;
    }
    manager.sofiCounter = counter;

    // Sofi greets first; the end of her greeting asks the first question.
    const Ref<QuizGameManager> self(manager);
    DialogPanel& intro = AddDialog(
        quiz, "IntroDialog",
        {"¡Hola! Soy Sofi. ¿Sabes cuidar tu cuerpo?", "Responde 5 preguntas. ¡Con 3 buenas ganas 2 gemas!"});
    intro.automaticScrolling = true;
    intro.GetComponent<RectTransform>()->SetAnchoredPosition(kDialogAt);
    const Ref<DialogPanel> introRef(intro);
    // The greeting is taken away before the first question is asked, since both boxes stand in the
    // same place. The listener holds Refs and tests them, so an empty one just skips its step. The
    // greeting passes a fixed 0.3, while the questions below pass kFeedbackSeconds.
    intro.onDialogEnd.AddListener([self, introRef] {
        if (introRef) introRef->Desactive();
        if (self) self->SetNextQuestion(0.3f);
    });
    // Switched on last, when the sentences, the place and the listener are set, because AddDialog
    // leaves the box off.
    intro.gameObject().SetActive(true);

    GameObject& questionPanel = UiBuilder::CreateRect(quiz, "QuestionPanel", kDialogSize, kDialogAt);
    for (int i = 0; i < manager.questionNumber; ++i) {
        // Made without sentences, so the text has to be filled in while the quiz runs. If the
        // greeting and five questions each end once, SetNextQuestion is called six times; the last
        // call comes when no question is left.
        DialogPanel& d = AddDialog(questionPanel.transform(), "Question" + std::to_string(i), {});
        d.onDialogEnd.AddListener([self] {
            if (self) self->SetNextQuestion(kFeedbackSeconds);
        });
    }
    manager.questionPanel = questionPanel;

    GameObject& yesOrNo = AddAnswerPanel(quiz, "YesOrNoPanel");
    auto& yesNo = yesOrNo.AddComponent<YesOrNoPanel>();
    yesNo.yesButton = AddAnswerButton(yesOrNo.transform(), "YesButton", {520, 200}, {-300, 60}, 84);
    yesNo.noButton = AddAnswerButton(yesOrNo.transform(), "NoButton", {520, 200}, {300, 60}, 84);
    manager.yesOrNoPanel = yesOrNo;

    GameObject& abc = AddAnswerPanel(quiz, "AbcPanel");
    for (int i = 0; i < kAbcButtons; ++i) {
        // Three rows at y = 155, 0 and -155, which leaves 15 between buttons 140 high. The
        // returned QuizBtn is not kept, so these buttons are reached as children of the panel,
        // unlike the yes and no buttons, which are stored in fields.
        AddAnswerButton(abc.transform(), "Answer" + std::to_string(i), {1000, 140},
                        {0, 155 - static_cast<float>(i) * 155}, 50);
    }
    manager.AbcPanel = abc;

    // The circle that hands the screen from the quiz to the end window, over both canvases.
    GameObject& transitionCanvas = UiBuilder::CreateCanvas(engine, "TransitionCanvas", 2);
    manager.transition = CircleTransitionBuilder::Add(transitionCanvas.transform()).gameObject();
}

void QuizScreen::AddHomeButton(Transform& canvas) {
    Button& button = Kit::AddRoundButton(canvas, "QuizButton", "icon_play.svg", 150, {-370, 20});
    Text& caption = AddText(canvas, "QuizCaption", "Preguntas", 44, {300, 60}, {-370, -86}, Color::White());
    caption.raycastTarget = false;
    // Replaces the icon just given to AddRoundButton with the picture from the extras folder. This
    // relies on the round button having a child "Icon" with an Image.
    button.transform().Find("Icon")->gameObject().GetComponent<Image>()->sprite = Art("quiz_icon.svg");
    Kit::BindSceneLoad(button, kSceneName);
    // Over the button while the quiz is closed; it takes the taps and tells who opens it.
    GameObject& lock = UiBuilder::CreateRect(button.transform(), "Lock", {170, 170}, {0, 0});
    // Fully transparent, yet it still catches taps. At 170 square it reaches 10 beyond the 150
    // button on each side, so a tap on the closed quiz goes to `locked` and not to the button that
    // loads the scene.
    lock.AddComponent<Image>().color = Color{1.0f, 1.0f, 1.0f, 0.0f};
    UiBuilder::CreateImage(lock.transform(), "Icon", Art("lock.svg"), {96, 108}, {52, -28}).raycastTarget =
        false;
    Button& locked = lock.AddComponent<Button>();
    Kit::SpokenAs(locked, "Preguntas");
    // On a cream pill over the greeting while it shows: white letters do not read on the sky.
    Image& hint = UiBuilder::CreateImage(canvas, "QuizLockedHint", Sprite{"art/shell/counter.svg"},
                                         {900, 130}, {0, 235});
    hint.raycastTarget = false;
    Kit::Spoken(AddText(hint.transform(), "Text", "Un adulto puede abrir las preguntas en Ajustes.", 44,
                        {840, 110}, {0, 2}));
    hint.gameObject().SetActive(false);
    // The manager sits on the button and not on the lock it controls: a component on the lock
    // would be switched off together with it.
    auto& manager = button.gameObject().AddComponent<QuizLockManager>();
    manager.blockingImage = lock;
    manager.lockedHint = hint.gameObject();
    const Ref<QuizLockManager> lockRef(manager);
    locked.onClick.AddListener([lockRef] {
        if (lockRef) lockRef->ShowLockedHint();
    });
}

void QuizScreen::AddParentsSwitch(Transform& parent) {
    // Green "open" under a pink "closed" that covers it while the quiz is locked.
    GameObject& o = UiBuilder::CreateRect(parent, "QuizSwitch", {560, 100}, {420, -345});
    o.AddComponent<Image>().sprite = Sprite{"art/shell/button_wide.svg"};
    Button& button = o.AddComponent<Button>();
    AddText(o.transform(), "Text", "Preguntas: abiertas", 44, {520, 80}, {0, 4}, Color::White());
    Image& closed =
        UiBuilder::CreateImage(o.transform(), "Closed", Sprite{"art/shell/button_wide_red.svg"}, {560, 100});
    // Taps pass through to the green button underneath, so one listener serves both states. If
    // this picture took them, a closed quiz could not be opened here.
    closed.raycastTarget = false;
    AddText(closed.transform(), "Text", "Preguntas: cerradas", 44, {520, 80}, {0, 4}, Color::White());
    auto& lock = o.AddComponent<QuizLockManager>();
    lock.blockingImage = closed.gameObject();
    const Ref<QuizLockManager> lockRef(lock);
    button.onClick.AddListener([lockRef] {
        if (!lockRef) return;
        // The state is asked for at the moment of the tap, through a static call and not from the
        // picture shown, and the opposite is then done.
        if (QuizLockManager::IsUnlocked()) {
            lockRef->BlockQuestionsGame();
        } else {
            lockRef->UnlockQuestionsGame();
        }
    });
}

}  // namespace paso::game
