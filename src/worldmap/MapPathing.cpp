/*
 * Moves the avatar towards one target point per frame and picks the next target when it gets
 * there. A walk set by SetEndWaypointIndex goes through buildingWaypoints one by one until Arrive
 * brakes the avatar and, if asked, opens the bubble; EnableSquareTransition ends that state.
 * Without a walk, the avatar stands still or, with canMoveRandom, strolls between the road points
 * in squareWayPoints. Waypoints mark where the feet go, so feetPos is subtracted to get the
 * position of the avatar itself.
 */
#include "worldmap/MapPathing.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "worldmap/CapsuleLevel.h"
#include "worldmap/PopUpGlobe.h"

namespace paso::game {

namespace {

// Points without a capsule count as id 0 and so sort to the front along with a capsule of that id.
int CapsuleIdOf(const Ref<GameObject>& point) {
    const CapsuleLevel* capsule = point ? point->GetComponent<CapsuleLevel>() : nullptr;
    return capsule ? capsule->GetCapsuleId() : 0;
}

}  // namespace

void MapPathing::Start() {
    avatarSpeed = mapSpeed;
    if (!player) player = engine().FindObjectOfType<Player>();
    squareWayPoints.clear();
    for (GameObject* point : engine().FindGameObjectsWithTag(kRoadPointTag))
        squareWayPoints.emplace_back(*point);
    if (engine().FindObjectOfType<CapsuleLevel>()) {
        // Puts the points in capsule order, which gives startWaypointIndex its meaning, so this
        // must come before SetStartWaypoint. Points with equal ids keep the order in which they
        // were found.
        std::stable_sort(squareWayPoints.begin(), squareWayPoints.end(),
                         [](const Ref<GameObject>& a, const Ref<GameObject>& b) {
                             return CapsuleIdOf(a) < CapsuleIdOf(b);
                         });
    }
    SetStartWaypoint(startWaypointIndex);
}

void MapPathing::SetStartWaypoint(int index) {
    squareWaypointIndex = index;
    Player* avatar = player.Get();
    if (!avatar) return;
    const Vector3 origin = avatar->transform().position();
    const GameObject* probe = avatar->GetGroundCheck();
    // Offset from the avatar's origin to its ground check, measured once here and reused for later
    // targets. Without a ground check, the origin itself is put on the waypoints.
    feetPos = probe ? probe->transform().position() - origin : Vector3{};
    if (index < 0 || index >= static_cast<int>(squareWayPoints.size()) || !squareWayPoints[index]) {
        // With no usable point the avatar stays put, and its own position becomes the target so
        // that Update doesn't pull it elsewhere.
        targetPos = origin;
        return;
    }
    const Vector3 point = squareWayPoints[index]->transform().position();
    Vector3 at = point - feetPos;
    at.z = 0.0f;
    avatar->transform().SetPosition(at);
    targetPos = at;
}

void MapPathing::SetEndWaypointIndex(std::vector<Vector3> points, PopUpGlobe* globe, bool openAtFinish,
                                     float speed) {
    openGlobe = openAtFinish;
    isHouseSelected = true;
    buildingWaypoints = std::move(points);
    // Already standing at the capsule (a new player's first one, or after a lost level): the bubble
    // opens where the avatar is instead of after a walk back along the road and forth again.
    if (player && !buildingWaypoints.empty()) {
        const Vector3 feet = player->transform().position() + feetPos;
        const Vector3 end = buildingWaypoints.back();
        const float dx = feet.x - end.x, dy = feet.y - end.y;
        // Squared distances are compared, which saves the root: feet off by 0.03 on both axes give
        // 0.0018, below 0.0025, and count as standing there.
        if (dx * dx + dy * dy < kAtCapsule * kAtCapsule)
            buildingWaypointIndex = static_cast<int>(buildingWaypoints.size()) - 1;
    }
    avatarSpeed = speed;
    globeUI = globe ? Ref<PopUpGlobe>(*globe) : Ref<PopUpGlobe>();
}

// Resets the index so the next walk starts at the first point of its road, and clears
// iSGlobeActive, without which Arrive would return early. The old road is kept, because
// ChooseTarget needs it for the step back.
void MapPathing::EnableSquareTransition() {
    buildingWaypointIndex = 0;
    isHouseSelected = false;
    iSGlobeActive = false;
    returnToPrev = true;
    if (canMoveRandom && player) {
        player->movementSmoothing = 0.35f;
        player->runSpeed = 52.0f;
    }
}

bool MapPathing::AtTarget() const {
    if (!player) return false;
    const Vector3 p = player->transform().position();
    const float dx = p.x - targetPos.x, dy = p.y - targetPos.y;
    // The limit is a squared distance, so it means 0.00001 units. Update lands exactly on the
    // target, and the margin only absorbs rounding.
    return dx * dx + dy * dy < 1e-10f;
}

void MapPathing::Update() {
    Player* avatar = player.Get();
    if (!avatar) return;
    // Straight towards the target, never past it.
    Vector3 p = avatar->transform().position();
    const float dx = targetPos.x - p.x, dy = targetPos.y - p.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float step = avatarSpeed * time().deltaTime();
    // At speed 4 and a frame of 0.05 s the step is 0.2; with 0.15 left the avatar is put on the
    // target instead of overshooting and turning back. This also keeps a zero distance out of the
    // division below.
    if (distance <= step || distance <= 0.0f) {
        p = {targetPos.x, targetPos.y, 0.0f};
    } else {
        p = {p.x + dx / distance * step, p.y + dy / distance * step, 0.0f};
    }
    avatar->transform().SetPosition(p);

    // During a walk the target is chosen anew each frame, so a tap on another capsule redirects
    // the avatar at once. While strolling, the current leg is finished first.
    if (AtTarget() || isHouseSelected) ChooseTarget();
    Face();
    // Checked after ChooseTarget, so a target that has just changed doesn't count as reached. The
    // raised index takes effect in the next frame's ChooseTarget.
    if (AtTarget() && isHouseSelected) {
        if (buildingWaypointIndex < static_cast<int>(buildingWaypoints.size()) - 1) {
            ++buildingWaypointIndex;
        } else {
            Arrive();
        }
    }
}

void MapPathing::ChooseTarget() {
    Vector3 point;
    if (isHouseSelected) {
        if (buildingWaypoints.empty()) return;
        // A tap on another capsule during a walk keeps the index; a shorter road ends at its capsule.
        const int last = static_cast<int>(buildingWaypoints.size()) - 1;
        point = buildingWaypoints[static_cast<std::size_t>(std::clamp(buildingWaypointIndex, 0, last))];
    } else if (!canMoveRandom) {
        return;
    } else if (returnToPrev) {
        // Used up by a single choice: the avatar first goes to the point before the capsule, and
        // random points follow from the next choice on.
        returnToPrev = false;
        // A road of one point has no point before its capsule: the avatar stays.
        if (buildingWaypoints.size() < 2) return;
        point = buildingWaypoints[buildingWaypoints.size() - 2];
    } else {
        const int count = static_cast<int>(squareWayPoints.size());
        if (count < 2) return;
        squareWaypointIndex = Random::Range(0, count - 1);
        const Ref<GameObject>& road = squareWayPoints[static_cast<std::size_t>(squareWaypointIndex)];
        if (!road) return;
        point = road->transform().position();
    }
    targetPos = point - feetPos;
    targetPos.z = 0.0f;
}

void MapPathing::Face() {
    Player* avatar = player.Get();
    Vector3 scale = avatar->transform().localScale();
    const float x = avatar->transform().position().x;
    // A positive x scale faces right. When the target is straight above or below, neither test
    // holds and the avatar keeps its facing.
    if ((scale.x > 0.0f && targetPos.x < x) || (!(scale.x > 0.0f) && targetPos.x > x)) {
        scale.x = -scale.x;
        avatar->transform().SetLocalScale(scale);
    }
}

// Update calls this every frame while the avatar stands at the end of a selected road, so it has
// to tolerate repeats.
void MapPathing::Arrive() {
    // Arriving again while the bubble is up neither reopens it nor brakes the avatar again.
    if (iSGlobeActive) return;
    if (openGlobe) {
        iSGlobeActive = true;
        const Ref<PopUpGlobe> globe = globeUI;
        Invoke(kGlobeDelay, [globe] {
            if (globe) globe->Show();
        });
    } else {
        // A walk without the bubble (onto a new map) ends here, so it brakes once; its index stays at
        // the capsule, so a tap on it opens the bubble straight away.
        isHouseSelected = false;
    }
    // Ends the capsule's own walking speed, so later strolling uses the map's.
    avatarSpeed = mapSpeed;
    if (player) player->StopMoving(200.0f);
}

std::string MapPathing::Inspect() const {
    JsonWriter writer;
    writer.BeginObject();
    writer.Key("startWaypointIndex");
    writer.Int(startWaypointIndex);
    writer.Key("squareWaypointIndex");
    writer.Int(squareWaypointIndex);
    writer.Key("buildingWaypointIndex");
    writer.Int(buildingWaypointIndex);
    writer.Key("roadPoints");
    writer.Int(static_cast<std::int64_t>(squareWayPoints.size()));
    writer.Key("walkPoints");
    writer.Int(static_cast<std::int64_t>(buildingWaypoints.size()));
    writer.Key("isHouseSelected");
    writer.Bool(isHouseSelected);
    writer.Key("iSGlobeActive");
    writer.Bool(iSGlobeActive);
    writer.Key("returnToPrev");
    writer.Bool(returnToPrev);
    writer.Key("openGlobe");
    writer.Bool(openGlobe);
    writer.Key("canMoveRandom");
    writer.Bool(canMoveRandom);
    writer.Key("avatarSpeed");
    writer.Float(avatarSpeed);
    writer.Key("targetX");
    writer.Float(targetPos.x);
    writer.Key("targetY");
    writer.Float(targetPos.y);
    writer.EndObject();
    return writer.Take();
}

}  // namespace paso::game
