/*
 * Builds the boss arena from engine objects and hands back pointers to the parts a boss scene has
 * to wire up. Build runs first: camera and backdrop, layer rules, ground, kill line, avatar, then
 * the level settings and the canvas made from them. AddHealthBar and AddWinChat add to that
 * canvas, the bar before the chat, because the chat looks the bar up by name to hide it at the
 * win. Zombie and Burst return recipes that run when a copy is made, not while the stage is built.
 */
#include "scenes/BossStage.h"

#include "bosses/Boss.h"
#include "bosses/BossController.h"
#include "bosses/GroundLoop.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CameraFog.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "play/DeadCollider.h"
#include "play/DialogPanel.h"
#include "play/Enemy.h"
#include "play/LevelSettings.h"
#include "play/MoveTracker.h"
#include "play/Player.h"
#include "scenes/AvatarBuilder.h"
#include "scenes/LevelScreen.h"
#include "scenes/ShellSceneKit.h"

namespace paso::game {

namespace {

// Hills, tiles, dirt, the ground's body and the avatar are all placed as offsets from this
// surface, so they move together when it changes.
constexpr float G = BossStage::kGroundTop;
// Tile width in world units. The placing step and the loop's tileWidth have to agree, so both take
// it from here.
constexpr float kTile = 2.0f;

}  // namespace

// The position is a world position even when a parent is given. A caller that wants a place
// relative to the parent sets the local position afterwards, as Build does for the sky and the
// sun.
GameObject& BossStage::AddSprite(Engine& engine, std::string name, const std::string& file,
                                 float pixelsPerUnit, Vector3 at, int order, Transform* parent,
                                 Vector2 pivot) {
    GameObject& o = engine.CreateObject(std::move(name), parent);
    o.transform().SetPosition(at);
    auto& renderer = o.AddComponent<SpriteRenderer>();
    renderer.sprite = Sprite{file};
    renderer.sprite.pixelsPerUnit = pixelsPerUnit;
    renderer.sprite.pivot = pivot;
    renderer.sortingOrder = order;
    return o;
}

AnimatorController::State BossStage::AnimState(std::string name, float duration, bool loop) {
    AnimatorController::State s;
    s.name = std::move(name);
    s.duration = duration;
    s.loop = loop;
    return s;
}

// Returns early when the engine has no physics system. Build calls it after LevelLayers, so for
// the pairs named here these rules have the last word.
void BossStage::BossLayers(Engine& engine) {
    auto* physics = engine.GetSystem<PhysicsWorld>();
    if (!physics) return;
    PhysicsLayers& layers = physics->layers();
    layers.SetLayerName(kBossLayer, "Boss");
    for (int layer :
         {AvatarBuilder::kEnemyLayer, AvatarBuilder::kPlatformLayer, AvatarBuilder::kFloatPlatformLayer})
        layers.IgnoreLayerCollision(kBossLayer, layer);
    // The false switches ignoring off, so the avatar's attacks meet the boss whatever was set for
    // this pair before.
    layers.IgnoreLayerCollision(AvatarBuilder::kPlayerAttackLayer, kBossLayer, false);
}

GameObject& BossStage::AddPoint(Engine& engine, std::string name, float x, float y, Transform* parent) {
    GameObject& o = engine.CreateObject(std::move(name), parent);
    o.transform().SetPosition({x, y, 0.0f});
    return o;
}

BossStage::Parts BossStage::Build(Engine& engine, const std::string& sceneName, const std::string& winLine,
                                  float avatarX) {
    Parts parts;
    ShellSceneKit::AddSharedObjects(engine);
    GameObject& camera = ShellSceneKit::AddCamera(engine, Color::FromBytes(126, 87, 194));
    // Half the visible height: the view is 12 units tall, and a 21:9 screen sees 6 × 21 / 9 = 14
    // units to each side. A larger value needs a wider sky, more tiles and a kill line further
    // out.
    camera.GetComponent<Camera>()->orthographicSize = kCameraSize;
    // The bombs thicken it; even at its densest the avatar and the hazards show through.
    auto& fog = camera.AddComponent<CameraFog>();
    fog.color = Color::FromBytes(236, 239, 245);
    fog.maxOpacity = 0.62f;
    GameObject& sky = AddSprite(engine, "Background", "art/bosses/arena_sky.svg", 512.0f, {0, 0, 0}, -10,
                                &camera.transform());
    // Replaces the world origin passed above. As children of the camera the sky and sun stay fixed
    // in the view, the sun one unit nearer.
    sky.transform().SetLocalPosition({0, 0, 10});
    // Wide enough for a 21:9 screen, which sees 14 units either side of the middle.
    sky.transform().SetLocalScale({32.0f, 13.0f, 1.0f});
    // Apart from the stretched sky, so it stays round, and near enough to the middle for a 4:3 screen.
    GameObject& sun =
        AddSprite(engine, "Sun", "art/bosses/arena_sun.svg", 128.0f, {0, 0, 0}, -9, &camera.transform());
    sun.transform().SetLocalPosition({5.0f, 3.4f, 9.0f});
    // The centres are 16 apart and the pivot is the bottom middle. The feet sink 0.2 below the
    // surface, where the grass (order 1 over -6) hides them.
    for (float x : {-24.0f, -8.0f, 8.0f, 24.0f})
        AddSprite(engine, "Hills", "art/bosses/arena_hills.svg", 50.0f, {x, G - 0.2f, 0}, -6, nullptr,
                  {0.5f, 0.0f});

    AvatarBuilder::LevelLayers(engine);
    BossLayers(engine);
    // The ground's body stands still under the avatar; its drawing scrolls with the tracker.
    GameObject& ground = engine.CreateObject("Ground");
    ground.SetLayer(AvatarBuilder::kPlatformLayer);
    // The box is 10 high around its centre, so the centre goes 5 below the surface: -3.5 - 5 =
    // -8.5, which puts the top edge back at -3.5.
    ground.transform().SetPosition({0.0f, G - 5.0f, 0.0f});
    auto& groundBox = ground.AddComponent<BoxCollider2D>();
    groundBox.SetSize({80.0f, 10.0f});
    groundBox.SetFriction(0.4f);
    GameObject& tracker = engine.CreateObject("MoveTracker");
    parts.tracker = &tracker.AddComponent<MoveTracker>();
    parts.tracker->platformSpeed = kGroundSpeed;
    GameObject& tiles = engine.CreateObject("GroundTiles", &tracker.transform());
    tiles.AddComponent<GroundLoop>().tileWidth = kTile;
    // Pivots are top left, so the 17 tiles from x = -16 to 16 cover -16 to 18. Shifted left by one
    // whole tile they still cover -18 to 16, more than the 14 units a 21:9 screen sees.
    for (float x = -16.0f; x < 18.0f; x += kTile) {
        // A hair wider than its place, so no seam opens between tiles as they scroll.
        AddSprite(engine, "Grass", "art/play/ground.svg", 100.0f, {x, G, 0}, 1, &tiles.transform(), {0, 1})
            .transform()
            .SetLocalScale({1.02f, 1.0f, 1.0f});
    }
    // Tucked 0.01 up behind the grass (order 0 under 1), so no line opens where they meet. It is
    // not under the tracker and stands still.
    GameObject& dirt = AddSprite(engine, "Dirt", "art/play/dirt.svg", 100.0f, {-16.0f, G - kTile + 0.01f, 0},
                                 0, nullptr, {0, 1});
    dirt.transform().SetLocalScale({34.0f, 5.0f, 1.0f});

    // Far left, out of view: what rolled or walked past the avatar is removed here.
    GameObject& line = engine.CreateObject("DeadCollider");
    // One unit wide, so its near edge is at -14.5, half a unit past the widest view. The 30 units
    // of height catch what passes in the air too.
    line.transform().SetPosition({-15.0f, 0.0f, 0.0f});
    auto& lineBox = line.AddComponent<BoxCollider2D>();
    lineBox.SetIsTrigger(true);
    lineBox.SetSize({1.0f, 30.0f});
    line.AddComponent<DeadCollider>();

    // The start point and the PlayerSpot below share these numbers; if they differed, the avatar
    // would be pulled away from where it starts.
    Player& player = AvatarBuilder::Create(engine, {avatarX, G + 0.9f, 0});
    // Runs in place: pulled back to its spot after every knock-back.
    player.playerCamTransform = AddPoint(engine, "PlayerSpot", avatarX, G + 0.9f, &camera.transform());
    player.moveTracker = tracker;
    // Added to the mask Create left, not put in its place, so the avatar's other targets stay
    // targets.
    player.whatIsTarget = player.whatIsTarget | LayerMask::Of(kBossLayer);
    parts.player = &player;

    GameObject& level = engine.CreateObject("Level");
    // The settings come before the play UI, which is built around them by reference.
    parts.settings = &level.AddComponent<LevelSettings>();
    parts.canvas = &LevelScreen::AddPlayUi(engine, *parts.settings, sceneName, winLine);
    return parts;
}

void BossStage::AddHealthBar(Transform& canvas, Boss& boss) {
    GameObject& root = UiBuilder::CreateRect(canvas, "BossHealth", {800, 150}, {0, 250});
    // Under the pause and end windows, which come first on the canvas.
    root.transform().SetSiblingIndex(0);
    Text& caption = UiBuilder::CreateLabel(root.transform(), "Caption", "", 52, {800, 70}, {0, 40});
    caption.font = Text::kTitleFont;
    caption.color = Color::White();
    caption.alignment = TextAnchor::MiddleCenter;
    UiBuilder::CreateImage(root.transform(), "Frame", Sprite{"art/bosses/boss_bar_frame.svg"}, {760, 70},
                           {0, -30})
        .raycastTarget = false;
    // Made after the frame, so it draws over it. Filled from the left, the bar loses its right end
    // first as the boss weakens.
    Image& fill = UiBuilder::CreateImage(root.transform(), "Fill", Sprite{"art/bosses/boss_bar_fill.svg"},
                                         {740, 44}, {0, -27});
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillOrigin = Image::FillOrigin::Left;
    fill.raycastTarget = false;
    // The caption was created empty; from here on its text and the fill are the boss's to set.
    boss.textName = caption;
    boss.fillBar = fill;
}

// Call it once the health bar and the play buttons are on the canvas. Names that are not found are
// skipped silently, and those objects would then stay visible after the win.
void BossStage::AddWinChat(Transform& canvas, BossController& boss, std::vector<std::string> sentences) {
    DialogPanel& chat = LevelScreen::AddDialogPanel(canvas, "WinChat", std::move(sentences));
    // The boss may be gone when the dialog ends, so the listener holds a Ref and checks it instead
    // of capturing the plain reference.
    const Ref<BossController> owner(boss);
    chat.onDialogEnd.AddListener([owner] {
        if (owner) owner->LeaveBattle();
    });
    chat.transform().SetSiblingIndex(0);
    boss.winChat = chat.gameObject();
    // The dialog takes the screen once the ground stands: the fight's bar and buttons go.
    for (const char* name : {"BossHealth", "JumpButton", "AttackButton", "SpecialButton"}) {
        // The path starts with the canvas's own name, so an object of the same name elsewhere in
        // the scene is not picked.
        if (GameObject* hidden =
                canvas.gameObject().engine().Find(std::string(canvas.gameObject().name()) + "/" + name))
            boss.hiddenObjectsOnWin.emplace_back(*hidden);
    }
}

// Simpler than the enemies of EnemyBuilder: one picture, no animator, and only the platform layer
// counts as floor, not the floating platforms.
Template BossStage::Zombie() {
    return Template{
        "Zombie", [](GameObject& root) {
            Engine& engine = root.engine();
            root.SetLayer(AvatarBuilder::kEnemyLayer);
            auto& body = root.AddComponent<Rigidbody2D>();
            body.SetGravityScale(4.0f);
            body.SetFreezeRotation(true);
            body.SetMass(5.0f);
            root.AddComponent<CapsuleCollider2D>().SetSize({0.9f, 1.1f});
            auto& enemy = root.AddComponent<Enemy>();
            enemy.enemyType = EnemyType::Zombie;
            enemy.attackEnergyGained = 50.0f;
            enemy.attackForce = 2.0f;
            enemy.launchPower = {25.0f, 8.0f};
            enemy.stuntTime = 0.3f;
            enemy.visionDistance = 6.0f;
            enemy.walkRange = 9.0f;
            // The capsule is 0.9 wide, so 0.55 lies 0.1 outside its side at 0.45.
            enemy.edgeOffset = {0.55f, 0.0f};
            enemy.platformMask = LayerMask::Of(AvatarBuilder::kPlatformLayer);
            enemy.playerLayer = LayerMask::Of(AvatarBuilder::kPlayerLayer);
            enemy.deadPartcile = Burst(1.2f);
            GameObject& mesh = engine.CreateObject("Mesh", &root.transform());
            enemy.mesh = mesh;
            AddSprite(engine, "Body", "art/bosses/zombie.svg", 100.0f, {0, 0.05f, 0}, 5, &mesh.transform());
        }};
}

Template BossStage::Burst(float size) {
    return Template{"Burst", [size](GameObject& root) {
                        auto& sprite = root.AddComponent<SpriteRenderer>();
                        sprite.sprite = Sprite{"art/play/hit_burst.svg"};
                        // Fewer pixels a unit make a larger picture: size 1.2 gives about 83.3, so
                        // 100 px of the drawing span 1.2 units. The size is a divisor and must be
                        // above zero.
                        sprite.sprite.pixelsPerUnit = 100.0f / size;
                        sprite.sortingOrder = 40;
                        // The copy removes itself, so whoever shows it has nothing to clean up.
                        root.engine().Destroy(root, 0.35f);
                    }};
}

}  // namespace paso::game
