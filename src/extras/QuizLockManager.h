#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/RoutineHandle.h"

namespace paso::game {

// Keeps the quiz behind its blocking image unless the settings store's "UnlockedQuestions" is 1.
class QuizLockManager : public Component {
public:
    static constexpr const char* kUnlockedQuestions = "UnlockedQuestions";

    Ref<GameObject> blockingImage;
    // Shown for a while when the locked quiz is tapped: who can open it.
    Ref<GameObject> lockedHint;
    float hintSeconds = 3.0f;

    void UnlockQuestionsGame();
    void BlockQuestionsGame();
    void ShowLockedHint();
    static bool IsUnlocked();

    std::string Inspect() const override;

protected:
    void Start() override;
    void Update() override;

private:
    void Refresh();
    Routine HideHintLater();
    // The value last shown, so the log tells each change once instead of every frame.
    std::optional<int> shown_;
    RoutineHandle hint_;
};

}  // namespace paso::game
