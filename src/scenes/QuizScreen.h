#pragma once

namespace paso {
class Engine;
class Transform;
}  // namespace paso

namespace paso::game {

// The quiz scene: a game screen with the top bar, and over it the quiz with its character Sofi, her
// dialog, the row of answer marks and the two answer panels; the win and lose windows wait on the
// game screen. Positions are in canvas units (1920×1080 reference pixels, y up).
class QuizScreen {
public:
    static constexpr const char* kSceneName = "QuizScreen";
    // Seconds the feedback stays on screen before the next question.
    static constexpr float kFeedbackSeconds = 1.5f;

    static void Build(paso::Engine& engine);
    // The home screen's quiz button behind its lock.
    static void AddHomeButton(paso::Transform& canvas);
    // The parent's switch that opens and closes the quiz.
    static void AddParentsSwitch(paso::Transform& parent);
};

}  // namespace paso::game
