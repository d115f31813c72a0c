/*
 * Assembles the Zorariz battle in code: the stage first, then the points the boss moves between,
 * the boss with its collider, art and strike area, and last the components that drive them. The
 * Boss component carries the health and Zorariz the behaviour, both on the root, while the
 * Animator sits on the Mesh child. Zorariz receives its points, projectile templates, strike area
 * and animator by reference, so these must exist before it is wired. The animation clips carry
 * named events that time throws and strikes to the arm's movement.
 */
#include "scenes/ZorarizBossScreen.h"

#include <memory>

#include "bosses/Boss.h"
#include "bosses/SodaPlatform.h"
#include "bosses/Zorariz.h"
#include "bosses/ZorarizAnimFunctions.h"
#include "bosses/ZorarizAttack.h"
#include "bosses/ZorarizBomb.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/SpriteRenderer.h"
#include "scenes/AvatarBuilder.h"
#include "scenes/BossStage.h"

namespace paso::game {

namespace {

using Controller = AnimatorController;
using P = Controller::Property;
constexpr float G = BossStage::kGroundTop;
// The body's box is 2.6 high and centred here, so its lower edge sits 1.35 - 1.3 = 0.05 above the
// ground and does not rub on it. A change to the box height needs a matching change here.
constexpr float kBodyY = G + 1.35f;

// Boss art lives under art/bosses.
GameObject& AddSprite(Engine& engine, std::string name, const std::string& file, float pixelsPerUnit,
                      Vector3 at, int order, Transform* parent, Vector2 pivot = {0.5f, 0.5f}) {
    return BossStage::AddSprite(engine, std::move(name), "art/bosses/" + file, pixelsPerUnit, at, order,
                                parent, pivot);
}

// The short throw swings the arm over the head and lets go ahead of the avatar; the long throw
// winds up twice as long; the strike raises the club, hits and comes back.
std::shared_ptr<const Controller> ZorarizAnimation() {
    // Built on the first call and shared afterwards. It is const because every holder of the
    // pointer sees the same controller.
    static const std::shared_ptr<const Controller> animation = [] {
        Controller c;
        c.parameters = {{"isMoving", Controller::ParameterType::Bool, 0},
                        {"isAttacking", Controller::ParameterType::Bool, 0},
                        {"ShootShort", Controller::ParameterType::Trigger, 0},
                        {"ShootLong", Controller::ParameterType::Trigger, 0},
                        {"MeleeAttack", Controller::ParameterType::Trigger, 0},
                        {"Dead", Controller::ParameterType::Trigger, 0},
                        {"Win", Controller::ParameterType::Trigger, 0}};
        Controller::Layer layer;
        layer.name = "Base";
        // The legs swing in opposite phase, and the last key repeats the first so a loop closes
        // without a jump. The period should equal the length of the state: with 0.7 the front leg
        // goes from 20 to -20 at 0.35 and is back at 20 at 0.7.
        auto walk = [](Controller::State& s, float period) {
            s.tracks.push_back({"LegFront", P::Rotation, {{0, 20}, {period * 0.5f, -20}, {period, 20}}});
            s.tracks.push_back({"LegBack", P::Rotation, {{0, -20}, {period * 0.5f, 20}, {period, -20}}});
        };
        Controller::State idle = BossStage::AnimState("Idle", 1.0f, true);
        // A single key holds the arm at -10, the angle at which the walk, throw and strike clips
        // also begin and end, so passing between them does not make the arm jump.
        idle.tracks.push_back({"Arm", P::Rotation, {{0, -10}}});
        Controller::State moving = BossStage::AnimState("Walk", 0.7f, true);
        walk(moving, 0.7f);
        moving.tracks.push_back({"Arm", P::Rotation, {{0, -10}, {0.35f, 0}, {0.7f, -10}}});
        Controller::State shortThrow = BossStage::AnimState("ShootShort", 0.9f, false);
        walk(shortThrow, 0.9f);
        shortThrow.tracks.push_back({"Arm", P::Rotation, {{0, -10}, {0.4f, 120}, {0.55f, 40}, {0.9f, -10}}});
        // Fires just after the arm has come down from 120 to 40 at 0.55, so the projectile appears
        // as the arm swings forward. Retiming the arm keys means moving this event too.
        shortThrow.events.push_back({0.6f, "SpawnEnemy"});
        Controller::State longThrow = BossStage::AnimState("ShootLong", 1.6f, false);
        longThrow.tracks.push_back(
            {"Arm", P::Rotation, {{0, -10}, {0.5f, 150}, {0.8f, 120}, {1.0f, 160}, {1.2f, 20}, {1.6f, -10}}});
        longThrow.tracks.push_back({"Body", P::ScaleY, {{0, 1}, {0.8f, 1.12f}, {1.2f, 0.95f}, {1.6f, 1}}});
        longThrow.events.push_back({0.75f, "SodaRain"});
        Controller::State strike = BossStage::AnimState("MeleeAttack", 1.0f, false);
        strike.tracks.push_back(
            {"Arm", P::Rotation, {{0, -10}, {0.35f, 110}, {0.45f, -60}, {0.8f, -60}, {1.0f, -10}}});
        // The blow lands at the very moment the arm reaches -60, and the arm then stays down until
        // 0.8. ReturnToFire comes at 0.95, just inside the 1.0 clip, because the state is left
        // once the clip has played through.
        strike.events.push_back({0.45f, "Attack"});
        strike.events.push_back({0.95f, "ReturnToFire"});
        Controller::State dead = BossStage::AnimState("Dead", 1.0f, false);
        // Tracks without a name turn and sink the figure as a whole, where the other clips move
        // single sprites.
        dead.tracks.push_back({"", P::Rotation, {{0, 0}, {1.0f, 80}}});
        dead.tracks.push_back({"", P::PositionY, {{0, 0}, {1.0f, -0.8f}}});
        Controller::State win = BossStage::AnimState("Win", 0.6f, true);
        win.tracks.push_back({"Arm", P::Rotation, {{0, 100}, {0.3f, 150}, {0.6f, 100}}});
        win.tracks.push_back({"Body", P::PositionY, {{0, 0}, {0.3f, 0.3f}, {0.6f, 0}}});
        layer.states = {idle, moving, shortThrow, longThrow, strike, dead, win};
        const auto If = [](const char* p) {
            return Controller::Condition{p, Controller::ConditionMode::If, 0};
        };
        // Rows with an empty source apply from whichever state is playing, so death, victory and
        // the strike can cut a throw short. Throws start only from Walk, so isMoving has to be set
        // before their triggers can lead anywhere. The 1.0 rows have no condition: they wait for
        // the full clip and return to Walk, from where Idle follows if isMoving is off.
        layer.transitions = {
            {"", "Dead", {If("Dead")}, std::nullopt},
            {"", "Win", {If("Win")}, std::nullopt},
            {"", "MeleeAttack", {If("MeleeAttack")}, std::nullopt},
            {"Idle", "Walk", {If("isMoving")}, std::nullopt},
            {"Walk", "Idle", {{"isMoving", Controller::ConditionMode::IfNot, 0}}, std::nullopt},
            {"Walk", "ShootShort", {If("ShootShort")}, std::nullopt},
            {"Walk", "ShootLong", {If("ShootLong")}, std::nullopt},
            {"ShootShort", "Walk", {}, 1.0f},
            {"ShootLong", "Walk", {}, 1.0f},
            {"MeleeAttack", "Walk", {}, 1.0f},
        };
        c.layers.push_back(std::move(layer));
        return std::make_shared<const Controller>(std::move(c));
    }();
    return animation;
}

// A bomb on the ground ahead: it meets the avatar and Zorariz, not the zombies.
Template Bomb() {
    return Template{
        "ZorarizBomb", [](GameObject& root) {
            root.SetLayer(AvatarBuilder::kPickupLayer);
            // Without gravity the bomb keeps its height instead of dropping through the ground,
            // which a trigger would not stop it from doing.
            root.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
            auto& circle = root.AddComponent<CircleCollider2D>();
            circle.SetRadius(0.3f);
            circle.SetIsTrigger(true);
            auto& bomb = root.AddComponent<ZorarizBomb>();
            // Away from the bomb: negated (left and down into the ground) when it is on the right.
            bomb.launchPower = {25.0f, 15.0f};
            bomb.stuntTime = 0.6f;
            bomb.damage = 25.0f;
            bomb.isMoving = true;
            bomb.bombParticle = BossStage::Burst(2.2f);
            AddSprite(root.engine(), "Art", "zorariz_bomb.svg", 140.0f, {0, 0.1f, 0}, 25, &root.transform());
        }};
}

// A soda platform of the rain: one-way, to stand on for a while as it rolls by.
Template Soda(int colour) {
    // The colour is captured by value because the builder runs later, when a platform is made,
    // long after this call has returned. It only picks the picture, so each value needs a matching
    // soda_platform file.
    return Template{"SodaPlatform", [colour](GameObject& root) {
                        root.SetLayer(AvatarBuilder::kFloatPlatformLayer);
                        auto& box = root.AddComponent<BoxCollider2D>();
                        box.SetSize({3.0f, 0.5f});
                        box.SetOneWay(true);
                        root.AddComponent<SodaPlatform>();
                        AddSprite(root.engine(), "Art", "soda_platform_" + std::to_string(colour) + ".svg",
                                  100.0f, {0, -0.05f, 0}, 3, &root.transform());
                    }};
}

}  // namespace

void ZorarizBossScreen::Build(Engine& engine) {
    BossStage::Parts stage = BossStage::Build(engine, kSceneName, "¡Venciste a Zorariz!", kAvatarX);

    // Origin and base share the body's height, so the way between them is level: 11 units, from
    // -16 to -5. The base lies 6 units behind the avatar's place at 1, and throws land 7.5 units
    // ahead of it.
    GameObject& origin = BossStage::AddPoint(engine, "ZorarizOrigin", kOriginX, kBodyY);
    GameObject& base = BossStage::AddPoint(engine, "ZorarizBase", kBaseX, kBodyY);
    GameObject& land = BossStage::AddPoint(engine, "EnemySpawnPoint", kLandX, G + 0.4f);
    GameObject& sodas = engine.CreateObject("SodaPlatforms");

    const Vector3 at{kOriginX, kBodyY, 0};
    GameObject& root = engine.CreateObject("Zorariz");
    root.SetLayer(BossStage::kBossLayer);
    root.transform().SetPosition(at);
    // No gravity and no rotation keep the boss upright at the height of its points, and the large
    // mass keeps a colliding avatar from shoving it away.
    auto& body = root.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);
    body.SetMass(1000.0f);
    // Solid: an avatar knocked into it is answered with a strike.
    root.AddComponent<BoxCollider2D>().SetSize({2.2f, 2.6f});

