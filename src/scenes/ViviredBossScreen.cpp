/*
 * Assembles the boss fight from objects, templates and an animation, then leaves the playing to
 * the components it attaches. Build takes the common arena from BossStage, places three fixed
 * points, and makes a root that carries the body, the hit area, Boss and Vivired, with a Mesh
 * child for the pictures and the animator. Ball, Bomb and Wind return templates whose functions
 * fill in the root they are given. Names tie the parts together: the animation tracks address the
 * Mesh's children by name, so a picture renamed in Build must be renamed in ViviredAnimation too.
 */
#include "scenes/ViviredBossScreen.h"

#include <memory>

#include "bosses/Boss.h"
#include "bosses/Vivired.h"
#include "bosses/ViviredAnim.h"
#include "bosses/ViviredBall.h"
#include "bosses/ViviredBomb.h"
#include "bosses/ViviredWind.h"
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
constexpr float G = BossStage::kGroundTop;
// The balls roll in at about the avatar's knee; the wind's gusts fly low, in the middle and high.
constexpr float kRollY = G + 0.4f;
// Centre heights. The low gust is measured from the ground and the other two are fixed, so moving
// the ground changes the gap below the middle gust but not the 3.8 between the middle and the high
// one.
constexpr float kGustY[3] = {G + 0.6f, -1.0f, 2.8f};

// Boss art lives under art/bosses.
GameObject& AddSprite(Engine& engine, std::string name, const std::string& file, float pixelsPerUnit,
                      Vector3 at, int order, Transform* parent) {
    return BossStage::AddSprite(engine, std::move(name), "art/bosses/" + file, pixelsPerUnit, at, order,
                                parent);
}

