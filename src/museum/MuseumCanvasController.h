#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Button;
class GameObject;
}  // namespace paso

namespace paso::game {

class MainCanvasController;
class MuseumTagsHandler;
class PlayerDataController;

// The museum's hub: the active tab, the block on tab changes while a tab opens, the claim window of
// the coupon cards and the payment of medal rewards.
class MuseumCanvasController : public paso::Component {
public:
    paso::Ref<paso::GameObject> claimGiftPanel;
    // The window's buttons in scene order: 0 closes, 1 accepts, 2 declines.
    std::vector<paso::Ref<paso::Button>> claimButtons;
    paso::Ref<PlayerDataController> playerDataController;
    // The top bar whose counters show a paid reward at once.
    paso::Ref<MainCanvasController> mainCanvas;

    MuseumTagsHandler* ActiveTag() const { return activeTag_.Get(); }
    // Clears the previous tab's flag, then records the new one.
    void ActiveTag(MuseumTagsHandler& tag);
    bool IsChangingPanel() const { return isChangingPanel_; }
    void IsChangingPanel(bool value) { isChangingPanel_ = value; }

    std::vector<paso::Ref<paso::Button>>& OpenClaimPanel();
    void CloseClaimWindow();
    // "Coins" and "Gems" add the quantity to the balance; any other type pays nothing.
    void AddMedalReward(const std::string& type, int quantity);

    std::string Inspect() const override;

protected:
    void Awake() override;

private:
    paso::Ref<MuseumTagsHandler> activeTag_;
    bool isChangingPanel_ = false;
};

}  // namespace paso::game
