/*
 * Builds the Rodiri boss scene on top of the shared boss stage. The stage comes first because its
 * canvas later carries the health bar and the win chat. Rodiri is then made in two layers: a root
 * with the body, the trigger and the firing points, and under it a Mesh child with the sprites and
 * the animator, so a pose can tilt the picture without tilting what is hit. The Boss and Rodiri
 * components go on the root last and are handed the points, templates and animator made before
 * them.
 */
#include "scenes/RodiriBossScreen.h"

#include <memory>
#include <tuple>

#include "bosses/Boss.h"
#include "bosses/Rodiri.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/SpriteRenderer.h"
#include "play/Projectile.h"
#include "scenes/AvatarBuilder.h"
#include "scenes/BossStage.h"

namespace paso::game {

namespace {

using Controller = AnimatorController;
using P = Controller::Property;
// The heights below are counted from the ground's top, so boss, legs, guns and spawn point keep
// their places relative to the floor if the stage's ground moves.
constexpr float G = BossStage::kGroundTop;
// Rodiri's middle, and its two guns: low (jump the shot) and high (it flies over a standing avatar).
constexpr float kBodyY = G + 1.0f;
constexpr float kLowShotY = G + 0.5f;
constexpr float kHighShotY = G + 2.5f;

// Boss art lives under art/bosses.
GameObject& AddSprite(Engine& engine, std::string name, const std::string& file, float pixelsPerUnit,
                      Vector3 at, int order, Transform* parent, Vector2 pivot = {0.5f, 0.5f}) {
    return BossStage::AddSprite(engine, std::move(name), "art/bosses/" + file, pixelsPerUnit, at, order,
                                parent, pivot);
}

// Walking in place on the rolling ground; the gun drops fast for a low shot and rises slowly for a
// high one; arms up with a flash for a summon; a long red crouch before the dash.
std::shared_ptr<const Controller> RodiriAnimation() {
    // Built on the first call and shared afterwards; it is const because each user gets the same
    // controller.
    static const std::shared_ptr<const Controller> animation = [] {
        Controller c;
        // The transitions below find these parameters by their exact text, so a renamed one must
        // change in both places.
        c.parameters = {{"isMoving", Controller::ParameterType::Bool, 0},
                        {"GunAttackDown", Controller::ParameterType::Trigger, 0},
                        {"GunAttackUp", Controller::ParameterType::Trigger, 0},
                        {"SpawnEnemy", Controller::ParameterType::Trigger, 0},
                        {"DashAttack", Controller::ParameterType::Trigger, 0},
                        {"Dead", Controller::ParameterType::Trigger, 0},
                        {"Win", Controller::ParameterType::Trigger, 0}};
        Controller::Layer layer;
        layer.name = "Base";
        // One full stride: the legs swing in opposition and the body rises twice, once for each
        // step. At a period of 0.5 the peaks fall at 0.125 and 0.375 seconds. First and last keys
        // are equal, so a looping state repeats without a jerk.
        auto walk = [](Controller::State& s, float period) {
            s.tracks.push_back({"LegFront", P::Rotation, {{0, 25}, {period * 0.5f, -25}, {period, 25}}});
            s.tracks.push_back({"LegBack", P::Rotation, {{0, -25}, {period * 0.5f, 25}, {period, -25}}});
            s.tracks.push_back({"Body",
                                P::PositionY,
                                {{0, 0},
                                 {period * 0.25f, 0.08f},
                                 {period * 0.5f, 0},
                                 {period * 0.75f, 0.08f},
                                 {period, 0}}});
        };
        // A single key holds the value for the whole state. It clears what an interrupted state
        // leaves behind: if Dead cuts into the dash while Glow is at 1, Dead's own track puts it
        // back to 0.
        auto still = [](const char* path, P property, float value) {
            return Controller::Track{path, property, {{0, value}}};
        };
        Controller::State idle = BossStage::AnimState("Idle", 1.0f, true);
        idle.tracks.push_back(still("Glow", P::Alpha, 0));
        idle.tracks.push_back(still("Flash", P::Alpha, 0));
        Controller::State moving = BossStage::AnimState("Walk", 0.5f, true);
        walk(moving, 0.5f);
        moving.tracks.push_back(still("Gun", P::Rotation, 0));
        moving.tracks.push_back(still("Glow", P::Alpha, 0));
        moving.tracks.push_back(still("Flash", P::Alpha, 0));
        Controller::State down = BossStage::AnimState("GunAttackDown", 0.4f, false);
        walk(down, 0.4f);
        // The gun's picture points left from its pivot, so a positive angle lowers the muzzle and
        // a negative one raises it. It is down at 0.08 seconds, before the flash keys peak at
        // 0.12.
        down.tracks.push_back({"Gun", P::Rotation, {{0, 0}, {0.08f, 35}, {0.3f, 35}, {0.4f, 0}}});
        down.tracks.push_back({"Flash", P::Alpha, {{0, 0}, {0.1f, 0}, {0.12f, 1}, {0.25f, 0}}});
        Controller::State up = BossStage::AnimState("GunAttackUp", 0.9f, false);
        walk(up, 0.45f);
        up.tracks.push_back({"Gun", P::Rotation, {{0, 0}, {0.5f, -40}, {0.8f, -40}, {0.9f, 0}}});
        up.tracks.push_back({"Flash", P::Alpha, {{0, 0}, {0.6f, 0}, {0.62f, 1}, {0.75f, 0}}});
        Controller::State summon = BossStage::AnimState("SpawnEnemy", 0.6f, false);
        summon.tracks.push_back({"Gun", P::Rotation, {{0, 0}, {0.2f, -80}, {0.5f, -80}, {0.6f, 0}}});
        summon.tracks.push_back({"Body", P::ScaleY, {{0, 1}, {0.2f, 1.1f}, {0.6f, 1}}});
        summon.tracks.push_back({"Badge", P::Alpha, {{0, 1}, {0.15f, 0.2f}, {0.3f, 1}}});
        // One second of warning, then the lean of the dash itself.
        Controller::State dash = BossStage::AnimState("DashAttack", 2.6f, false);
        // The glow lasts through both the crouch and the lean, fading only from 2.4 seconds. These
        // tracks crouch, lean and kick but move nothing sideways; the clip itself does not carry
        // Rodiri across the stage.
        dash.tracks.push_back({"Glow", P::Alpha, {{0, 0}, {0.2f, 1}, {2.4f, 1}, {2.6f, 0}}});
        dash.tracks.push_back({"Body", P::ScaleY, {{0, 1}, {0.5f, 0.8f}, {1.0f, 0.8f}, {1.1f, 1}}});
        dash.tracks.push_back({"", P::Rotation, {{0, 0}, {1.0f, 0}, {1.1f, 12}, {2.5f, 12}, {2.6f, 0}}});
        dash.tracks.push_back({"LegFront",
                               P::Rotation,
                               {{0, 0},
                                {1.0f, 0},
                                {1.2f, 40},
                                {1.4f, -40},
                                {1.6f, 40},
                                {1.8f, -40},
                                {2.0f, 40},
                                {2.2f, -40},
                                {2.6f, 0}}});
        Controller::State dead = BossStage::AnimState("Dead", 1.0f, false);
        // The empty path is the animator's own object, Mesh, so the fall turns the picture while
        // the root and its trigger stay upright.
        dead.tracks.push_back({"", P::Rotation, {{0, 0}, {1.0f, -80}}});
        dead.tracks.push_back({"", P::PositionY, {{0, 0}, {1.0f, -0.6f}}});
        dead.tracks.push_back(still("Glow", P::Alpha, 0));
        Controller::State win = BossStage::AnimState("Win", 0.5f, true);
        win.tracks.push_back({"Body", P::PositionY, {{0, 0}, {0.25f, 0.4f}, {0.5f, 0}}});
        win.tracks.push_back({"Gun", P::Rotation, {{0, -60}, {0.25f, -100}, {0.5f, -60}}});
        // The list copies the states, so a track added to one of the variables after this line
        // would not reach the controller.
        layer.states = {idle, moving, down, up, summon, dash, dead, win};
        const auto If = [](const char* p) {
            return Controller::Condition{p, Controller::ConditionMode::If, 0};
        };
        // Death, win and dash name no source state, so they are not tied to walking; the two shots
        // and the summon can start only from Walk. Attacks return to Walk with no condition, just
        // the exit time of 1.0, the end of the clip: 0.4 seconds for a low shot, 0.9 for a high
        // one. No transition names Dead or Win as its source.
        layer.transitions = {
            {"", "Dead", {If("Dead")}, std::nullopt},
            {"", "Win", {If("Win")}, std::nullopt},
            {"", "DashAttack", {If("DashAttack")}, std::nullopt},
            {"Idle", "Walk", {If("isMoving")}, std::nullopt},
            {"Walk", "Idle", {{"isMoving", Controller::ConditionMode::IfNot, 0}}, std::nullopt},
            {"Walk", "GunAttackDown", {If("GunAttackDown")}, std::nullopt},
            {"Walk", "GunAttackUp", {If("GunAttackUp")}, std::nullopt},
            {"Walk", "SpawnEnemy", {If("SpawnEnemy")}, std::nullopt},
            {"GunAttackDown", "Walk", {}, 1.0f},
            {"GunAttackUp", "Walk", {}, 1.0f},
            {"SpawnEnemy", "Walk", {}, 1.0f},
            {"DashAttack", "Walk", {}, 1.0f},
        };
        c.layers.push_back(std::move(layer));
        return std::make_shared<const Controller>(std::move(c));
    }();
    return animation;
}

// The gun's shot: an enemy shot that stuns, knocks back and drains, and goes by itself.
Template Shot() {
    return Template{"RodiriShot", [](GameObject& root) {
                        root.SetLayer(AvatarBuilder::kEnemyLayer);
                        // Without gravity the shot is not pulled down from its gun's height, which
                        // decides whether it must be jumped.
                        root.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
                        auto& circle = root.AddComponent<CircleCollider2D>();
                        circle.SetRadius(0.3f);
                        circle.SetIsTrigger(true);
                        auto& shot = root.AddComponent<Projectile>();
                        shot.stuntTime = 0.4f;
                        shot.attackForce = 3.0f;
                        shot.launchPower = {-20.0f, 8.0f};
                        // The pivot puts the trigger's centre 28% in from the picture's left edge,
                        // so most of the picture trails behind a shot flying left. Order 26 draws
                        // it over all of Rodiri's sprites.
                        AddSprite(root.engine(), "Art", "rodiri_shot.svg", 130.0f, {0, 0, 0}, 26,
                                  &root.transform(), {0.28f, 0.5f});
                    }};
}

}  // namespace

void RodiriBossScreen::Build(Engine& engine) {
    BossStage::Parts stage = BossStage::Build(engine, kSceneName, "¡Venciste a Rodiri!", kAvatarX);

    // These three marks get no parent, so they stay put while Rodiri moves, and they share its
    // middle height, so going between them is level.
    GameObject& origin = BossStage::AddPoint(engine, "RodiriOrigin", kOriginX, kBodyY);
    GameObject& base = BossStage::AddPoint(engine, "RodiriBase", kBaseX, kBodyY);
    GameObject& dashEnd = BossStage::AddPoint(engine, "RodiriDash", kDashX, kBodyY);

    const Vector3 at{kOriginX, kBodyY, 0};
    GameObject& root = engine.CreateObject("Rodiri");
    root.SetLayer(AvatarBuilder::kEnemyLayer);
    root.transform().SetPosition(at);
    auto& body = root.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);
    auto& area = root.AddComponent<BoxCollider2D>();
    // With the offset the box is centred at G + 0.95 and reaches from G, exactly the ground's top,
    // to G + 1.9.
    area.SetSize({1.4f, 1.9f});
    area.SetOffset({0.0f, -0.05f});
    area.SetIsTrigger(true);