// Flying: the wings flap and the body bobs. Throws light a glow for half a second before the ball
// appears (green: a ball to kick; red and spiky: a bomb to jump), so a child sees which comes.
std::shared_ptr<const Controller> ViviredAnimation() {
    // Built on the first call and shared from then on; it is const, so one animator cannot change
    // it for another.
    static const std::shared_ptr<const Controller> animation = [] {
        Controller c;
        // Ulti is a Bool because its state lasts as long as the flag stays set; the throws, Dead
        // and Win are triggers, each marking a single moment.
        c.parameters = {{"isMoving", Controller::ParameterType::Bool, 0},
                        {"ShootGood", Controller::ParameterType::Trigger, 0},
                        {"ShootBad", Controller::ParameterType::Trigger, 0},
                        {"Ulti", Controller::ParameterType::Bool, 0},
                        {"Dead", Controller::ParameterType::Trigger, 0},
                        {"Win", Controller::ParameterType::Trigger, 0}};
        Controller::Layer layer;
        layer.name = "Base";
        // One beat of both wings and the body. The wings turn by opposite angles and each track
        // ends on its starting value, so a clip as long as the period, like Fly at 0.8 seconds,
        // loops without a jump.
        auto flap = [](Controller::State& s, float period, float lift) {
            s.tracks.push_back({"WingFront", P::Rotation, {{0, -10}, {period * 0.5f, 25}, {period, -10}}});
            s.tracks.push_back({"WingBack", P::Rotation, {{0, 10}, {period * 0.5f, -25}, {period, 10}}});
            s.tracks.push_back({"Body", P::PositionY, {{0, 0}, {period * 0.5f, lift}, {period, 0}}});
        };
        // A single key holds the alpha steady for the whole state.
        auto glow = [](const char* path, float alpha) {
            return Controller::Track{path, P::Alpha, {{0, alpha}}};
        };
        Controller::State fly = BossStage::AnimState("Fly", 0.8f, true);
        flap(fly, 0.8f, 0.15f);
        // Fly puts out all three overlays, so the Angry picture that Ulti holds at full alpha is
        // gone again once the boss is back here.
        fly.tracks.push_back(glow("GlowGood", 0));
        fly.tracks.push_back(glow("GlowBad", 0));
        fly.tracks.push_back(glow("Angry", 0));
        Controller::State good = BossStage::AnimState("ShootGood", 1.0f, false);
        flap(good, 0.5f, 0.1f);
        good.tracks.push_back({"GlowGood", P::Alpha, {{0, 0}, {0.15f, 1}, {0.65f, 1}, {1.0f, 0}}});
        good.tracks.push_back({"Body", P::ScaleX, {{0, 1}, {0.55f, 1.12f}, {0.7f, 0.95f}, {1.0f, 1}}});
        // The event comes just after the body's widest point at 0.55 and before the glow starts to
        // fade at 0.65. The glow is full from 0.15, so it warns at full strength for 0.45 seconds.
        // Keep these times in step when changing one.
        good.events.push_back({0.6f, "SpawnGoodBomb"});
        Controller::State bad = BossStage::AnimState("ShootBad", 1.0f, false);
        flap(bad, 0.5f, 0.1f);
        // The timing is the same as for the kickable ball, so the glow and not the rhythm tells
        // the two throws apart.
        bad.tracks.push_back({"GlowBad", P::Alpha, {{0, 0}, {0.15f, 1}, {0.65f, 1}, {1.0f, 0}}});
        bad.tracks.push_back({"Body", P::ScaleX, {{0, 1}, {0.55f, 1.12f}, {0.7f, 0.95f}, {1.0f, 1}}});
        bad.events.push_back({0.6f, "SpawnBadBomb"});
        // The wind pose: low, angry and flapping hard, with a swipe every second.
        Controller::State ulti = BossStage::AnimState("Ulti", 1.0f, true);
        flap(ulti, 0.35f, 0.05f);
        ulti.tracks.push_back(glow("Angry", 1));
        // Green is lowest at 0.5 seconds, the moment of the Attack event, so the tint is deepest
        // at the swipe.
        ulti.tracks.push_back({"Body", P::ColorG, {{0, 0.8f}, {0.5f, 0.6f}, {1.0f, 0.8f}}});
        ulti.events.push_back({0.5f, "Attack"});
        Controller::State dead = BossStage::AnimState("Dead", 1.2f, false);
        // An empty path means the animated object itself, the Mesh, so the whole figure tips and
        // sinks together. The keys start at 0 because the Mesh sits exactly on its root.
        dead.tracks.push_back({"", P::Rotation, {{0, 0}, {1.2f, -25}}});
        dead.tracks.push_back({"", P::PositionY, {{0, 0}, {1.2f, -0.6f}}});
        dead.tracks.push_back({"WingFront", P::Rotation, {{0, 0}, {1.2f, 40}}});
        dead.tracks.push_back({"WingBack", P::Rotation, {{0, 0}, {1.2f, -40}}});
        dead.tracks.push_back({"Body", P::Alpha, {{0, 1}, {1.2f, 0.75f}}});
        // Death can interrupt the wind pose, so the Angry overlay has to be put out here as well.
        dead.tracks.push_back(glow("Angry", 0));
        // Cheering over a fallen avatar: it bounces and spins its wings.
        Controller::State win = BossStage::AnimState("Win", 0.6f, true);
        flap(win, 0.3f, 0.4f);
        win.tracks.push_back({"Body", P::ScaleY, {{0, 1}, {0.3f, 1.1f}, {0.6f, 1}}});
        layer.states = {fly, good, bad, ulti, dead, win};
        // An empty source lets Dead and Win cut in from any state, and no row leads from them back
        // to Fly. Throws and Ulti start only from Fly, so a throw under way plays out first: it
        // has no condition and an exit time of 1.0, which returns it to Fly at the end of its
        // clip. Ulti has no exit time and leaves when its flag is cleared.
        layer.transitions = {
            {"", "Dead", {{"Dead", Controller::ConditionMode::If, 0}}, std::nullopt},
            {"", "Win", {{"Win", Controller::ConditionMode::If, 0}}, std::nullopt},
            {"Fly", "ShootGood", {{"ShootGood", Controller::ConditionMode::If, 0}}, std::nullopt},
            {"Fly", "ShootBad", {{"ShootBad", Controller::ConditionMode::If, 0}}, std::nullopt},
            {"Fly", "Ulti", {{"Ulti", Controller::ConditionMode::If, 0}}, std::nullopt},
            {"ShootGood", "Fly", {}, 1.0f},
            {"ShootBad", "Fly", {}, 1.0f},
            {"Ulti", "Fly", {{"Ulti", Controller::ConditionMode::IfNot, 0}}, std::nullopt},
        };
        c.layers.push_back(std::move(layer));
        return std::make_shared<const Controller>(std::move(c));
    }();
    return animation;
}

// A hazard that rolls with the ground: a trigger circle on a body that gravity leaves alone.
Rigidbody2D& RollingBody(GameObject& root, float radius) {
    root.SetLayer(AvatarBuilder::kEnemyLayer);
    auto& body = root.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);
    auto& circle = root.AddComponent<CircleCollider2D>();
    circle.SetRadius(radius);
    // A ball of radius 0.5 with its centre at kRollY, 0.4 above the ground, reaches 0.1 below the
    // surface. A solid circle would be pushed out by the ground; a trigger only reports the
    // contact.
    circle.SetIsTrigger(true);
    return body;
}

