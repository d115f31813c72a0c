#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "museum/Reward.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Template.h"

namespace paso {
class GameObject;
class RectTransform;
class Text;
}  // namespace paso

namespace paso::game {

class AccountSessionHandler;
class MuseumPanelsHandler;
class PlayerDataController;

// The coupons panel: fetches the backend's coupons once per visit, splits them by the child's step
// total into reached ones (one column at the top, each claimable) and ones still ahead (a grid of three
// columns below), and shows or hides the cards as its panel opens and closes.
class RewardsDisplayHandler : public paso::Component {
public:
    paso::Template ownedTemplate;
    paso::Template availableTemplate;
    paso::Ref<paso::RectTransform> container;
    paso::Ref<PlayerDataController> playerDataController;
    paso::Ref<MuseumPanelsHandler> panel;
    paso::Ref<AccountSessionHandler> session;
    // Says what the panel is doing while it has no card to show: loading, none yet, or a failed fetch.
    paso::Ref<paso::Text> statusLabel;
    RewardsReply reply;
    std::vector<Reward> ownedRewards;
    std::vector<Reward> availableRewards;
    std::vector<paso::Ref<paso::GameObject>> rewardsList;
    static constexpr int listColumns = 3;
    bool active = false;

    // The coupon service's address, a build setting (PASO_COUPON_ADDRESS), which tools and tests may
    // replace for the run.
    static std::string_view CouponAddress();
    static void OverrideCouponAddress(std::string address);

    // "ComperWithClaimeds": spelled so on purpose (docs/architecture.md, glossary).
    bool ComperWithClaimeds(const std::string& id);

    std::string Inspect() const override;

protected:
    void Awake() override;
    void Update() override;

private:
    paso::Routine Fetch();
    void CreateCards();
    void ShowStatus(const char* text);

    bool fetching_ = false;
};

}  // namespace paso::game
