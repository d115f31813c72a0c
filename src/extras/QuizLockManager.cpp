#include "extras/QuizLockManager.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/Wait.h"

namespace paso::game {

bool QuizLockManager::IsUnlocked() { return SettingsStore::GetInt(kUnlockedQuestions) == 1; }

void QuizLockManager::UnlockQuestionsGame() {
    SettingsStore::SetInt(kUnlockedQuestions, 1);
    Refresh();
}

void QuizLockManager::BlockQuestionsGame() {
    SettingsStore::SetInt(kUnlockedQuestions, 0);
    Refresh();
}

void QuizLockManager::Start() { Refresh(); }

void QuizLockManager::ShowLockedHint() {
    if (!lockedHint) return;
    lockedHint->SetActive(true);
    // A second tap keeps it up for the whole time again.
    StopRoutine(hint_);
    hint_ = StartRoutine(HideHintLater());
}

Routine QuizLockManager::HideHintLater() {
    co_await WaitSeconds{hintSeconds};
    hint_ = {};
    if (lockedHint) lockedHint->SetActive(false);
}

// The store may change from elsewhere (another screen, a tool), so it is read every frame.
void QuizLockManager::Update() { Refresh(); }

void QuizLockManager::Refresh() {
    const int value = SettingsStore::GetInt(kUnlockedQuestions);
    if (blockingImage) blockingImage->SetActive(value != 1);
    if (shown_ == value) return;
    shown_ = value;
    Log::Info("PF" + std::to_string(value));
}

std::string QuizLockManager::Inspect() const {
    return std::string("{\"unlocked\":") + (IsUnlocked() ? "true" : "false") + "}";
}

}  // namespace paso::game
