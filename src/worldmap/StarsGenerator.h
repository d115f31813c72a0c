#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Template.h"
#include "platform/ui/SpriteRenderer.h"

namespace paso::game {

// Twinkling stars over the map's sky: every second a handful of stars appear at random places of an
// area and each goes again a few seconds later.
class StarsGenerator : public Component {
public:
    // The stars go below this object, whose position they take as their origin.
    static constexpr const char* kBackgroundName = "Background";

    Template starTemplate;
    // The renderer whose area receives the stars.
    Ref<SpriteRenderer> sprite;
    float spaceHalfWith = 0.0f;
    float spaceHalfHeight = 0.0f;
    int starsPerSecond = 10;
    float starsTimeOnScreen = 10.0f;

    std::string Inspect() const override;

protected:
    void Start() override;

private:
    Routine Generate();
};

}  // namespace paso::game