    // The controller's track paths start from this object, so its children's names must match
    // those used in RodiriAnimation.
    GameObject& mesh = engine.CreateObject("Mesh", &root.transform());
    mesh.transform().SetPosition(at);
    GameObject& glow = AddSprite(engine, "Glow", "dash_glow.svg", 100.0f, at, 17, &mesh.transform());
    // Invisible from the start, so the dash warning does not show before an animation sets it.
    glow.GetComponent<SpriteRenderer>()->color.a = 0.0f;
    // Both legs use one picture, hung from near its top so that it swings as from a hip. Order 18
    // puts this leg behind the body's 20, and the front one at 21 lies over it.
    AddSprite(engine, "LegBack", "rodiri_leg.svg", 100.0f, {at.x + 0.3f, G + 0.65f, 0}, 18, &mesh.transform(),
              {0.5f, 0.9f});
    AddSprite(engine, "Body", "rodiri_body.svg", 100.0f, {at.x, at.y + 0.25f, 0}, 20, &mesh.transform());
    AddSprite(engine, "LegFront", "rodiri_leg.svg", 100.0f, {at.x - 0.3f, G + 0.65f, 0}, 21,
              &mesh.transform(), {0.5f, 0.9f});
    // The pivot near the right end acts as the shoulder, so the long muzzle side makes the swing.
    GameObject& gun = AddSprite(engine, "Gun", "rodiri_gun.svg", 100.0f, {at.x + 0.2f, at.y - 0.1f, 0}, 22,
                                &mesh.transform(), {0.8f, 0.5f});
    // A child of the gun, 1.55 units left of its pivot, so it stays at the muzzle when the gun
    // turns.
    GameObject& flash = AddSprite(engine, "Flash", "rodiri_flash.svg", 110.0f, {at.x - 1.35f, at.y - 0.1f, 0},
                                  23, &gun.transform());
    flash.GetComponent<SpriteRenderer>()->color.a = 0.0f;
    GameObject& badge = AddSprite(engine, "Badge", "rodiri_badge.svg", 130.0f, {at.x + 0.1f, at.y + 0.35f, 0},
                                  21, &mesh.transform());
    auto& animator = mesh.AddComponent<Animator>();
    animator.SetController(RodiriAnimation());

