/*
 * Fills the panel once from the player profile when it awakes and wires the next button; without a
 * profile the texts and pictures stay as they were laid out.
 */
#include "band/TestResultBehaviour.h"

#include <string>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

void TestResultBehaviour::Awake() {
    if (const PlayerDataController* profile = engine().FindObjectOfType<PlayerDataController>(true)) {
        if (avatarNameText) avatarNameText->text = profile->GetAvatarNickName();
        if (ageText) ageText->text = std::to_string(profile->GetUserAge());
        // Gender 0 selects the male pictures and any other value the female ones.
        const bool male = profile->GetAvatarGender() == 0;
        if (avatarImage) avatarImage->sprite = male ? maleAvatar : femaleAvatar;
        if (genderIcon) genderIcon->sprite = male ? maleIcon : femaleIcon;
    }
    if (nextButton) {
        nextButton->onClick.RemoveAllListeners();
        const paso::Ref<TestResultBehaviour> self = this;
        // The reference is tested on each click, since the listener may outlast the panel.
        nextButton->onClick.AddListener([self] {
            if (!self) return;
            self->gameObject().SetActive(false);
            if (self->avatrProgressionPanel) self->avatrProgressionPanel->SetActive(true);
        });
    }
}

}  // namespace paso::game
