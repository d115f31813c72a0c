#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace paso {
class Text;
}

namespace paso::game {

struct Reward;

// A coupon still ahead: its step goal, what it is, how many are left and until when.
class AvailableRewardHandler : public paso::Component {
public:
    paso::Ref<paso::Text> goalText;
    paso::Ref<paso::Text> description;
    paso::Ref<paso::Text> availability;
    paso::Ref<paso::Text> date;

    void SetData(const Reward& reward);
};

}  // namespace paso::game
