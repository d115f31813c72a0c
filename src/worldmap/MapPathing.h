#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vector3.h"
#include "play/Player.h"

namespace paso::game {

class PopUpGlobe;

// Moves the avatar on the world map: it stands on the road point where it last was, walks a
// capsule's road when a capsule is tapped and opens the speech bubble on arrival. In wandering mode
// it strolls between random road points while no walk is in progress.
class MapPathing : public Component {
public:
    static constexpr const char* kRoadPointTag = "RoadPoint";
    // Seconds between the arrival and the bubble.
    static constexpr float kGlobeDelay = 0.5f;
    // How near its capsule the avatar's feet count as standing there, world units.
    static constexpr float kAtCapsule = 0.05f;

    float mapSpeed = 1.0f;
    int startWaypointIndex = 0;
    bool canMoveRandom = false;
    std::vector<Ref<GameObject>> squareWayPoints;
    std::vector<Vector3> buildingWaypoints;
    int squareWaypointIndex = 0;
    int buildingWaypointIndex = 0;
    bool isHouseSelected = false;
    bool iSGlobeActive = false;
    bool returnToPrev = false;
    bool openGlobe = false;
    float avatarSpeed = 0.0f;
    Ref<PopUpGlobe> globeUI;
    Ref<Player> player;
    Vector3 feetPos;
    Vector3 targetPos;

    // The bubble's no: the walk is over; in wandering mode the avatar steps back and strolls on.
    void EnableSquareTransition();
    void SetEndWaypointIndex(std::vector<Vector3> points, PopUpGlobe* globe, bool openAtFinish, float speed);
    void SetStartWaypoint(int index);

    std::string Inspect() const override;

protected:
    void Start() override;
    void Update() override;

private:
    bool AtTarget() const;
    void ChooseTarget();
    void Face();
    void Arrive();
};

}  // namespace paso::game
