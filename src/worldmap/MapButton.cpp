/*
 * Turns a tap on a capsule into a walk, a question and, on yes, a scene change. A tap that passes
 * the gate in OnClick reaches SetEndWayPoint, which fills the speech bubble, rewires its two
 * buttons and hands the road to MapPathing. Yes then runs ChangeScene, while no hides the bubble
 * and ends the walk. The bubble is looked up in the scene rather than owned, so it shows and obeys
 * the capsule whose walk started last.
 */
#include "worldmap/MapButton.h"

#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "shell/ScenesController.h"
#include "worldmap/MapPathing.h"

namespace paso::game {

void MapButton::Awake() { FindCollaborators(); }

void MapButton::Start() { FindCollaborators(); }

// Runs again before each walk, so an object missing at Awake or Start is picked up later.
// References already set are kept, but the button and text references are copied afresh from the
// bubble each time.
void MapButton::FindCollaborators() {
    if (!mapPathing) mapPathing = engine().FindObjectOfType<MapPathing>();
    if (!player) player = engine().FindObjectOfType<Player>();
    if (!globe) globe = engine().FindObjectOfType<PopUpGlobe>(true);
    if (PopUpGlobe* g = globe.Get()) {
        yesButton = g->yesButton;
        noButton = g->noButton;
        yesTouch = g->yesTouch;
        noTouch = g->noTouch;
        textMeshTitle = g->textMeshTitle;
        textMeshDescription = g->textMeshDescription;
    }
}

// Only the parent's position is added, not its scale or rotation: with the map at (20, 0), a point
// (3, 1) becomes (23, 1, 0).
std::vector<Vector3> MapButton::GetroadWaypoint() const {
    const Transform* map = transform().parent();
    const Vector3 origin = map ? map->position() : Vector3{};
    std::vector<Vector3> world;
    world.reserve(roadWaypoint.size());
    for (const Vector3& p : roadWaypoint) world.push_back({origin.x + p.x, origin.y + p.y, 0.0f});
    return world;
}

void MapButton::SetEndWayPoint(bool openGlobe) {
    FindCollaborators();
    const Ref<MapButton> self(*this);
    const Ref<PopUpGlobe> bubble = globe;
    const Ref<MapPathing> path = mapPathing;
    if (Button* yes = yesButton.Get()) {
        // Without this, yes would also run the listener of a capsule tapped earlier.
        yes->onClick.RemoveAllListeners();
        yes->onClick.AddListener([self] {
            if (self) self->ChangeScene();
        });
    }
    if (Button* no = noButton.Get()) {
        no->onClick.RemoveAllListeners();
        no->onClick.AddListener([bubble, path] {
            if (bubble) bubble->TriggerHideAnim();
            if (path) path->EnableSquareTransition();
        });
    }
    if (textMeshTitle) textMeshTitle->text = titleText;
    if (textMeshDescription) textMeshDescription->text = descriptionText;
    if (PopUpGlobe* g = globe.Get()) g->SetHeadImg(headSprite);
    if (MapPathing* p = mapPathing.Get())
        p->SetEndWaypointIndex(GetroadWaypoint(), globe.Get(), openGlobe, speed);
    // MapPathing::EnableSquareTransition sets the same two values for wandering.
    if (Player* avatar = player.Get()) {
        avatar->movementSmoothing = 0.35f;
        avatar->runSpeed = 52.0f;
    }
}

void MapButton::OnClick() {
    // The avatar cannot tap while it celebrates.
    if (!canTap || !player || !player->GetOnTapStatus()) return;
    SetEndWayPoint(true);
}

void MapButton::OnPointerClick(const PointerEventData&) { OnClick(); }

void MapButton::ChangeScene() {
    if (!engine().HasScene(sceneToLoad)) {
        // The bubble would stay up with a yes that does nothing: close it and keep the map usable.
        Log::Error("unknown scene: " + sceneToLoad);
        if (globe) globe->TriggerHideAnim();
        if (mapPathing) mapPathing->EnableSquareTransition();
        return;
    }
    if (auto* scenes = engine().FindObjectOfType<ScenesController>()) {
        scenes->Load(sceneToLoad);
    } else {
        engine().LoadScene(sceneToLoad);
    }
}

std::string MapButton::Inspect() const {
    JsonWriter writer;
    writer.BeginObject();
    writer.Key("titleText");
    writer.String(titleText);
    writer.Key("descriptionText");
    writer.String(descriptionText);
    writer.Key("sceneToLoad");
    writer.String(sceneToLoad);
    writer.Key("canTap");
    writer.Bool(canTap);
    writer.Key("speed");
    writer.Float(speed);
    writer.Key("roadPoints");
    writer.Int(static_cast<std::int64_t>(roadWaypoint.size()));
    writer.EndObject();
    return writer.Take();
}

}  // namespace paso::game
