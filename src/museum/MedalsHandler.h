#pragma once

#include <string>
#include <vector>

#include "museum/ScriptableMedal.h"
#include "platform/Ref.h"
#include "shell/MedalsCheck.h"

namespace paso::game {

class PlayerDataController;

// Keeps the ordered medal records, marks the ones the player has claimed and, each time the player
// heads for the museum, the ones whose condition is now met. Lives with the shared objects, so the
// scene loader finds it before the museum loads.
class MedalsHandler : public MedalsCheck {
public:
    static constexpr const char* kCatalogue = "data/medals.json";

    // Set with the scenes; read from the catalogue when left empty.
    std::vector<ScriptableMedal> medals;
    paso::Ref<PlayerDataController> playerDataController;

    // Once only: later calls do nothing.
    void InitElements();
    void ShortMedals();
    void FilterMedals();
    void CheckCondition() override;
    std::vector<ScriptableMedal>& GetMedals() { return medals; }

    // Whether the profile's counter has reached the medal's target. A counter past its target meets
    // it too: one upload can carry a child from below a step goal to well beyond it.
    static bool Meets(const ScriptableMedal& medal, const PlayerDataController& profile);
    // Whether the player has a medal waiting in the museum: met and not yet claimed. Only reads; the
    // walk that marks met medals still runs when the player heads for the museum.
    bool AnyReadyToClaim() const;

    std::string Inspect() const override;

protected:
    void Awake() override;

private:
    bool initialised_ = false;
    // The profile the flags were worked out for: a sign-up or login that brings another player's
    // profile starts the flags again.
    std::string profileEmail_;
};

}  // namespace paso::game
