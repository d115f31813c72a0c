#include "scenes/CircleTransitionBuilder.h"

#include <memory>

#include "platform/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"
#include "play/CircleAnimationTransition.h"

namespace paso::game {

namespace {

// The drawing is 200 px across; 28 times that covers a 21:9 canvas (2520 × 1080 reference pixels)
// from any point on it.
constexpr float kCircleSize = 200.0f;
constexpr float kCoverScale = 28.0f;

std::shared_ptr<const AnimatorController> TransitionAnimation() {
    static const std::shared_ptr<const AnimatorController> animation = [] {
        using C = AnimatorController;
        C c;
        C::Layer layer;
        layer.name = "Base";
        C::State grow;
        grow.name = CircleAnimationTransition::kTransitionState;
        grow.duration = CircleTransitionBuilder::kDuration;
        // Slow at first, so the eye sees the circle leave its point, then fast to cover the screen.
        const std::vector<C::Keyframe> scale{{0, 0},
                                             {0.2f, kCoverScale * 0.15f},
                                             {0.45f, kCoverScale},
                                             {0.55f, kCoverScale},
                                             {0.8f, kCoverScale * 0.15f},
                                             {1.0f, 0}};
        grow.tracks.push_back({"", C::Property::ScaleX, scale});
        grow.tracks.push_back({"", C::Property::ScaleY, scale});
        // The panels change while the circle covers the whole screen.
        grow.events.push_back({0.5f, CircleAnimationTransition::kPanelTransitionEvent});
        grow.events.push_back({1.0f, CircleAnimationTransition::kDisableTransitionEvent});
        layer.states.push_back(std::move(grow));
        c.layers.push_back(std::move(layer));
        return std::make_shared<const C>(std::move(c));
    }();
    return animation;
}

}  // namespace

CircleAnimationTransition& CircleTransitionBuilder::Add(Transform& canvas, std::string name) {
    // The circle takes the pointer while it plays, so a tap cannot reach a panel being swapped.
    Image& circle = UiBuilder::CreateImage(canvas, std::move(name), Sprite{"art/play/transition_circle.svg"},
                                           {kCircleSize, kCircleSize});
    GameObject& o = circle.gameObject();
    o.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    o.AddComponent<Animator>().SetController(TransitionAnimation());
    auto& transition = o.AddComponent<CircleAnimationTransition>();
    o.SetActive(false);
    return transition;
}

}  // namespace paso::game
