/*
 * Builds the three kinds of enemy in code: body, picture parts, animation, settings and shots. A
 * caller takes Defaults for a kind, changes what it likes and passes the tuning to Create, which
 * instantiates the recipe from Of. That recipe adds the physics body, hangs the parts under a Mesh
 * child, connects the controller shared by the kind and fills in the Enemy component; shooters
 * also get a Shot recipe and a point to fire from. Parts and animation meet only through object
 * paths such as "Mesh/LegBack", so a part's name has to change in both places.
 */
#include "scenes/EnemyBuilder.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/ParticleEmitter.h"
#include "platform/ui/SpriteFrames.h"
#include "platform/ui/SpriteRenderer.h"
#include "play/Enemy.h"
#include "play/Projectile.h"
#include "scenes/AvatarBuilder.h"

namespace paso::game {

namespace {

using Controller = AnimatorController;
using Property = Controller::Property;

// Part positions below (and keyed positions) are given for drawings at 100 px a unit.
constexpr float kArtScale = EnemyBuilder::kArtScale;
// Only x and y shrink or grow with the art; z is depth, not size, and passes unchanged.
constexpr Vector3 Scaled(Vector3 v) { return {v.x * kArtScale, v.y * kArtScale, v.z}; }

// Parts behind the body are drawn a little darker, so the two legs and arms read as near and far.
constexpr Color kFar{0.78f, 0.78f, 0.82f, 1.0f};

// The pivot is a fraction of the drawing, with (0, 0) at the bottom left and (1, 1) at the top
// right. It is the point placed at the part's position and the one the part turns and scales
// around, so limbs have theirs at the joint.
Sprite Art(const std::string& file, Vector2 pivot = {0.5f, 0.5f}) {
    Sprite s{"art/play/enemies/" + file};
    s.pixelsPerUnit = EnemyBuilder::kPixelsPerUnit;
    s.pivot = pivot;
    return s;
}

// The name is more than a label: the animation tracks find the part by it. The position is
// relative to the parent and is given unscaled, since Scaled is applied here.
SpriteRenderer& AddPart(Engine& engine, Transform& parent, std::string name, Sprite sprite, Vector3 at,
                        int order, Color color = Color::White()) {
    GameObject& o = engine.CreateObject(std::move(name), &parent);
    o.transform().SetLocalPosition(Scaled(at));
    auto& renderer = o.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingOrder = order;
    renderer.color = color;
    return renderer;
}

// The face shows frame 0 calm, 1 angry (it has seen the avatar or aims at it), 2 beaten.
void AddFace(Engine& engine, Transform& head, const std::string& kind, Vector2 pivot, int order) {
    // Starts on the calm picture. All three frames use the head's own pivot, so the face stays in
    // place on the head when the frame changes.
    SpriteRenderer& face = AddPart(engine, head, "Face", Art(kind + "_face_0.svg", pivot), {}, order);
    auto& frames = face.gameObject().AddComponent<SpriteFrames>();
    for (int i = 0; i < 3; ++i)
        frames.frames.push_back(Art(kind + "_face_" + std::to_string(i) + ".svg", pivot));
}

// The red "!" over a shooter, shown by the animation while it aims.
void AddAlert(Engine& engine, Transform& root, Vector3 at) {
    // Created fully transparent, so nothing shows before the animation first sets the alpha.
    AddPart(engine, root, "Alert", Art("alert.svg"), at, 9).color.a = 0.0f;
}

// One animated value of a part: its path under the enemy and the property keyed.
struct Channel {
    // The path is relative to the object that carries the Animator, with a slash between parent
    // and child.
    std::string path;
    Property property;
};

// A state whose poses (one value per channel) are spread evenly over its duration. Every state keys
// every channel, so none keeps the angle the state before left.
Controller::State Posed(std::string name, float duration, bool loop, const std::vector<Channel>& channels,
                        const std::vector<std::vector<float>>& poses) {
    // Each pose must hold one value for every channel, in the channels' order, because poses[i][c]
    // is read without a check. A new channel therefore means a new column in every pose of that
    // graph.
    Controller::State state;
    state.name = std::move(name);
    state.duration = duration;
    state.loop = loop;
    // The first pose is at 0 and the last at the full duration, so five poses over 0.9 s are 0.225
    // s apart. A single pose gives step 0 and one key at the start, without dividing by zero.
    const float step = poses.size() > 1 ? duration / static_cast<float>(poses.size() - 1) : 0.0f;
    for (std::size_t c = 0; c < channels.size(); ++c) {
        const Property property = channels[c].property;
        // Positions are keyed in the same unscaled units as the parts and need the same factor;
        // angles, scales, alpha and frame numbers must stay as written.
        const float scale =
            property == Property::PositionX || property == Property::PositionY ? kArtScale : 1.0f;
        Controller::Track track{channels[c].path, property, {}};
        // Turns the table on its side: poses are rows in the source, while a track wants one
        // channel's values over time.
        for (std::size_t i = 0; i < poses.size(); ++i)
            track.keys.push_back({step * static_cast<float>(i), poses[i][c] * scale});
        state.tracks.push_back(std::move(track));
    }
    return state;
}

// Short forms for the transition table: the parameter is set, or it is not. If also serves the
// Dead trigger.
Controller::Condition If(std::string p) { return {std::move(p), Controller::ConditionMode::If, 0.0f}; }
Controller::Condition IfNot(std::string p) { return {std::move(p), Controller::ConditionMode::IfNot, 0.0f}; }

// Idle, Walk and Attack under the enemy's two bools; the "Dead" trigger ends in Dead from anywhere.
Controller Graph(Controller::State idle, Controller::State walk, Controller::State attack,
                 Controller::State dead) {
    Controller c;
    using T = Controller::ParameterType;
    c.parameters = {{"IsWalking", T::Bool, 0}, {"IsAttacking", T::Bool, 0}, {"Dead", T::Trigger, 0}};
    Controller::Layer base;
    base.name = "Base";
    // The transitions refer to states by name, so the states passed in must be called Idle, Walk,
    // Attack and Dead, whatever the order of the arguments.
    base.defaultState = "Idle";
    base.states = {std::move(idle), std::move(walk), std::move(attack), std::move(dead)};
    // An empty source name stands for any state, and no row starts from Dead, so nothing listed
    // leads back out of it. With attacking off and walking on, both rows from Attack fit, because
    // the one to Idle tests only IsAttacking; the row to Walk therefore stands before it.
    base.transitions = {
        {"", "Dead", {If("Dead")}, std::nullopt},
        {"Idle", "Attack", {If("IsAttacking")}, std::nullopt},
        {"Walk", "Attack", {If("IsAttacking")}, std::nullopt},
        {"Idle", "Walk", {If("IsWalking")}, std::nullopt},
        {"Walk", "Idle", {IfNot("IsWalking")}, std::nullopt},
        {"Attack", "Walk", {IfNot("IsAttacking"), If("IsWalking")}, std::nullopt},
        {"Attack", "Idle", {IfNot("IsAttacking")}, std::nullopt},
    };
    c.layers.push_back(std::move(base));
    return c;
}

// These are the last three columns of every enemy pose. Enemies that do not shoot have no Alert
// object, yet they share the same controller and tables.
const std::vector<Channel> kAlert = {
    {"Alert", Property::Alpha}, {"Alert", Property::ScaleX}, {"Alert", Property::ScaleY}};

// Takes the list by value and appends to the copy, so the alert columns come after the kind's own.
std::vector<Channel> With(std::vector<Channel> channels) {
    channels.insert(channels.end(), kAlert.begin(), kAlert.end());
    return channels;
}

// Rotations turn counter-clockwise. The enemies face left, so an arm pointing ahead rises with a
// negative angle and a forward lean is positive.
Controller ZombieGraph() {
    // The order here is the column order of the poses below: legs, arms, height, lean, face, then
    // the alert's alpha and two scales. In the middle Attack pose, {-15, 15, -25, -15, 0, 12, 1,
    // 1, 1.3, 1.3} means legs apart, arms raised 25 and 15 degrees, a lean of 12, the angry face
    // and the alert shown at 1.3 times its size.
    const auto ch = With({{"Mesh/LegBack", Property::Rotation},
                          {"Mesh/LegFront", Property::Rotation},
                          {"Mesh/ArmBack", Property::Rotation},
                          {"Mesh/ArmFront", Property::Rotation},
                          {"Mesh", Property::PositionY},
                          {"Mesh", Property::Rotation},
                          {"Mesh/Head/Face", Property::SpriteFrame}});
    // Idle, Walk and Attack loop, so their last pose repeats the first and the cycle closes
    // without a jump. Dead plays once and ends on its second pose.
    return Graph(Posed("Idle", 1.2f, true, ch,
                       {{0, 0, -6, -4, 0, 2, 0, 0, 1, 1},
                        {0, 0, 6, 8, 0.03f, 2, 0, 0, 1, 1},
                        {0, 0, -6, -4, 0, 2, 0, 0, 1, 1}}),
                 Posed("Walk", 0.9f, true, ch,
                       {{25, -25, -12, 8, 0, 6, 0, 0, 1, 1},
                        {0, 0, -4, 0, 0.06f, 4, 0, 0, 1, 1},
                        {-25, 25, 8, -12, 0, 6, 0, 0, 1, 1},
                        {0, 0, -4, 0, 0.06f, 4, 0, 0, 1, 1},
                        {25, -25, -12, 8, 0, 6, 0, 0, 1, 1}}),
                 Posed("Attack", 0.3f, true, ch,
                       {{15, -15, -45, -35, 0.04f, 10, 1, 1, 1, 1},
                        {-15, 15, -25, -15, 0.0f, 12, 1, 1, 1.3f, 1.3f},
                        {15, -15, -45, -35, 0.04f, 10, 1, 1, 1, 1}}),
                 Posed("Dead", 0.3f, false, ch,
                       {{0, 0, -20, -20, 0, 0, 2, 0, 1, 1}, {35, -35, -80, -75, 0, 0, 2, 0, 1, 1}}));
}

// The bug pumps its whole Mesh in height rather than moving it. In Attack the poses are 0.13 s
// apart: the cannon is squeezed to 0.75 of its length at 0.13 s, then stretched to 1.15 at 0.26 s.
Controller BugGraph() {
    const auto ch = With({{"Mesh/Leg0", Property::Rotation},
                          {"Mesh/Leg1", Property::Rotation},
                          {"Mesh/Leg2", Property::Rotation},
                          {"Mesh", Property::ScaleY},
                          {"Mesh/Head", Property::Rotation},
                          {"Mesh/Cannon", Property::ScaleX},
                          {"Mesh/Head/Face", Property::SpriteFrame}});
    Controller::State idle = Posed("Idle", 0.8f, true, ch,
                                   {{12, -12, 12, 1, 0, 1, 0, 0, 1, 1},
                                    {-12, 12, -12, 0.94f, 6, 1, 0, 0, 1, 1},
                                    {12, -12, 12, 1, 0, 1, 0, 0, 1, 1}});
    // The bug moves its legs the same way standing or walking, so Walk is a renamed copy. It has
    // to be taken before idle is moved into Graph.
    Controller::State walk = idle;
    walk.name = "Walk";
    return Graph(std::move(idle), std::move(walk),
                 Posed("Attack", 0.26f, true, ch,
                       {{25, -25, 25, 1, -8, 1, 1, 1, 1, 1},
                        {25, -25, 25, 0.82f, -8, 0.75f, 1, 1, 1.3f, 1.3f},
                        {25, -25, 25, 1.1f, -8, 1.15f, 1, 1, 1, 1}}),
                 Posed("Dead", 0.3f, false, ch,
                       {{0, 0, 0, 1, 0, 1, 2, 0, 1, 1}, {70, 60, 50, 0.9f, 20, 1, 2, 0, 1, 1}}));
}

// The head's x is the position itself, not an offset, so its resting value -0.4 must match where
// BuildKoopa puts the head. From there the head pokes out to -0.52 in Attack and draws back to
// -0.3 in Dead.
Controller KoopaGraph() {
    const auto ch = With({{"Mesh/LegBack", Property::Rotation},
                          {"Mesh/LegFront", Property::Rotation},
                          {"Mesh/Head", Property::PositionX},
                          {"Mesh", Property::PositionY},
                          {"Mesh", Property::Rotation},
                          {"Mesh/Head/Face", Property::SpriteFrame}});
    return Graph(Posed("Idle", 1.0f, true, ch,
                       {{0, 0, -0.4f, 0, 0, 0, 0, 1, 1},
                        {0, 0, -0.36f, 0.02f, 0, 0, 0, 1, 1},
                        {0, 0, -0.4f, 0, 0, 0, 0, 1, 1}}),
                 Posed("Walk", 0.5f, true, ch,
                       {{30, -30, -0.42f, 0, 3, 0, 0, 1, 1},
                        {0, 0, -0.4f, 0.05f, 0, 0, 0, 1, 1},
                        {-30, 30, -0.42f, 0, -3, 0, 0, 1, 1},
                        {0, 0, -0.4f, 0.05f, 0, 0, 0, 1, 1},
                        {30, -30, -0.42f, 0, 3, 0, 0, 1, 1}}),
                 Posed("Attack", 0.3f, true, ch,
                       {{35, -35, -0.5f, 0.03f, 4, 1, 1, 1, 1},
                        {-35, 35, -0.52f, 0.0f, 4, 1, 1, 1.3f, 1.3f},
                        {35, -35, -0.5f, 0.03f, 4, 1, 1, 1, 1}}),
                 Posed("Dead", 0.3f, false, ch,
                       {{0, 0, -0.4f, 0, 0, 2, 0, 1, 1}, {80, -80, -0.3f, 0, 0, 2, 0, 1, 1}}));
}

// Drawing orders stack the figure from far to near: back limbs 4, body 5, front leg 6, head 7,
// face 8, front arm 9.
void BuildZombie(Engine& engine, Transform& root, Transform& mesh, bool shoots) {
    // The arm turns around its right end, the shoulder of an arm pointing left; the leg turns near
    // its top and the head near its bottom, at the neck.
    const Vector2 limb{0.9f, 0.5f}, leg{0.5f, 0.95f}, headPivot{0.5f, 0.08f};
    AddPart(engine, mesh, "ArmBack", Art("zombie_arm.svg", limb), {0.08f, 0.16f, 0}, 4, kFar);
    AddPart(engine, mesh, "LegBack", Art("zombie_leg.svg", leg), {0.1f, -0.22f, 0}, 4, kFar);
    AddPart(engine, mesh, "Body", Art("zombie_body.svg"), {0.0f, 0.02f, 0}, 5);
    AddPart(engine, mesh, "LegFront", Art("zombie_leg.svg", leg), {-0.1f, -0.22f, 0}, 6);
    SpriteRenderer& head =
        AddPart(engine, mesh, "Head", Art("zombie_head.svg", headPivot), {0.0f, 0.28f, 0}, 7);
    AddFace(engine, head.transform(), "zombie", headPivot, 8);
    SpriteRenderer& arm =
        AddPart(engine, mesh, "ArmFront", Art("zombie_arm.svg", limb), {-0.04f, 0.14f, 0}, 9);
    if (!shoots) return;
    // The slime ball it throws, held in the front hand.
    GameObject& ball =
        AddPart(engine, arm.transform(), "Slime", Art("shot_slime.svg"), {-0.58f, 0.06f, 0}, 9).gameObject();
    ball.transform().SetLocalScale({0.7f, 0.7f, 1.0f});
    AddAlert(engine, root, {0.0f, 1.35f, 0});
}

void BuildBug(Engine& engine, Transform& root, Transform& mesh, bool shoots) {
    const Vector2 leg{0.5f, 0.9f}, headPivot{0.5f, 0.4f};
    for (int i = 0; i < 3; ++i) {
        // Names run from Leg0 to Leg2, as BugGraph expects, at x = -0.28, 0.02 and 0.32 before
        // scaling.
        AddPart(engine, mesh, "Leg" + std::to_string(i), Art("bug_leg.svg", leg),
                {-0.28f + 0.3f * static_cast<float>(i), -0.2f, 0}, 4);
    }
    AddPart(engine, mesh, "Shell", Art("bug_shell.svg"), {0.1f, 0.0f, 0}, 5);
    SpriteRenderer& head =
        AddPart(engine, mesh, "Head", Art("bug_head.svg", headPivot), {-0.42f, -0.04f, 0}, 6);
    AddFace(engine, head.transform(), "bug", headPivot, 7);
    if (!shoots) return;
    // The pivot lies near the right end, the rear of a barrel pointing left, so when BugGraph
    // shortens the cannon the muzzle is what moves back.
    AddPart(engine, mesh, "Cannon", Art("bug_cannon.svg", {0.8f, 0.5f}), {0.0f, 0.38f, 0}, 6);
    AddAlert(engine, root, {0.05f, 1.05f, 0});
}

void BuildKoopa(Engine& engine, Transform& root, Transform& mesh, bool shoots) {
    const Vector2 leg{0.5f, 0.9f}, headPivot{0.8f, 0.3f};
    AddPart(engine, mesh, "LegBack", Art("koopa_leg.svg", leg), {0.28f, -0.22f, 0}, 4, kFar);
    // Head and face (orders 4 and 5) are drawn under the shell (6), so the head seems to slip into
    // the shell when its x is keyed towards it.
    SpriteRenderer& head =
        AddPart(engine, mesh, "Head", Art("koopa_head.svg", headPivot), {-0.4f, 0.0f, 0}, 4);
    AddFace(engine, head.transform(), "koopa", headPivot, 5);
    AddPart(engine, mesh, "Shell", Art("koopa_shell.svg"), {0.1f, 0.02f, 0}, 6);
    AddPart(engine, mesh, "LegFront", Art("koopa_leg.svg", leg), {-0.2f, -0.22f, 0}, 7);
    if (!shoots) return;
    // Uses the bug's cannon drawing. KoopaGraph has no channel for it, so this one keeps its shape
    // while firing.
    AddPart(engine, mesh, "Cannon", Art("bug_cannon.svg", {0.8f, 0.5f}), {0.0f, 0.5f, 0}, 7);
    AddAlert(engine, root, {0.1f, 1.15f, 0});
}

// Body sizes: width and height of the capsule, whose bottom is the enemy's feet.
Vector2 BodySize(EnemyType kind) {
    // These are world units and are not multiplied by kArtScale, so changing the art's scale
    // leaves the colliders as they are.
    switch (kind) {
        case EnemyType::Zombie:
            return {0.7f, 1.5f};
        case EnemyType::Bug:
            return {1.0f, 0.8f};
        case EnemyType::Koopa:
            return {1.0f, 0.9f};
    }
    // Reached only by a value that is none of the three kinds; the function still has to return a
    // size.
    return {1.0f, 1.0f};
}

// The shots spin or wobble as they fly, so they read as thrown things and not as part of the scenery.
std::shared_ptr<const Controller> ShotAnimation(EnemyType kind) {
    // Built once on the first call and then shared by all shots. The array is indexed by the
    // enum's value, so its entries must keep the order Zombie, Bug, Koopa. Each track moves the
    // child named Art, not the root, so the collider keeps its shape.
    static const std::shared_ptr<const Controller> animations[] = {
        [] {
            Controller c;
            Controller::Layer layer;
            layer.name = "Base";
            layer.states.push_back(Posed("Fly", 0.3f, true,
                                         {{"Art", Property::ScaleX}, {"Art", Property::ScaleY}},
                                         {{1, 1}, {1.15f, 0.85f}, {1, 1}}));
            c.layers.push_back(std::move(layer));
            return std::make_shared<const Controller>(std::move(c));
        }(),
        [] {
            Controller c;
            Controller::Layer layer;
            layer.name = "Base";
            layer.states.push_back(
                Posed("Fly", 0.2f, true, {{"Art", Property::ScaleX}}, {{1.2f}, {0.9f}, {1.2f}}));
            c.layers.push_back(std::move(layer));
            return std::make_shared<const Controller>(std::move(c));
        }(),
        [] {
            Controller c;
            Controller::Layer layer;
            layer.name = "Base";
            // One full turn in 0.4 s; 360 degrees looks the same as 0, so the loop has no visible
            // jump.
            layer.states.push_back(Posed("Fly", 0.4f, true, {{"Art", Property::Rotation}}, {{0}, {360}}));
            c.layers.push_back(std::move(layer));
            return std::make_shared<const Controller>(std::move(c));
        }(),
    };
    return animations[static_cast<int>(kind)];
}

}  // namespace

// Fills in values shared by all kinds first, then lets the switch replace those that differ. A
// shared value set after the switch would wipe out the kind's own.
EnemyBuilder::Tuning EnemyBuilder::Defaults(EnemyType kind, bool shoots) {
    Tuning t;
    t.shoots = shoots;
    t.walkRange = 9.0f;
    t.visionDistance = 6.0f;
    t.aimDistance = 13.0f;
    t.attackForce = 2.0f;
    t.attackEnergyGained = 50.0f;
    t.stuntTime = 0.3f;
    t.launchPower = {30.0f, 0.0f};
    switch (kind) {
        case EnemyType::Zombie:
            t.speed = 6.0f;
            t.fireMin = 1.8f;
            t.fireMax = 2.8f;
            break;
        // No speed is set here, so the bug keeps the one a new Tuning starts with.
        case EnemyType::Bug:
            t.fireMin = 1.4f;
            t.fireMax = 2.2f;
            break;
        case EnemyType::Koopa:
            t.speed = 10.0f;
            t.walkRange = 10.0f;
            t.fireMin = 2.0f;
            t.fireMax = 3.0f;
            // The spiked shell hurts more and throws further.
            t.attackForce = 3.0f;
            t.stuntTime = 0.4f;
            t.launchPower = {36.0f, 0.0f};
            break;
    }
    return t;
}

// The distance from the enemy's origin to its feet, since the capsule is centred on the root. A
// zombie has 1.5 × 0.5 = 0.75, so placing it at the floor's height plus 0.75 stands it on the
// floor.
float EnemyBuilder::HalfHeight(EnemyType kind) { return BodySize(kind).y * 0.5f; }

// The controllers are constant and made once, so many enemies of a kind share one. All three are
// built on the first call, in the enum's order, because the value is the index.
std::shared_ptr<const AnimatorController> EnemyBuilder::Animation(EnemyType kind) {
    static const std::shared_ptr<const Controller> animations[] = {
        std::make_shared<const Controller>(ZombieGraph()),
        std::make_shared<const Controller>(BugGraph()),
        std::make_shared<const Controller>(KoopaGraph()),
    };
    return animations[static_cast<int>(kind)];
}

Template EnemyBuilder::Shot(EnemyType kind, const Tuning& tuning) {
    static constexpr const char* kArt[] = {"shot_slime.svg", "shot_spit.svg", "shot_spike.svg"};
    // Kind and tuning are captured by value: the recipe runs when a shot is fired, long after the
    // caller's tuning may be gone.
    return Template{"EnemyShot", [kind, tuning](GameObject& root) {
                        Engine& engine = root.engine();
                        root.SetLayer(AvatarBuilder::kEnemyLayer);
                        // Dynamic without gravity: it flies straight, and as a trigger nothing stops it.
                        auto& body = root.AddComponent<Rigidbody2D>();
                        body.SetGravityScale(0.0f);
                        auto& circle = root.AddComponent<CircleCollider2D>();
                        circle.SetRadius(0.25f * kArtScale);
                        circle.SetIsTrigger(true);
                        // The child must be called Art, the path ShotAnimation keys. Order 19
                        // draws the shot over the enemies' parts, which go up to 9.
                        AddPart(engine, root.transform(), "Art", Art(kArt[static_cast<int>(kind)]), {}, 19);
                        root.AddComponent<Animator>().SetController(ShotAnimation(kind));
                        auto& shot = root.AddComponent<Projectile>();
                        shot.stuntTime = 0.25f;
                        shot.attackForce = tuning.attackForce;
                        // Takes 0.8 of the body's sideways push with the sign turned: 30 becomes
                        // -24, and the koopa's 36 becomes -28.8. The upward part is passed on as
                        // it is.
                        shot.launchPower = {-tuning.launchPower.x * 0.8f, tuning.launchPower.y};
                        shot.direction = 1;
                    }};
}

Template EnemyBuilder::DeathEffect() {
    return Template{"EnemyPoof", [](GameObject& root) {
                        Engine& engine = root.engine();
                        // Two emitters under one root, 7 puffs and 5 smaller stars, differing only
                        // in name, picture, count and size.
                        for (const auto& [name, art, burst, size] :
                             {std::tuple{"Poof", "art/play/enemies/poof.svg", 7, 1.1f},
                              std::tuple{"Stars", "art/play/hit_star.svg", 5, 0.7f}}) {
                            GameObject& o = engine.CreateObject(name, &root.transform());
                            auto& emitter = o.AddComponent<ParticleEmitter>();
                            emitter.sprite = Sprite{art};
                            emitter.sprite.pixelsPerUnit = kPixelsPerUnit;
                            emitter.sortingOrder = 25;
                            // With a rate of 0 nothing streams out; the burst is the whole effect.
                            emitter.rate = 0.0f;
                            emitter.burst = burst;
                            emitter.lifetime = 0.6f;
                            emitter.velocityMin = {-2.5f, -1.0f};
                            emitter.velocityMax = {2.5f, 3.0f};
                            emitter.spread = {0.3f, 0.3f};
                            emitter.startSize = size;
                            // Particles shrink to 0.3 of their size, the puffs from 1.1 to 0.33.
                            emitter.endSize = size * 0.3f;
                            emitter.spin = 200.0f;
                        }
                        // Must stay longer than the 0.6 s lifetime above, or the last particles
                        // would vanish in mid-air.
                        engine.Destroy(root, 1.0f);
                    }};
}

// Only describes the enemy; objects are made when the recipe is instantiated. Captures by value,
// so one template can be kept and used for many copies.
Template EnemyBuilder::Of(EnemyType kind, const Tuning& tuning) {
    static constexpr const char* kNames[] = {"Zombie", "Bug", "Koopa"};
    return Template{kNames[static_cast<int>(kind)], [kind, tuning](GameObject& root) {
                        Engine& engine = root.engine();
                        root.SetLayer(AvatarBuilder::kEnemyLayer);
                        auto& body = root.AddComponent<Rigidbody2D>();
                        body.SetGravityScale(4.0f);
                        body.SetFreezeRotation(true);
                        body.SetMass(5.0f);
                        const Vector2 size = BodySize(kind);
                        auto& capsule = root.AddComponent<CapsuleCollider2D>();
                        // The rounded ends belong on the longer axis. The bug (1.0 by 0.8) and the
                        // koopa (1.0 by 0.9) lie flat, while the zombie (0.7 by 1.5) keeps the
                        // upright direction.
                        if (size.x > size.y) capsule.SetDirection(CapsuleDirection2D::Horizontal);
                        capsule.SetSize(size);
                        // No friction: the walk holds the speed it is given, and a wall does not hold
                        // a falling enemy.
                        capsule.SetFriction(0.0f);
                        // The pictures hang on their own child, so the animation can bob, lean and
                        // squash them without moving the physics body. It stays at local zero, the
                        // height the tracks on "Mesh" rest at.
                        GameObject& mesh = engine.CreateObject("Mesh", &root.transform());
                        switch (kind) {
                            case EnemyType::Zombie:
                                BuildZombie(engine, root.transform(), mesh.transform(), tuning.shoots);
                                break;
                            case EnemyType::Bug:
                                BuildBug(engine, root.transform(), mesh.transform(), tuning.shoots);
                                break;
                            case EnemyType::Koopa:
                                BuildKoopa(engine, root.transform(), mesh.transform(), tuning.shoots);
                                break;
                        }
                        auto& animator = root.AddComponent<Animator>();
                        animator.SetController(Animation(kind));

                        auto& enemy = root.AddComponent<Enemy>();
                        enemy.enemyType = kind;
                        enemy.speed = tuning.speed;
                        enemy.walkRange = tuning.walkRange;
                        enemy.visionDistance = tuning.visionDistance;
                        enemy.aimDistance = tuning.aimDistance;
                        enemy.attackForce = tuning.attackForce;
                        enemy.attackEnergyGained = tuning.attackEnergyGained;
                        enemy.stuntTime = tuning.stuntTime;
                        enemy.launchPower = tuning.launchPower;
                        enemy.projectilSpawnRateMin = tuning.fireMin;
                        enemy.projectilSpawnRateMax = tuning.fireMax;
                        // The wall rays start at the body's sides; the ledge rays look down just
                        // beyond them.
                        enemy.edgeOffset = {size.x * 0.5f + 0.05f, 0.0f};
                        // One-way platforms count as floor, so an enemy can patrol a floating one.
                        enemy.platformMask = LayerMask::Of(AvatarBuilder::kPlatformLayer) |
                                             LayerMask::Of(AvatarBuilder::kFloatPlatformLayer);
                        enemy.playerLayer = LayerMask::Of(AvatarBuilder::kPlayerLayer);
                        enemy.anim = animator;
                        enemy.mesh = mesh;
                        enemy.deadPartcile = DeathEffect();
                        // Enemies that do not shoot leave projectile and projectileOrigin unset.
                        if (tuning.shoots) {
                            enemy.projectile = Shot(kind, tuning);
                            GameObject& origin = engine.CreateObject("ProjectileOrigin", &root.transform());
                            // For the zombie this is the height of the ball in its hand: the arm
                            // at 0.14 plus the ball at 0.06, scaled like the art. The others fire
                            // from the top of the body, 0.4 for the bug and 0.45 for the koopa,
                            // near their cannons.
                            const float lift = kind == EnemyType::Zombie ? 0.2f * kArtScale : size.y * 0.5f;
                            // Left is ahead, so the shot starts 0.3 in front of the body's side:
                            // at -0.65 for a zombie 0.7 wide.
                            origin.transform().SetLocalPosition({-size.x * 0.5f - 0.3f, lift, 0});
                            enemy.projectileOrigin = origin;
                        }
                    }};
}

// The recipe has run when Instantiate returns, and Of adds an Enemy to every copy, so the
// component can be dereferenced directly. The reference is borrowed from the scene's object.
Enemy& EnemyBuilder::Create(Engine& engine, EnemyType kind, Vector3 at, const Tuning& tuning) {
    return *engine.Instantiate(Of(kind, tuning), at).GetComponent<Enemy>();
}

Enemy& EnemyBuilder::Create(Engine& engine, Transform& parent, EnemyType kind, Vector3 localAt,
                            const Tuning& tuning) {
    GameObject& o = engine.Instantiate(Of(kind, tuning), parent);
    // Set after the copy exists under its parent, so the place is relative to the parent and the
    // enemy moves along with it.
    o.transform().SetLocalPosition(localAt);
    return *o.GetComponent<Enemy>();
}

}  // namespace paso::game
