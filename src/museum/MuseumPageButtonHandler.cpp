#include "museum/MuseumPageButtonHandler.h"

#include "museum/MedalsDisplayHandler.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"

namespace paso::game {

void MuseumPageButtonHandler::Start() {
    if (!button) button = GetComponent<paso::Button>();
    if (buttonName == "Previous") pageModifier = -1;
    if (!button) return;
    button->onClick.RemoveAllListeners();
    const paso::Ref<MuseumPageButtonHandler> self(this);
    button->onClick.AddListener([self] {
        if (self) self->SetNextPage();
    });
}

void MuseumPageButtonHandler::SetNextPage() {
    if (MedalsDisplayHandler* p = pager.Get()) p->SetNextPage(pageModifier);
}

void MuseumPageButtonHandler::FixedUpdate() {
    const MedalsDisplayHandler* p = pager.Get();
    if (!button || !p) return;
    const std::string& live = p->ActiveButtons();
    // Also off while a page changes, so a double tap turns one page, and when every medal fits on
    // one page, where there is nowhere to go.
    const bool onePage = p->maxPages <= 1;
    button->SetInteractable(!onePage && !p->IsBusy() && (live == buttonName || live == "All"));
}

}  // namespace paso::game
