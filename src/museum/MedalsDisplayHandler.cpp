/*
 * Shows the medals page by page as cards while the museum panel is open. FixedUpdate compares the
 * panel with pageNumber, where 0 means that no page is shown, and starts the routine that creates
 * or removes cards. SetNextPage changes the number first and then runs RemoveCards, which builds
 * the new page after clearing the old one. busy_ keeps these routines from overlapping, since they
 * share the list of cards.
 */
#include "museum/MedalsDisplayHandler.h"

#include "museum/MedalContainerHandler.h"
#include "museum/MedalsHandler.h"
#include "museum/MuseumPanelsHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonWriter.h"
#include "platform/Wait.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"

namespace paso::game {

void MedalsDisplayHandler::Start() {
    if (!medalsHandler) medalsHandler = engine().FindObjectOfType<MedalsHandler>(true);
    const int count = MedalCount();
    // Rounds up so a last, partly filled page counts: with 8 cards to a page, 17 medals give (17 +
    // 7) / 8 = 3 pages. No medals give 0 pages.
    maxPages = (count + elementsPerPage - 1) / elementsPerPage;
}

int MedalsDisplayHandler::MedalCount() const {
    return medalsHandler ? static_cast<int>(medalsHandler->GetMedals().size()) : 0;
}

void MedalsDisplayHandler::FixedUpdate() {
    if (!panel || busy_) return;
    if (panel->IsActive() && pageNumber == 0) {
        pageNumber = 1;
        activeButtons_ = "Next";
        StartRoutine(CreateCards(pageNumber));
    } else if (!panel->IsActive() && pageNumber != 0) {
        // Set to 0 before the removal, so RemoveCards does not build a page again.
        pageNumber = 0;
        StartRoutine(RemoveCards());
    }
}

paso::Routine MedalsDisplayHandler::CreateCards(int pageToShow) {
    busy_ = true;
    MedalsHandler* handler = medalsHandler.Get();
    RectTransform* holder = page.Get();
    if (handler && holder && medalTemplate) {
        const float width = holder->size().x;
        int bottomRow = 0;
        const int count = MedalCount();
        // Stops at the end of the list as well as of the page, so the last page may hold fewer
        // cards.
        for (int i = elementsPerPage * (pageToShow - 1); i < elementsPerPage * pageToShow && i < count; ++i) {
            GameObject& card = engine().Instantiate(medalTemplate, holder->transform());
            card.SetName("Medal" + std::to_string(i));
            auto* rect = card.GetComponent<RectTransform>();
            auto* container = card.GetComponent<MedalContainerHandler>();
            if (!rect || !container) continue;
            container->MedalData(*handler, i);
            medals.push_back(*container);
            rect->SetPivot({0.0f, 1.0f});
            rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            // Cards fill two rows column by column, each column a quarter of the width apart. On
            // the first page cards 4 and 5 both get x = 0.5 of the width, one hung from the top
            // and the other standing on the bottom.
            rect->SetAnchoredPosition({width * 0.25f * static_cast<float>(bottomRow), 0.0f});
            if (i % 2 == 1) {
                if (auto* animator = card.GetComponent<paso::Animator>(); animator && animationDownToTop) {
                    animator->SetController(animationDownToTop);
                }
                rect->SetPivot({0.0f, 0.0f});
                rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
                // The column moves on only after its lower card, so a pair shares the same x.
                ++bottomRow;
            }
            // Cards wait inactive until the whole page is built, then the loop below switches them
            // on together.
            card.SetActive(false);
        }
        for (auto& card : medals) {
            if (card) card->gameObject().SetActive(true);
        }
    }
    co_await paso::NextFrame{};
    busy_ = false;
}

paso::Routine MedalsDisplayHandler::RemoveCards() {
    busy_ = true;
    const bool wasActive = panel && panel->IsActive();
    for (auto& card : medals) {
        if (card) card->IsHiding(true);
    }
    co_await paso::WaitSeconds{0.25f};
    // A card whose hiding animation has not reached its end by now goes anyway.
    for (auto& card : medals) {
        // A card may have destroyed itself during the wait, once its own FixedUpdate saw the
        // hiding state, so each Ref is tested.
        if (card) engine().Destroy(card->gameObject());
    }
    medals.clear();
    // Tells a page turn from a closing: after a turn pageNumber already names the new page, after
    // a closing it is 0. If the panel closes during the wait, the new cards are removed by the
    // next FixedUpdate that finds busy_ off.
    if (wasActive && pageNumber != 0) co_await CreateCards(pageNumber);
    busy_ = false;
}

// The number is a step, not a page: from page 2, -1 leads to page 1. Presses during a running
// change are dropped, not queued.
void MedalsDisplayHandler::SetNextPage(int number) {
    // A press that would leave the pages (a key or a tool pressing a button that is off) does nothing.
    if (busy_ || pageNumber + number < 1 || pageNumber + number > maxPages) return;
    pageNumber += number;
    if (pageNumber == 1)
        activeButtons_ = "Next";
    else if (pageNumber == maxPages)
        activeButtons_ = "Previous";
    else if (pageNumber >= 2 && pageNumber <= maxPages - 1)
        activeButtons_ = "All";
    StartRoutine(RemoveCards());
}

std::string MedalsDisplayHandler::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("pageNumber");
    w.Int(pageNumber);
    w.Key("maxPages");
    w.Int(maxPages);
    w.Key("activeButtons");
    w.String(activeButtons_);
    w.Key("cards");
    w.BeginArray();
    for (const auto& card : medals) {
        if (const MedalContainerHandler* c = card.Get(); c && c->MedalData())
            w.Int(c->MedalData()->MedalID());
    }
    w.EndArray();
    w.Key("busy");
    w.Bool(busy_);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