    GameObject& mesh = engine.CreateObject("Mesh", &root.transform());
    // Positions are scene coordinates even for children, so the mesh is given the root's place
    // again and the sprites below add at.x and at.y themselves.
    mesh.transform().SetPosition(at);
    // The sprite names must match the track names in ZorarizAnimation, or those tracks find
    // nothing to move. Pivots set the joints: legs turn near their top, the arm at its left end.
    // The orders 18, 20, 21 and 22 draw the back leg behind the body and the front leg and arm
    // over it.
    AddSprite(engine, "LegBack", "zorariz_leg.svg", 100.0f, {at.x - 0.4f, G + 0.75f, 0}, 18,
              &mesh.transform(), {0.5f, 0.9f});
    AddSprite(engine, "Body", "zorariz_body.svg", 100.0f, {at.x, at.y + 0.1f, 0}, 20, &mesh.transform());
    AddSprite(engine, "LegFront", "zorariz_leg.svg", 100.0f, {at.x + 0.4f, G + 0.75f, 0}, 21,
              &mesh.transform(), {0.5f, 0.9f});
    AddSprite(engine, "Arm", "zorariz_arm.svg", 100.0f, {at.x + 0.5f, at.y - 0.1f, 0}, 22, &mesh.transform(),
              {0.05f, 0.5f});
    auto& animator = mesh.AddComponent<Animator>();
    animator.SetController(ZorarizAnimation());