    // The guns at its front; zombies come a little ahead of it, near enough to see the avatar.
    std::vector<Ref<GameObject>> origins;
    // The first number is an offset from Rodiri's middle, the second a finished height: LowGun is
    // at kOriginX - 1.4 and G + 0.5. Being children of the root, the points travel with Rodiri but
    // do not follow the animated gun, so its swing never changes a shot's height.
    for (const auto& [name, x, y] :
         {std::tuple{"LowGun", -1.4f, kLowShotY}, std::tuple{"HighGun", -1.4f, kHighShotY},
          std::tuple{"EnemySpawnPoint", -2.5f, G + 0.7f}}) {
        origins.emplace_back(BossStage::AddPoint(engine, name, at.x + x, y, &root.transform()));
    }
    GameObject& hitPoint =
        BossStage::AddPoint(engine, "HitParticlePos", at.x, at.y + 0.3f, &root.transform());

    auto& boss = root.AddComponent<Boss>();
    boss.bossName = "Rodiri";
    boss.health = 75.0f;
    boss.easing = 4.0f;
    boss.hitParticle = BossStage::Burst(2.0f);
    boss.partcilePos = hitPoint;
    BossStage::AddHealthBar(stage.canvas->transform(), boss);

    auto& rodiri = root.AddComponent<Rodiri>();
    rodiri.rodiriOriginTransform = origin;
    rodiri.rodiriBaseTransform = base;
    rodiri.rodiriDashTransform = dashEnd;
    rodiri.rodiriCanvas = badge;
    rodiri.projectile = {Shot(), BossStage::Zombie()};
    // A plain list in the order low gun, high gun, spawn point; keep that order in step with the
    // code that reads it.
    rodiri.projectileOrigin = origins;
    // The animator sits on Mesh, not beside this component on the root, so it is passed
    // explicitly.
    rodiri.anim = animator;
    rodiri.attackForce = 4.0f;
    // Touching Rodiri itself is set to throw harder than its shot: 1.5 times the launch on both
    // axes, with a force of 4 against 3.
    rodiri.launchPower = {-30.0f, 12.0f};
    BossStage::AddWinChat(
        stage.canvas->transform(), rodiri,
        {"¡Increíble! Rodiri guarda su cañón y se va a casa.", "¡Saltaste sus disparos como un campeón!"});
}

}  // namespace paso::game
