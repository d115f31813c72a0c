#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Sprite.h"

namespace paso {
class Button;
class Image;
class Text;
}  // namespace paso

namespace paso::game {

class MuseumCanvasController;
class PlayerDataController;
struct Reward;

// A coupon the child's steps have reached: its message and the button that claims it through the
// museum's claim window.
class OwnedRewardHandler : public paso::Component {
public:
    paso::Ref<paso::Image> rewardIcon;
    paso::Ref<paso::Text> message;
    paso::Ref<paso::Button> claimButton;
    paso::Sprite openBox;
    paso::Ref<PlayerDataController> playerDataController;
    paso::Ref<MuseumCanvasController> museumCanvasController;
    std::string id;

    void SetData(const Reward& reward);
    void OpenClaimWindow();
    void ClaimReward();
    void CloseWindow();

    std::string Inspect() const override;

protected:
    void Start() override;

private:
    bool claimed_ = false;
};

}  // namespace paso::game