    // The strike area before its body: it meets the avatar, the bombs and the zombies.
    GameObject& strike = engine.CreateObject("AttackCollider", &root.transform());
    // The area spans 0.9 to 3.1 in front of the boss's centre, while the body ends at 1.1. The
    // overlap of 0.2 leaves no gap in which an avatar touching the body would escape the strike.
    strike.transform().SetPosition({at.x + 2.0f, at.y, 0});
    auto& strikeBox = strike.AddComponent<BoxCollider2D>();
    strikeBox.SetSize({2.2f, 2.8f});
    strikeBox.SetIsTrigger(true);
    auto& attack = strike.AddComponent<ZorarizAttack>();
    attack.launchPower = {30.0f, 12.0f};
    attack.stuntTime = 0.5f;
    attack.damage = 4.0f;
    // Left inactive once configured, so the area meets nothing until it is switched on for a
    // strike.
    strike.SetActive(false);
    GameObject& hitPoint =
        BossStage::AddPoint(engine, "HitParticlePos", at.x + 1.8f, at.y, &root.transform());
    GameObject& healthPoint =
        BossStage::AddPoint(engine, "HealthParticlePos", at.x, at.y + 0.4f, &root.transform());

    // Health is set before the bar is attached, so the bar is given a boss that already has its
    // full value.
    auto& boss = root.AddComponent<Boss>();
    boss.bossName = "Zorariz";
    boss.health = 100.0f;
    boss.easing = 4.0f;
    boss.hitParticle = BossStage::Burst(2.4f);
    boss.partcilePos = healthPoint;
    BossStage::AddHealthBar(stage.canvas->transform(), boss);

    auto& zorariz = root.AddComponent<Zorariz>();
    zorariz.zorarizOriginTransform = origin;
    zorariz.zorarizBaseTransform = base;
    zorariz.enemySpawnPoint = land;
    zorariz.sodaPlatforms = sodas;
    // Zombies fill two of the three entries, so an even pick from the list would bring a bomb one
    // time in three.
    zorariz.projectiles = {Bomb(), BossStage::Zombie(), BossStage::Zombie()};
    zorariz.rainedPlatforms = {Soda(0), Soda(1), Soda(2)};
    zorariz.attackCollider = strike;
    zorariz.hitParticle = BossStage::Burst(2.0f);
    zorariz.hitParticlePos = hitPoint;
    zorariz.anim = animator;
    // Placed on the mesh beside the Animator whose clips carry the events, and linked to Zorariz
    // because that component sits on the parent.
    mesh.AddComponent<ZorarizAnimFunctions>().zorariz = zorariz;
    BossStage::AddWinChat(
        stage.canvas->transform(), zorariz,
        {"¡Lo hiciste! Zorariz se queda sin bombas de soda.", "¡Eres el héroe de todos los mapas!"});
}

}  // namespace paso::game
