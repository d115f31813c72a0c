#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Template.h"

namespace paso {
class RectTransform;
struct AnimatorController;
}  // namespace paso

namespace paso::game {

class MedalContainerHandler;
class MedalsHandler;
class MuseumPanelsHandler;

// Pages through the medal cards eight at a time: four columns a quarter of the page apart, even
// positions on the top row and odd ones on the bottom row. Page 0 means nothing is shown.
class MedalsDisplayHandler : public paso::Component {
public:
    paso::Template medalTemplate;
    paso::Ref<paso::RectTransform> page;
    // The animations of bottom-row cards, which open upwards.
    std::shared_ptr<const paso::AnimatorController> animationDownToTop;
    paso::Ref<MedalsHandler> medalsHandler;
    paso::Ref<MuseumPanelsHandler> panel;
    std::vector<paso::Ref<MedalContainerHandler>> medals;
    int maxPages = 0;
    int pageNumber = 0;
    static constexpr int elementsPerPage = 8;

    const std::string& ActiveButtons() const { return activeButtons_; }
    void SetNextPage(int number);
    // True while cards hide or appear: the page buttons wait for it.
    bool IsBusy() const { return busy_; }

    std::string Inspect() const override;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    paso::Routine CreateCards(int pageToShow);
    paso::Routine RemoveCards();
    int MedalCount() const;

    std::string activeButtons_ = "Next";
    bool busy_ = false;
};

}  // namespace paso::game