Template Ball() {
    return Template{"ViviredBall", [](GameObject& root) {
                        RollingBody(root, 0.5f);
                        AddSprite(root.engine(), "Art", "ball.svg", 110.0f, {0, 0, 0}, 25, &root.transform());
                        auto& ball = root.AddComponent<ViviredBall>();
                        ball.damage = 25.0f;
                        ball.launchSpeed = 12.0f;
                        ball.launchSprite = Sprite{"art/bosses/ball_kicked.svg"};
                        // 110 matches the rolling picture, so both are drawn to the same scale.
                        // The pivot at 0.67 leaves about two thirds of the picture to the left of
                        // the ball's position.
                        ball.launchSprite.pixelsPerUnit = 110.0f;
                        ball.launchSprite.pivot = {0.67f, 0.5f};
                        ball.explosionParticle = BossStage::Burst(2.0f);
                    }};
}

Template Bomb() {
    return Template{
        "ViviredBomb", [](GameObject& root) {
            RollingBody(root, 0.45f);
            AddSprite(root.engine(), "Art", "bomb.svg", 115.0f, {0, 0.05f, 0}, 25, &root.transform());
            auto& bomb = root.AddComponent<ViviredBomb>();
            // Away from the bomb: negated (left and down into the ground) when the bomb is on the right.
            bomb.launchPower = {25.0f, 15.0f};
            bomb.stuntTime = 0.6f;
            bomb.damage = 4.0f;
            bomb.explosiveParticle = BossStage::Burst(2.2f);
        }};
}

// Three gusts one above the other; the wave keeps two. Each gust is an enemy shot that goes by
// itself once it has crossed the screen.
Template Wind() {
    return Template{
        "ViviredWind", [](GameObject& root) {
            Engine& engine = root.engine();
            for (int i = 0; i < 3; ++i) {
                GameObject& gust = engine.CreateObject("Gust" + std::to_string(i), &root.transform());
                // The picture below is given the same height, since both calls take scene
                // positions and not offsets from the parent.
                gust.transform().SetPosition({0.0f, kGustY[i], 0.0f});
                gust.SetLayer(AvatarBuilder::kEnemyLayer);
                auto& body = gust.AddComponent<Rigidbody2D>();
                body.SetGravityScale(0.0f);
                body.SetFreezeRotation(true);
                auto& box = gust.AddComponent<BoxCollider2D>();
                // The height reaches 0.4 each way: the middle gust covers -1.4 to -0.6 and the
                // high one 2.4 to 3.2, which leaves -0.6 to 2.4 open between them.
                box.SetSize({1.9f, 0.8f});
                box.SetIsTrigger(true);
                auto& shot = gust.AddComponent<Projectile>();
                shot.stuntTime = 0.4f;
                shot.attackForce = 2.0f;
                // Negative x points left, away from the boss's fighting place at x 4.8.
                shot.launchPower = {-20.0f, 8.0f};
                AddSprite(engine, "Art", "gust.svg", 110.0f, {0, kGustY[i], 0}, 26, &gust.transform());
            }
            // Added once the three gusts are in place as children, so they are there however early
            // the wave looks for them.
            root.AddComponent<ViviredWind>();
        }};
}

}  // namespace

