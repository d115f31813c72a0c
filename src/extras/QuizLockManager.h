#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso::game {

// Keeps the quiz behind its blocking image unless the settings store's "UnlockedQuestions" is 1.
class QuizLockManager : public Component {
public:
    static constexpr const char* kUnlockedQuestions = "UnlockedQuestions";

    Ref<GameObject> blockingImage;

    void UnlockQuestionsGame();
    void BlockQuestionsGame();
    static bool IsUnlocked();

    std::string Inspect() const override;

protected:
    void Start() override;
    void Update() override;

private:
    void Refresh();
    // The value last shown, so the log tells each change once instead of every frame.
    std::optional<int> shown_;
};

}  // namespace paso::game
