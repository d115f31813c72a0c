/*
 * Assembles the playable avatar in code: a physics body at the root, a "Mesh" child carrying the
 * layered body parts, probes, an attack area, particle emitters and the Player component that
 * receives references to them. Looks are chosen by frame index, so the sprite lists share one
 * gender-and-id layout. Movement comes from an animator controller that is built once from keyed
 * poses and addresses the parts by object path, so names used in AvatarBuilder::Create and in the
 * animation must agree. LevelLayers separately names the physics layers and decides which of them
 * meet.
 */
#include "scenes/AvatarBuilder.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/ParticleEmitter.h"
#include "platform/ui/SpriteFrames.h"
#include "platform/ui/SpriteRenderer.h"
#include "play/AttackCollider.h"
#include "play/Player.h"
#include "play/SpecialAttack.h"

namespace paso::game {

namespace {

using Controller = AnimatorController;
using Property = Controller::Property;

// These counts must match the art: four tones mean that arm_t0 to arm_t3 and the head_t files for
// both genders exist. Raising a count without adding files asks for sprites that are not there.
constexpr int kTones = 4;
constexpr int kHairs = 6;
constexpr int kSkins = 6;
constexpr int kFaces = 5;
// The position is the gender's index, 0 for "m" and 1 for "f". The frame lists and the
// boy-then-girl sound pairs depend on this order.
constexpr const char* kGenders[] = {"m", "f"};

// The pivot is a fraction of the sprite, measured from its lower left corner, and is the point
// around which a part turns. All avatar parts share one scale, so their art fits together at the
// offsets used in Create.
Sprite Part(const std::string& file, Vector2 pivot) {
    Sprite s{"art/play/avatar/" + file};
    s.pixelsPerUnit = AvatarBuilder::kPixelsPerUnit;
    s.pivot = pivot;
    return s;
}

// Frames interleaved by gender: entry gender + 2 × id, so the looks pick their frame directly.
std::vector<Sprite> Interleaved(int count, Vector2 pivot, const std::string& prefix,
                                const std::string& suffix, bool byGender) {
    // With four tones of heads the list has eight entries: head_t0_m, head_t0_f, head_t1_m and so
    // on, so a girl with tone 2 is at 1 + 2 × 2 = 5, head_t2_f.
    std::vector<Sprite> frames;
    for (int id = 0; id < count; ++id) {
        for (const char* g : kGenders) {
            std::string file = prefix + std::to_string(id);
            // Art that is the same for both genders is still entered twice, so arms and heads can
            // be looked up with the same index.
            if (byGender) file += std::string("_") + g;
            file += suffix;
            frames.push_back(Part(file, pivot));
        }
    }
    return frames;
}

// `order` is the drawing order within the avatar, higher in front. The sprite itself is not set
// here, only the frames to choose from.
SpriteFrames& AddPart(Engine& engine, Transform& parent, std::string name, std::vector<Sprite> frames,
                      Vector3 at, int order) {
    GameObject& o = engine.CreateObject(std::move(name), &parent);
    o.transform().SetLocalPosition(at);
    auto& renderer = o.AddComponent<SpriteRenderer>();
    renderer.sortingOrder = order;
    auto& part = o.AddComponent<SpriteFrames>();
    part.frames = std::move(frames);
    return part;
}

// A bare object with a position: it moves with the avatar and marks a point for the player's
// checks.
GameObject& AddProbe(Engine& engine, Transform& parent, std::string name, Vector3 at) {
    GameObject& o = engine.CreateObject(std::move(name), &parent);
    o.transform().SetLocalPosition(at);
    return o;
}

GameObject& AddEmitter(Engine& engine, Transform& parent, std::string name, const std::string& art,
                       Vector3 at, bool active) {
    GameObject& o = engine.CreateObject(std::move(name), &parent);
    o.transform().SetLocalPosition(at);
    auto& emitter = o.AddComponent<ParticleEmitter>();
    emitter.sprite = Sprite{"art/play/" + art};
    emitter.sprite.pixelsPerUnit = 120.0f;
    // Above the body parts and the slash, which use 10 to 18, and below the special attack's 30.
    emitter.sortingOrder = 20;
    // Switched off only after the emitter is set up. Callers still tune the emitter through the
    // returned object, which works while it is off.
    o.SetActive(active);
    return o;
}

// A pose: the rotation of each limb in degrees (positive turns counter-clockwise, so a positive arm
// swings forward for an avatar facing right), the body's tilt and lift and the face shown.
struct Pose {
    // The pose tables are filled by position, so this order is part of their meaning: {-40, 40,
    // 35, -35, -4, 0.08f, 0} is back arm, front arm, back leg, front leg, tilt, lift and face.
    float armBack = 0, armFront = 0, legBack = 0, legFront = 0, tilt = 0, lift = 0;
    // Index of an expression, 0 to 4 to stay within kFaces. It carries no gender, unlike the
    // player's list of faces, which holds both.
    int face = 0;
};

// A state made of keyed poses spread evenly over its duration; every state keys every limb so none
// keeps the angle of the state before.
Controller::State PoseState(std::string name, float duration, bool loop, const std::vector<Pose>& poses) {
    // Turns the pose table on its side: each limb becomes one track with a key per pose, followed
    // by a track for the lift and one for the face.
    Controller::State state;
    state.name = std::move(name);
    state.duration = duration;
    state.loop = loop;
    // Paths start at the object that carries the animator, which is the avatar's root. They have
    // to match the names given in Create; a renamed part would no longer be moved.
    const std::vector<std::pair<std::string, float Pose::*>> limbs = {{"Mesh/ArmBack", &Pose::armBack},
                                                                      {"Mesh/ArmFront", &Pose::armFront},
                                                                      {"Mesh/LegBack", &Pose::legBack},
                                                                      {"Mesh/LegFront", &Pose::legFront},
                                                                      {"Mesh", &Pose::tilt}};
    // Five poses over 0.36 seconds are 0.36 / 4 = 0.09 apart, so the last key falls on the end. A
    // single pose gets step 0 and one key at the start, which also avoids dividing by zero.
    const float step = poses.size() > 1 ? duration / static_cast<float>(poses.size() - 1) : 0.0f;
    for (const auto& [path, field] : limbs) {
        Controller::Track track{path, Property::Rotation, {}};
        for (std::size_t i = 0; i < poses.size(); ++i)
            track.keys.push_back({step * static_cast<float>(i), poses[i].*field});
        state.tracks.push_back(std::move(track));
    }
    // The lift is the mesh's local height, where 0 is its resting place. It moves the picture
    // only; the physics body at the root stays where it is.
    Controller::Track lift{"Mesh", Property::PositionY, {}};
    Controller::Track face{"Mesh/Face", Property::SpriteFrame, {}};
    for (std::size_t i = 0; i < poses.size(); ++i) {
        lift.keys.push_back({step * static_cast<float>(i), poses[i].lift});
        // Keys hold floats, so the face's index is stored as one.
        face.keys.push_back({step * static_cast<float>(i), static_cast<float>(poses[i].face)});
    }
    state.tracks.push_back(std::move(lift));
    state.tracks.push_back(std::move(face));
    return state;
}

Controller::Condition If(std::string p) { return {std::move(p), Controller::ConditionMode::If, 0.0f}; }
Controller::Condition IfNot(std::string p) { return {std::move(p), Controller::ConditionMode::IfNot, 0.0f}; }
Controller::Condition Less(std::string p, float v) {
    return {std::move(p), Controller::ConditionMode::Less, v};
}

// Without `exitTime` a transition may happen as soon as its conditions hold. With 1.0 it waits
// until the state has played through, which lets short moves such as the double jump finish.
Controller::Transition To(std::string from, std::string to, std::vector<Controller::Condition> conditions,
                          std::optional<float> exitTime = std::nullopt) {
    return {std::move(from), std::move(to), std::move(conditions), exitTime};
}

Controller BuildAnimation() {
    Controller c;
    using T = Controller::ParameterType;
    // The player's code drives the animation through these names, so spelling and capitals matter.
    // Triggers stand for single events and bools for lasting conditions. SpeedMultiplier starts at
    // 1, so that running plays at its own pace before anyone sets it.
    c.parameters = {{"isGrounded", T::Bool, 0},    {"velocityY", T::Float, 0},       {"Sliding", T::Bool, 0},
                    {"Speed", T::Float, 0},        {"SpeedMultiplier", T::Float, 1}, {"Jump", T::Trigger, 0},
                    {"DoubleJump", T::Trigger, 0}, {"WallJump", T::Trigger, 0},      {"IsTired", T::Bool, 0},
                    {"Die", T::Trigger, 0},        {"Attack", T::Trigger, 0},        {"Stunt", T::Trigger, 0},
                    {"isCelebrating", T::Bool, 0}};

    Controller::Layer base;
    base.name = "Base";
    base.defaultState = "Run";
    // One full stride: the first and last poses are equal, so the loop closes without a jerk. Arms
    // swing against the legs, and the body rises by 0.08 where the limbs pass each other.
    Controller::State run = PoseState("Run", 0.36f, true,
                                      {{-40, 40, 35, -35, -4, 0.0f, 0},
                                       {0, 0, 0, 0, -4, 0.08f, 0},
                                       {40, -40, -35, 35, -4, 0.0f, 0},
                                       {0, 0, 0, 0, -4, 0.08f, 0},
                                       {-40, 40, 35, -35, -4, 0.0f, 0}});
    // Ties the stride to the running speed: a multiplier of 1.5 shortens the cycle from 0.36 to
    // 0.24 seconds.
    run.speedParameter = "SpeedMultiplier";
    base.states.push_back(run);
    // The same stride, slower and with smaller swings. The tilt of -12 leans the avatar further
    // forward, and the body sinks at the wide poses instead of rising between them.
    Controller::State tired = PoseState("TiredRun", 0.5f, true,
                                        {{-20, 20, 25, -25, -12, -0.04f, 1},
                                         {0, 0, 0, 0, -12, 0.0f, 1},
                                         {20, -20, -25, 25, -12, -0.04f, 1},
                                         {0, 0, 0, 0, -12, 0.0f, 1},
                                         {-20, 20, 25, -25, -12, -0.04f, 1}});
    tired.speedParameter = "SpeedMultiplier";
    base.states.push_back(tired);
    base.states.push_back(
        PoseState("Jump", 0.2f, false, {{150, 160, 20, -40, 0, 0, 0}, {160, 170, 25, -50, 0, 0, 0}}));
    base.states.push_back(
        PoseState("WallJump", 0.2f, false, {{150, 160, 30, -30, 6, 0, 4}, {160, 170, 25, -45, 0, 0, 0}}));
    // A somersault: the tilt runs through -180 to -360, one clockwise turn. It ends at the angle
    // it began with, so the next state can start from 0 without a visible jump.
    base.states.push_back(PoseState(
        "DoubleJump", 0.4f, false,
        {{120, 120, 60, 60, 0, 0, 4}, {120, 120, 60, 60, -180, 0, 4}, {120, 120, 60, 60, -360, 0, 4}}));
    base.states.push_back(
        PoseState("Fall", 0.3f, true, {{60, 80, -15, 20, 0, 0, 0}, {70, 90, -10, 25, 0, 0, 0}}));
    // A single pose, so the limbs are simply held for as long as the slide lasts.
    base.states.push_back(PoseState("Slide", 0.3f, true, {{170, 150, 10, -10, 8, 0, 2}}));
    base.states.push_back(
        PoseState("Stun", 0.25f, false, {{-60, -60, 20, 10, 18, 0, 2}, {-40, -40, 10, 0, 8, 0, 2}}));
    // Tips the avatar 90 degrees counter-clockwise, onto its back when facing right, and lowers
    // the mesh by 0.6 so that it lies near the ground. No transition below names this state as its
    // source.
    base.states.push_back(
        PoseState("Die", 0.5f, false, {{0, 0, 0, 0, 0, 0, 3}, {120, 120, 10, -10, 90, -0.6f, 3}}));
    base.states.push_back(
        PoseState("Celebrate", 0.5f, true,
                  {{170, 170, 0, 0, 0, 0, 4}, {150, 150, 10, -10, 0, 0.3f, 4}, {170, 170, 0, 0, 0, 0, 4}}));
    // Order matters where conditions overlap: a tired avatar that lands satisfies both ways out of
    // Fall, so TiredRun stands before Run, and the same holds after a stun. Falling also has two
    // thresholds. From running it takes a velocityY below -2, so at -1 over a small bump the
    // stride goes on, while a jump turns into a fall as soon as the velocity drops below 0.
    base.transitions = {
        To("", "Die", {If("Die")}),
        To("", "Celebrate", {If("isCelebrating")}),
        To("", "Stun", {If("Stunt")}),
        To("", "DoubleJump", {If("DoubleJump")}),
        To("", "WallJump", {If("WallJump")}),
        To("", "Jump", {If("Jump")}),
        To("Run", "TiredRun", {If("IsTired")}),
        To("Run", "Slide", {If("Sliding"), IfNot("isGrounded")}),
        To("Run", "Fall", {IfNot("isGrounded"), Less("velocityY", -2.0f)}),
        To("TiredRun", "Slide", {If("Sliding"), IfNot("isGrounded")}),
        To("TiredRun", "Fall", {IfNot("isGrounded"), Less("velocityY", -2.0f)}),
        To("Jump", "Slide", {If("Sliding")}),
        To("Jump", "Fall", {Less("velocityY", 0.0f)}),
        To("WallJump", "Fall", {Less("velocityY", 0.0f)}),
        To("DoubleJump", "Fall", {}, 1.0f),
        To("Fall", "Slide", {If("Sliding"), IfNot("isGrounded")}),
        To("Fall", "TiredRun", {If("isGrounded"), If("IsTired")}),
        To("Fall", "Run", {If("isGrounded")}),
        To("Slide", "Fall", {IfNot("Sliding"), IfNot("isGrounded")}),
        To("Slide", "Run", {If("isGrounded"), IfNot("Sliding")}),
        To("Stun", "TiredRun", {If("IsTired")}, 1.0f),
        To("Stun", "Run", {}, 1.0f),
        To("Celebrate", "Run", {IfNot("isCelebrating")}),
    };
    c.layers.push_back(std::move(base));

    // The attack layer swings the front arm with the slash over whatever the legs do.
    Controller::Layer attack;
    attack.name = "Attack";
    attack.defaultState = "None";
    // The resting state has no tracks, so between swings this layer moves nothing and the front
    // arm follows the base layer.
    Controller::State none;
    none.name = "None";
    none.loop = true;
    Controller::State swing;
    swing.name = "Swing";
    swing.duration = 0.3f;
    // The blow is quick and the recovery slow: the arm sweeps 240 degrees in the first 0.12
    // seconds, then takes 0.18 to come back by 30.
    swing.tracks.push_back(
        {"Mesh/ArmFront", Property::Rotation, {{0.0f, 170.0f}, {0.12f, -70.0f}, {0.3f, -40.0f}}});
    // The slash is transparent at both ends of the swing. The last key matters most, since the
    // resting state has no track that could hide it afterwards.
    swing.tracks.push_back(
        {"Mesh/Slash", Property::Alpha, {{0.0f, 0.0f}, {0.06f, 1.0f}, {0.22f, 0.8f}, {0.3f, 0.0f}}});
    swing.tracks.push_back({"Mesh/Slash", Property::Rotation, {{0.0f, 60.0f}, {0.3f, -60.0f}}});
    attack.states = {none, swing};
    // The way back has no condition and waits for the end of the swing, so a blow is shown in
    // full.
    attack.transitions = {To("", "Swing", {If("Attack")}), To("Swing", "None", {}, 1.0f)};
    c.layers.push_back(std::move(attack));
    return c;
}

// Returns a recipe rather than an object: the function runs for an instance made from the
// template, long after this call, so it captures `skin` by value.
Template SpecialTemplate(int skin) {
    return Template{"SpecialAttack" + std::to_string(skin), [skin](GameObject& root) {
                        Engine& engine = root.engine();
                        root.SetLayer(AvatarBuilder::kPlayerAttackLayer);
                        auto& body = root.AddComponent<Rigidbody2D>();
                        // A kinematic body is not pulled by gravity or pushed by what it meets, so
                        // the shot's path is left to code. The trigger collider below reports
                        // contacts without blocking anything.
                        body.SetBodyType(RigidbodyType2D::Kinematic);
                        auto& circle = root.AddComponent<CircleCollider2D>();
                        circle.SetRadius(0.45f);
                        circle.SetIsTrigger(true);
                        auto& sprite = root.AddComponent<SpriteRenderer>();
                        sprite.sprite = Sprite{"art/play/special_s" + std::to_string(skin) + ".svg"};
                        sprite.sprite.pixelsPerUnit = 100.0f;
                        // The pivot lies right of the art's middle, so the object's position, and
                        // with it the circle used for hits, sits towards the front of the picture.
                        sprite.sprite.pivot = {0.68f, 0.5f};
                        sprite.sortingOrder = 30;
                        root.AddComponent<SpecialAttack>().sound = "sounds/special.wav";
                        GameObject& trail =
                            AddEmitter(engine, root.transform(), "Trail", "sparkle.svg", {}, true);
                        auto& emitter = *trail.GetComponent<ParticleEmitter>();
                        emitter.rate = 30.0f;
                        // The sparkles drift to the left, behind a shot that flies to the right.
                        emitter.lifetime = 0.35f;
                        emitter.velocityMin = {-3.0f, -1.0f};
                        emitter.velocityMax = {-1.0f, 1.0f};
                        emitter.spread = {0.1f, 0.3f};
                        emitter.spin = 360.0f;
                    }};
}

}  // namespace

// Sets the collision rules for the whole physics world, not for one avatar. In an engine without a
// physics system it does nothing.
void AvatarBuilder::LevelLayers(Engine& engine) {
    PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>();
    if (!physics) return;
    PhysicsLayers& layers = physics->layers();
    layers.SetLayerName(kPlatformLayer, "Platform");
    layers.SetLayerName(kFloatPlatformLayer, "FloatPlatform");
    layers.SetLayerName(kPlayerLayer, "Player");
    layers.SetLayerName(kEnemyLayer, "Enemy");
    layers.SetLayerName(kPickupLayer, "Pickup");
    layers.SetLayerName(kPlayerAttackLayer, "PlayerAttack");
    // The attack areas meet enemies only: a swing collects no coin and a shot stops at no wall.
    for (int layer = 0; layer < PhysicsLayers::kCount; ++layer) {
        // The last argument says whether to ignore the pair. It is true for every layer but the
        // enemies', the attack layer itself included, and false there, which also restores that
        // pair if it had been ignored.
        layers.IgnoreLayerCollision(kPlayerAttackLayer, layer, layer != kEnemyLayer);
    }
    // Coins and triggers care about the avatar only.
    for (int layer : {kPlatformLayer, kFloatPlatformLayer, kEnemyLayer, kPickupLayer}) {
        // The pickup layer is in the list as well, so coins do not meet each other. The player's
        // layer is left out, and that pair is what makes collecting possible.
        layers.IgnoreLayerCollision(kPickupLayer, layer);
    }
}

// Built on the first call and shared by all avatars after that. It is const because a change would
// show in every one of them; what differs per avatar belongs in its own Animator.
std::shared_ptr<const AnimatorController> AvatarBuilder::Animation() {
    static const std::shared_ptr<const AnimatorController> animation =
        std::make_shared<const AnimatorController>(BuildAnimation());
    return animation;
}

Player& AvatarBuilder::Create(Engine& engine, Vector3 position) {
    GameObject& root = engine.CreateObject("Player");
    root.SetTag("Player");
    root.SetLayer(kPlayerLayer);
    root.transform().SetPosition(position);
    auto& body = root.AddComponent<Rigidbody2D>();
    body.SetGravityScale(kGravityScale);
    body.SetMass(kMass);
    // Physics must not topple the avatar. Leaning, the somersault and the fall at death turn the
    // "Mesh" child instead, so the capsule stays upright throughout.
    body.SetFreezeRotation(true);
    auto& capsule = root.AddComponent<CapsuleCollider2D>();
    // With the offset the capsule reaches from -0.8 to 0.9 in height and 0.4 to either side. The
    // probes further down are placed by these edges, so change them together.
    capsule.SetSize({0.8f, 1.7f});
    capsule.SetOffset({0.0f, 0.05f});
    // No friction against walls: an avatar pressed to a wall slides down it instead of sticking.
    capsule.SetFriction(0.0f);

    Transform& t = root.transform();
    GameObject& mesh = engine.CreateObject("Mesh", &t);
    Transform& m = mesh.transform();
    // Each pivot sits at a joint: arms and legs turn near their upper ends, torso and head near
    // their lower ones.
    const Vector2 armPivot{0.5f, 0.9f}, legPivot{0.5f, 0.93f}, torsoPivot{0.5f, 0.1f},
        headPivot{0.5f, 0.129f};
    // The parts are stacked by sorting order from the back arm at 10 to the front arm at 17, with
    // the torso between the legs. Both arms use the same art and differ only in place and order.
    SpriteFrames& armBack = AddPart(
        engine, m, "ArmBack", Interleaved(kTones, armPivot, "arm_t", ".svg", false), {-0.06f, 0.08f, 0}, 10);
    SpriteFrames& legBack = AddPart(
        engine, m, "LegBack", Interleaved(kSkins, legPivot, "leg_s", ".svg", false), {-0.08f, -0.4f, 0}, 11);
    SpriteFrames& torso = AddPart(
        engine, m, "Torso", Interleaved(kSkins, torsoPivot, "torso_s", ".svg", true), {0.0f, -0.38f, 0}, 12);
    SpriteFrames& legFront = AddPart(
        engine, m, "LegFront", Interleaved(kSkins, legPivot, "leg_s", ".svg", false), {0.08f, -0.4f, 0}, 13);
    SpriteFrames& head = AddPart(engine, m, "Head", Interleaved(kTones, headPivot, "head_t", ".svg", true),
                                 {0.0f, 0.12f, 0}, 14);
    // Starts without frames, because the faces depend on the gender; the player holds the full set
    // below. Head, face and hair share one position and pivot, so their pictures line up.
    SpriteFrames& face = AddPart(engine, m, "Face", {}, {0.0f, 0.12f, 0}, 15);
    SpriteFrames& hair = AddPart(engine, m, "Hair", Interleaved(kHairs, headPivot, "hair_h", ".svg", true),
                                 {0.0f, 0.12f, 0}, 16);
    SpriteFrames& armFront = AddPart(
        engine, m, "ArmFront", Interleaved(kTones, armPivot, "arm_t", ".svg", false), {0.06f, 0.08f, 0}, 17);
    GameObject& slash = engine.CreateObject("Slash", &m);
    slash.transform().SetLocalPosition({0.55f, 0.0f, 0});
    auto& slashSprite = slash.AddComponent<SpriteRenderer>();
    slashSprite.sprite = Sprite{"art/play/slash.svg"};
    slashSprite.sprite.pixelsPerUnit = 110.0f;
    slashSprite.sprite.pivot = {0.2f, 0.5f};
    slashSprite.sortingOrder = 18;
    // Invisible until the attack layer raises the alpha, so no slash shows before the first blow.
    slashSprite.color.a = 0.0f;

    auto& player = root.AddComponent<Player>();
    // The same layout as the other looks: face 3 for a girl is entry 1 + 2 × 3 = 7.
    for (int i = 0; i < kFaces; ++i) {
        for (const char* g : kGenders) {
            player.faces.push_back(Part("face_" + std::to_string(i) + "_" + g + ".svg", headPivot));
        }
    }
    player.face = face;
    // One special attack per skin, stored at the skin's own number.
    for (int skin = 0; skin < kSkins; ++skin) player.specialsAttacks.push_back(SpecialTemplate(skin));
    // Parts that must change together are grouped, and the lists within a group are equally long,
    // so one index serves them all: 8 frames for the tones, 12 for the skins. Mixing lengths would
    // send that index past the end of the shorter list.
    player.bodyTones = {armBack, head, armFront};
    player.bodySkins = {legBack, torso, legFront};
    player.bodyHairs = {hair};
    // The wall probe is 0.05 in front of the capsule's side. The ground probes sit at its lower
    // edge and 0.15 below it, so the second can notice ground that the first has not reached.
    player.frontWallCheck = AddProbe(engine, t, "FrontWallCheck", {0.45f, 0.1f, 0});
    player.groundCheck = AddProbe(engine, t, "GroundCheck", {0.0f, -0.8f, 0});
    player.closeGroundCheck = AddProbe(engine, t, "CloseGroundCheck", {0.0f, -0.95f, 0});

    GameObject& attack = engine.CreateObject("AttackCollider", &t);
    attack.SetLayer(kPlayerAttackLayer);
    // The area reaches from 0.25 to 1.55 in front of the avatar's centre, so it starts inside the
    // capsule and leaves no gap for an enemy standing close.
    attack.transform().SetLocalPosition({0.9f, 0.1f, 0});
    auto& area = attack.AddComponent<BoxCollider2D>();
    area.SetSize({1.3f, 1.6f});
    area.SetIsTrigger(true);
    attack.AddComponent<AttackCollider>().player = player;
    // Off until an attack needs it; left on, it would touch enemies without a swing.
    attack.SetActive(false);
    player.attackCollider = attack;

    player.whatIsPlatform = LayerMask::Of(kPlatformLayer);
    player.whatIsFloatPlatform = LayerMask::Of(kFloatPlatformLayer);
    player.whatIsTarget = LayerMask::Of(kEnemyLayer);
    // Sits on the root, from which the animation's paths beginning with "Mesh" are resolved.
    auto& animator = root.AddComponent<Animator>();
    animator.SetController(Animation());
    player.anim = animator;
    player.runSpeed = kRunSpeed;
    player.jumpPower = kJumpPower;
    // Each list has the boy's sound first and the girl's second. Healing sounds the same for both,
    // but is entered twice so that the gender's index stays valid.
    player.attackSounds = {"sounds/attack_boy.wav", "sounds/attack_girl.wav"};
    player.jumpSounds = {"sounds/jump_boy.wav", "sounds/jump_girl.wav"};
    player.hitSounds = {"sounds/hit_boy.wav", "sounds/hit_girl.wav"};
    player.healSounds = {"sounds/heal.wav", "sounds/heal.wav"};

    GameObject& dust = AddEmitter(engine, t, "RunningParticle", "dust.svg", {-0.2f, -0.8f, 0}, false);
    auto& dustEmitter = *dust.GetComponent<ParticleEmitter>();
    // Rate times lifetime gives the number in view: 14 × 0.45 is about six puffs, shrinking as
    // they fade behind the avatar.
    dustEmitter.rate = 14.0f;
    dustEmitter.lifetime = 0.45f;
    dustEmitter.velocityMin = {-2.5f, 0.2f};
    dustEmitter.velocityMax = {-0.8f, 1.2f};
    dustEmitter.startSize = 0.8f;
    dustEmitter.endSize = 0.2f;
    GameObject& sweat = AddEmitter(engine, t, "SweetParticle", "sweat.svg", {0.1f, 0.9f, 0}, false);
    auto& sweatEmitter = *sweat.GetComponent<ParticleEmitter>();
    sweatEmitter.rate = 3.0f;
    sweatEmitter.lifetime = 0.7f;
    sweatEmitter.velocityMin = {-1.5f, 1.0f};
    sweatEmitter.velocityMax = {1.5f, 2.5f};
    // Gravity bends the drops' upward start into a fall within their 0.7 seconds.
    sweatEmitter.gravity = {0.0f, -8.0f};
    sweatEmitter.startSize = 0.7f;
    sweatEmitter.endSize = 0.5f;
    for (int i = 0; i < 2; ++i) {
        GameObject& hit = AddEmitter(engine, t, i == 0 ? "HitParticle01" : "HitParticle02",
                                     i == 0 ? "hit_star.svg" : "hit_burst.svg", {0.3f, 0.2f, 0}, false);
        auto& emitter = *hit.GetComponent<ParticleEmitter>();
        // No steady stream: each hit effect consists of one burst of six, thrown to both sides.
        emitter.rate = 0.0f;
        emitter.burst = 6;
        emitter.lifetime = 0.4f;
        emitter.velocityMin = {-3.0f, -1.0f};
        emitter.velocityMax = {3.0f, 3.0f};
        emitter.startSize = 0.9f;
        emitter.endSize = 0.2f;
        emitter.spin = 400.0f;
        (i == 0 ? player.hitParticle01 : player.hitParticle02) = hit;
    }
    // The player gets the objects rather than the emitters, so an effect is started and stopped by
    // switching its object on and off.
    player.runningParticle = dust;
    player.sweetParticle = sweat;
    return player;
}

}  // namespace paso::game