void ViviredBossScreen::Build(Engine& engine) {
    BossStage::Parts stage = BossStage::Build(engine, kSceneName, "¡Venciste a Vivired!");

    // These points stay outside Vivired's own object, so they hold still while it moves. The last
    // two share kBaseX, which puts the wind's place straight below the fighting place by 1.0, from
    // -1.2 to -2.2.
    GameObject& origin = BossStage::AddPoint(engine, "ViviredOrigin", kOriginX, kOriginY);
    GameObject& base = BossStage::AddPoint(engine, "ViviredBase", kBaseX, kBaseY);
    GameObject& low = BossStage::AddPoint(engine, "ViviredUltimate", kBaseX, kLowY);

    GameObject& root = engine.CreateObject("Vivired");
    root.SetLayer(AvatarBuilder::kEnemyLayer);
    root.transform().SetPosition({kOriginX, kOriginY, 0});
    auto& body = root.AddComponent<Rigidbody2D>();
    // The boss hovers, so gravity must not pull it away from where it is placed.
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);
    auto& hitArea = root.AddComponent<CircleCollider2D>();
    hitArea.SetRadius(1.3f);
    hitArea.SetIsTrigger(true);

    // The pictures get a child of their own so that the animation can tilt and sink them without
    // moving the root, which carries the hit area and the spawn points.
    GameObject& mesh = engine.CreateObject("Mesh", &root.transform());
    mesh.transform().SetPosition({kOriginX, kOriginY, 0});
    const Vector3 at{kOriginX, kOriginY, 0};
    GameObject& glowGood =
        AddSprite(engine, "GlowGood", "vivired_glow_good.svg", 100.0f, at, 17, &mesh.transform());
    GameObject& glowBad =
        AddSprite(engine, "GlowBad", "vivired_glow_bad.svg", 100.0f, at, 17, &mesh.transform());
    // A wing turns about its pivot, which is set near the picture's left edge so that it swings
    // from the body and not around its own middle. Order 18 draws this wing behind the body at 20;
    // its twin at 22 goes in front.
    AddSprite(engine, "WingBack", "vivired_wing.svg", 90.0f, {at.x + 0.9f, at.y + 0.5f, 0}, 18,
              &mesh.transform())
        .GetComponent<SpriteRenderer>()
        ->sprite.pivot = {0.05f, 0.2f};
    AddSprite(engine, "Body", "vivired_body.svg", 90.0f, at, 20, &mesh.transform());
    GameObject& angry = AddSprite(engine, "Angry", "vivired_angry.svg", 90.0f, at, 21, &mesh.transform());
    GameObject& wingFront = AddSprite(engine, "WingFront", "vivired_wing.svg", 90.0f,
                                      {at.x + 0.7f, at.y + 0.1f, 0}, 22, &mesh.transform());
    wingFront.GetComponent<SpriteRenderer>()->sprite.pivot = {0.05f, 0.2f};
    // Hidden through alpha and not by switching the objects off, because the animation tracks show
    // them by alpha.
    for (GameObject* hidden : {&glowGood, &glowBad, &angry})
        hidden->GetComponent<SpriteRenderer>()->color.a = 0.0f;
    auto& animator = mesh.AddComponent<Animator>();
    animator.SetController(ViviredAnimation());

    GameObject& swipe = engine.CreateObject("AttackCollider", &root.transform());
    // The box spans from 2.2 to 1.0 left of the boss's centre. It starts switched off, so it takes
    // no part in contacts at first.
    swipe.transform().SetPosition({kOriginX - 1.6f, kOriginY - 0.4f, 0});
    auto& swipeBox = swipe.AddComponent<BoxCollider2D>();
    swipeBox.SetSize({1.2f, 1.6f});
    swipeBox.SetIsTrigger(true);
    swipe.SetLayer(AvatarBuilder::kEnemyLayer);
    swipe.SetActive(false);

    // Spawn points below and in front of Vivired's fighting place, where the ground rolls.
    GameObject& throwPoint = BossStage::AddPoint(engine, "BombSpawnPoint", kOriginX - 2.0f,
                                                 kOriginY + (kRollY - kBaseY), &root.transform());
    // As children of the root, both spawn points travel with it, and their heights are worked out
    // for the fight and not for the entry. This one starts at 4.0 + G + 1.0 + 1.2 = G + 6.2; when
    // the root has dropped 5.2 to kBaseY, it lies at G + 1.0. The throw point ends on kRollY in
    // the same way.
    GameObject& summonPoint = BossStage::AddPoint(engine, "EnemySpawnPoint", kOriginX - 2.0f,
                                                  kOriginY + (G + 1.0f - kBaseY), &root.transform());
    GameObject& hitPoint =
        BossStage::AddPoint(engine, "HitParticlePos", kOriginX, kOriginY, &root.transform());

    // Name and health are filled in before AddHealthBar gets the boss, so the bar is made for one
    // that already has them.
    auto& boss = root.AddComponent<Boss>();
    boss.bossName = "Vivired";
    boss.health = 100.0f;
    boss.easing = 4.0f;
    boss.hitParticle = BossStage::Burst(2.4f);
    boss.partcilePos = hitPoint;
    BossStage::AddHealthBar(stage.canvas->transform(), boss);

    auto& vivired = root.AddComponent<Vivired>();
    vivired.viviredOriginTransform = origin;
    vivired.viviredBaseTransform = base;
    vivired.viviredUltimateTransorm = low;
    vivired.enemySpawnPoint = summonPoint;
    vivired.bombSpawnPoint = throwPoint;
    vivired.enemies = {BossStage::Zombie(), BossStage::Zombie()};
    vivired.bombs = {Ball(), Bomb()};
    vivired.wind = Wind();
    vivired.attackCollider = swipe;
    vivired.anim = animator;
    vivired.attackForce = 3.0f;
    vivired.launchPower = {-30.0f, 10.0f};
    // Goes on the animator's object and points back to Vivired on the root, which joins the
    // animated figure to the fight.
    mesh.AddComponent<ViviredAnim>().vivired = vivired;
    BossStage::AddWinChat(stage.canvas->transform(), vivired,
                          {"¡Lo lograste! Vivired se va volando a descansar.",
                           "La niebla se despeja. ¡Sigue tu camino, campeón!"});
}

}  // namespace paso::game
