/*
 * Builds the hand-made level from constant tables, and supplies the blocks, coins and interface
 * that other levels can reuse. Build runs in a fixed order: shared objects and camera, scenery,
 * BuildWorld, the interface, then the signs, which need the canvas. BuildWorld turns the tables
 * into colliders and sprites, and ties the camera and kill zone to the avatar. LevelSettings holds
 * the windows; their buttons go through Leave, which quits the level before loading a scene.
 */
#include "scenes/LevelScreen.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/VirtualButton.h"
#include "play/AttackButton.h"
#include "play/CameraFollow.h"
#include "play/CameraScaler.h"
#include "play/Coin.h"
#include "play/CoinCounterLabel.h"
#include "play/DeadCollider.h"
#include "play/Destroyer.h"
#include "play/Enemy.h"
#include "play/GameOverPopUp.h"
#include "play/LevelSettings.h"
#include "play/OneButtonControls.h"
#include "play/Player.h"
#include "play/PowerBar.h"
#include "scenes/AvatarBuilder.h"
#include "scenes/EnemyBuilder.h"
#include "scenes/LevelProps.h"
#include "scenes/ShellSceneKit.h"
#include "shell/MainCanvasController.h"
#include "shell/PopUpPause.h"
#include "shell/ScenesController.h"

namespace paso::game {

namespace {

using Kit = ShellSceneKit;
using Controller = AnimatorController;
// Blocks, platforms, coins and enemies are placed relative to G, so changing it moves them
// together. kBottom is absolute, as is the kill zone's height, so the ground's thickness and the
// depth of a deadly fall change with G.
constexpr float G = LevelScreen::kGroundTop;
constexpr float kBottom = -12.0f;

Sprite Art(const std::string& file, float pixelsPerUnit, Vector2 pivot = {0.5f, 0.5f}) {
    Sprite s{"art/play/" + file};
    s.pixelsPerUnit = pixelsPerUnit;
    s.pivot = pivot;
    return s;
}

// Takes a world position even when a parent is given, unlike the helper of the same name in
// LevelProps, which takes a local one. A higher order draws in front.
GameObject& AddSprite(Engine& engine, std::string name, Sprite sprite, Vector3 at, int order,
                      Transform* parent = nullptr) {
    GameObject& o = engine.CreateObject(std::move(name), parent);
    o.transform().SetPosition(at);
    auto& renderer = o.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingOrder = order;
    return o;
}

// The level as data: ground and walls (left, right, bottom, top), one-way platforms, coins, enemies.
struct Block {
    // Edges in world units, with left below right and bottom below top. The wall flag selects both
    // the friction and the way AddBlock tiles the art.
    float left, right, bottom, top;
    bool wall;
};
// Gaps in the ground are where no block covers x: 20 to 24 and 76 to 80, each 4 units wide. The
// shaft is the 3.5 units between x = 40.5 and the plateau's face at 44. Moving an edge means
// moving the coins, enemies and platforms that belong to it, as nothing links the tables.
constexpr Block kBlocks[] = {
    {-14.0f, 20.0f, kBottom, G, false},         // the start, the hint and the puddle
    {24.0f, 44.0f, kBottom, G, false},          // after the first gap, under the floating platforms
    {39.5f, 40.5f, G + 2.3f, G + 10.0f, true},  // the shaft's left wall, high enough to run under
    {44.0f, 64.0f, kBottom, G + 6.0f, true},    // the plateau, climbed by wall jumps
    {64.0f, 76.0f, kBottom, G, false},
    {80.0f, 110.0f, kBottom, G, false},   // after the second gap: the chest
    {106.0f, 108.0f, G, G + 8.0f, true},  // the end wall
};
struct Floating {
    float left, right, top;
};
// Each step is 2.6 units up: from the ground to the low platform, then from there to the high one.
constexpr Floating kFloating[] = {{27.5f, 31.5f, G + 2.6f}, {33.0f, 37.0f, G + 5.2f}};
// Centres of the coins in world space. CoinCount reads this table's size, so adding a row updates
// the count too.
constexpr Vector2 kCoins[] = {
    {2, G + 0.9f},     {3, G + 0.9f},     {4, G + 0.9f},     {5, G + 0.9f},
    {6, G + 0.9f},                                            // the first run
    {21, G + 2.2f},    {22, G + 2.8f},    {23, G + 2.2f},     // over the first gap
    {28.5f, G + 3.5f}, {29.5f, G + 3.5f}, {30.5f, G + 3.5f},  // on the low platform
    {34.5f, G + 6.1f}, {35.5f, G + 6.1f},                     // on the high platform
    {42.2f, G + 4.5f}, {42.2f, G + 7.0f},                     // in the shaft
    {46, G + 6.9f},    {47, G + 6.9f},    {48, G + 6.9f},    {61, G + 6.9f},
    {62, G + 6.9f},                                                           // on the plateau
    {66, G + 0.9f},    {67, G + 0.9f},    {68, G + 0.9f},    {69, G + 0.9f},  // after the drop
    {77, G + 2.2f},    {78, G + 2.8f},    {79, G + 2.2f},                     // over the second gap
    {84, G + 0.9f},    {85, G + 0.9f},    {86, G + 0.9f},                     // before the chest
};

// Built once and shared by every coin, with the state of play kept by each coin's Animator.
std::shared_ptr<const Controller> CoinAnimation() {
    static const std::shared_ptr<const Controller> animation = [] {
        Controller c;
        c.parameters = {{"SpinSpeed", Controller::ParameterType::Float, 1.0f}};
        Controller::Layer layer;
        layer.name = "Base";
        Controller::State spin;
        spin.name = "Spin";
        spin.duration = 0.9f;
        spin.loop = true;
        // Playback follows this parameter; at its default of 1 a turn takes the 0.9 seconds set
        // above.
        spin.speedParameter = "SpinSpeed";
        // A flat picture seems to turn: it narrows, reaches a width of -1, its mirror image, at
        // half time, and ends at 1 where it began, so the loop has no jump.
        spin.tracks.push_back({"",
                               Controller::Property::ScaleX,
                               {{0, 1}, {0.225f, 0.15f}, {0.45f, -1}, {0.675f, 0.15f}, {0.9f, 1}}});
        layer.states.push_back(std::move(spin));
        c.layers.push_back(std::move(layer));
        return std::make_shared<const Controller>(std::move(c));
    }();
    return animation;
}

// The special button pulses once charged; "Interactable" lets it be pressed from then on.
std::shared_ptr<const Controller> SpecialButtonAnimation() {
    static const std::shared_ptr<const Controller> animation = [] {
        Controller c;
        // The names come from AttackButton, so the component that fires the triggers and the
        // transitions below cannot drift apart.
        c.parameters = {{AttackButton::kChargedUp, Controller::ParameterType::Trigger, 0},
                        {AttackButton::kChargedDown, Controller::ParameterType::Trigger, 0}};
        Controller::Layer layer;
        layer.name = "Base";
        Controller::State idle;
        idle.name = "Idle";
        idle.loop = true;
        // Idle holds both scales at 1, so a button that leaves Charged in the middle of a pulse
        // returns to its normal size.
        idle.tracks.push_back({"", Controller::Property::ScaleX, {{0, 1}}});
        idle.tracks.push_back({"", Controller::Property::ScaleY, {{0, 1}}});
        Controller::State charged;
        charged.name = "Charged";
        charged.duration = 0.6f;
        charged.loop = true;
        charged.tracks.push_back({"", Controller::Property::ScaleX, {{0, 1}, {0.3f, 1.12f}, {0.6f, 1}}});
        charged.tracks.push_back({"", Controller::Property::ScaleY, {{0, 1}, {0.3f, 1.12f}, {0.6f, 1}}});
        // Fires at the start of the pulse. AddControls binds this exact name to the step that
        // makes the button pressable, so renaming one side alone would leave the button disabled.
        charged.events.push_back({0.0f, "Interactable"});
        layer.states = {idle, charged};
        layer.transitions = {
            {"Idle", "Charged", {{AttackButton::kChargedUp, Controller::ConditionMode::If, 0}}, std::nullopt},
            {"Charged",
             "Idle",
             {{AttackButton::kChargedDown, Controller::ConditionMode::If, 0}},
             std::nullopt}};
        c.layers.push_back(std::move(layer));
        return std::make_shared<const Controller>(std::move(c));
    }();
    return animation;
}

// The given top is the surface stood on, so the 0.6 thick collider is centred 0.3 below it. For
// 27.5 to 31.5 with top G + 2.6, the centre is (29.5, G + 2.3), the width is 4 and the art keeps
// scale 1. One-way lets the avatar jump up through it.
void AddFloating(Engine& engine, const Floating& f) {
    GameObject& o = engine.CreateObject("FloatPlatform");
    o.SetLayer(AvatarBuilder::kFloatPlatformLayer);
    const float width = f.right - f.left;
    o.transform().SetPosition({(f.left + f.right) * 0.5f, f.top - 0.3f, 0});
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize({width, 0.6f});
    box.SetOneWay(true);
    // The drawing is 4 units wide; the collider keeps its size in world units under the scale.
    GameObject& art = AddSprite(engine, "Art", Art("float_platform.svg", 75.0f),
                                {(f.left + f.right) * 0.5f, f.top - 0.35f, 0}, 2, &o.transform());
    art.transform().SetLocalScale({width / 4.0f, 1.0f, 1.0f});
}

// A placed enemy, named after its kind and place so tools can tell one from another.
void AddEnemy(Engine& engine, float x, float groundTop, EnemyType type, bool shoots) {
    // The position is the enemy's centre, so half its height is added to stand it on groundTop.
    Enemy& enemy = EnemyBuilder::Create(engine, type, {x, groundTop + EnemyBuilder::HalfHeight(type), 0},
                                        EnemyBuilder::Defaults(type, shoots));
    GameObject& o = enemy.gameObject();
    // The cast drops the fraction, so two enemies of the same kind and shooting flag within one
    // whole unit of x would share a name.
    o.SetName(o.name() + (shoots ? "Shooter" : "") + std::to_string(static_cast<int>(x)));
}

// The end windows: a backdrop and a panel with a title, a line and the buttons given.
struct WindowButton {
    // One button of an end window; the action is moved into the button's click listener.
    std::string name, label, sprite;
    std::function<void()> action;
};
// Builds the window hidden and returns its root for LevelSettings to hold. The order of the
// buttons matters, because it sets both their places and their keys.
GameObject& AddEndWindow(Transform& canvas, std::string name, std::string title, std::string line,
                         std::vector<WindowButton> buttons) {
    // The backdrop fills the canvas whatever the screen's shape.
    GameObject& root = UiBuilder::CreateStretched(canvas, std::move(name));
    root.AddComponent<Image>().color = Color{0.05f, 0.05f, 0.2f, 0.55f};
    root.AddComponent<GameOverPopUp>();
    Image& panel =
        UiBuilder::CreateImage(root.transform(), "Panel", Sprite{"art/shell/panel.svg"}, {1120, 700}, {0, 0});
    Kit::AddTitle(panel.transform(), "Title", std::move(title), 76, {0, 265});
    Text& text = UiBuilder::CreateLabel(panel.transform(), "Text", std::move(line), 52, {820, 200}, {0, 70});
    Kit::Spoken(text);
    text.font = Text::kTitleFont;
    text.color = Kit::kInk;
    text.alignment = TextAnchor::MiddleCenter;
    const float spacing = 510.0f;
    // Centres the row on the panel: two buttons sit at -255 and 255, a single one at 0.
    float x = -spacing * 0.5f * static_cast<float>(buttons.size() - 1);
    // Return (a controller's A) presses the first button, Escape and Backspace (B) the last.
    auto& keys = root.AddComponent<Panel>();
    for (WindowButton& b : buttons) {
        Button& button = Kit::AddWideButton(panel.transform(), b.name, b.label, b.sprite, {x, -180});
        button.onClick.AddListener(std::move(b.action));
        // The first button stays the main one, while the cancel button is overwritten on each pass
        // and ends as the last. A window with one button has it in both roles.
        if (!keys.mainButton) keys.mainButton = button;
        keys.cancelButton = button;
        x += spacing;
    }
    if (keys.cancelButton)
        keys.cancelButton->gameObject().AddComponent<ButtonShortcut>().buttonNames = {"Back"};
    root.SetActive(false);
    return root;
}

// The level is quit first, while its objects are still there, and then the scene is requested.
// Either step is skipped if its object is not found.
void Leave(Engine& engine, const std::string& scene) {
    if (auto* level = engine.FindObjectOfType<LevelSettings>()) level->Quit();
    if (auto* scenes = engine.FindObjectOfType<ScenesController>()) scenes->Load(scene);
}

// Adds the tap area, the jump and attack buttons and the special button to the canvas. The keys
// and the touch controls share virtual button names, so play code need not know which was used.
void AddControls(Engine& engine, Transform& canvas) {
    // One-button play: a tap anywhere on the play area jumps. Behind every other control, so the corner
    // button, the dialogs and the windows keep their taps.
    GameObject& tapArea = UiBuilder::CreateStretched(canvas, "TapArea");
    tapArea.transform().SetSiblingIndex(0);
    // A clear image is invisible but still gives the area a surface that receives taps.
    tapArea.AddComponent<Image>().color = Color::Clear();
    tapArea.AddComponent<VirtualButton>().buttonName = "Jump";
    tapArea.SetActive(false);
    auto& oneButton = canvas.gameObject().AddComponent<OneButtonControls>();
    oneButton.tapArea = tapArea;
    // Taken from the canvas as it is now, so the canvas must have been given its Panel before this
    // runs.
    oneButton.keys = canvas.gameObject().GetComponent<Panel>();
    // Jump and attack act when the finger lands, through the same virtual buttons as the keys.
    for (const auto& [name, face, icon, size, at, virtualName] :
         {std::tuple{"JumpButton", "button_jump.svg", "icon_jump.svg", 250.0f, Vector2{570, -330}, "Jump"},
          std::tuple{"AttackButton", "button_attack.svg", "icon_attack.svg", 210.0f, Vector2{300, -370},
                     "Fire1"}}) {
        GameObject& o = UiBuilder::CreateRect(canvas, name, {size, size}, at);
        o.AddComponent<Image>().sprite = Sprite{std::string("art/play/") + face};
        Image& picture = UiBuilder::CreateImage(
            o.transform(), "Icon", Sprite{std::string("art/play/") + icon}, {size * 0.5f, size * 0.5f});
        // The icon must not take the touch, or it would cover the middle of the button under it.
        picture.raycastTarget = false;
        o.AddComponent<VirtualButton>().buttonName = virtualName;
        // virtualName is a plain character pointer, so == on it would compare addresses; the
        // string_view compares the text. Only the attack button is listed here, and jump is left
        // out.
        if (std::string_view(virtualName) == "Fire1") oneButton.attackControls.emplace_back(o);
    }
    // Layers, from back to front: the ring that fills with the charge, the face, and the icon.
    // None of them takes touches; the clear image on the root does so for the whole 190 by 190
    // square.
    GameObject& special = UiBuilder::CreateRect(canvas, "SpecialButton", {190, 190}, {300, -130});
    Image& ring =
        UiBuilder::CreateImage(special.transform(), "Fill", Sprite{"art/play/special_ring.svg"}, {190, 190});
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillOrigin = Image::FillOrigin::Top;
    // The ring starts empty and is handed to AttackButton below, which works the charge.
    ring.SetFillAmount(0.0f);
    ring.raycastTarget = false;
    Image& face = UiBuilder::CreateImage(special.transform(), "Face", Sprite{"art/play/button_special.svg"},
                                         {160, 160});
    face.raycastTarget = false;
    UiBuilder::CreateImage(face.transform(), "Icon", Sprite{"art/play/icon_special.svg"}, {80, 80})
        .raycastTarget = false;
    Image& tapTarget = special.AddComponent<Image>();
    tapTarget.color = Color::Clear();
    oneButton.specialTapTarget = tapTarget;
    auto& button = special.AddComponent<Button>();
    // Disabled until the Charged state raises its "Interactable" event, so an uncharged special
    // cannot be pressed.
    button.SetInteractable(false);
    auto& animator = special.AddComponent<Animator>();
    animator.SetController(SpecialButtonAnimation());
    auto& attack = special.AddComponent<AttackButton>();
    attack.fillImage = ring;
    attack.easing = 4.0f;
    // Both callbacks capture a Ref rather than a plain reference and test it, so a call that comes
    // after the component is destroyed does nothing.
    const Ref<AttackButton> self(attack);
    button.onClick.AddListener([self] {
        if (self) self->ChargeDown();
    });
    const Ref<Button> own(button);
    animator.BindEvent("Interactable", attack, [own] {
        if (own) own->SetInteractable(true);
    });
    (void)engine;
}

// Builds the bar's parts and then gives them to PowerBar. The rank text and the slots are left
// empty here for the component to fill.
PowerBar& AddPowerBar(Engine& engine, Transform& canvas) {
    GameObject& root = UiBuilder::CreateRect(canvas, "PowerBar", {200, 420}, {-600, 90});
    UiBuilder::CreateImage(root.transform(), "Frame", Sprite{"art/play/power_frame.svg"}, {100, 380},
                           {-40, 0})
        .raycastTarget = false;
    Image& energy = UiBuilder::CreateImage(root.transform(), "Energy", Sprite{"art/play/power_fill.svg"},
                                           {70, 345}, {-40, 0});
    // A vertical fill from the bottom makes the energy drain downwards without squashing the
    // picture.
    energy.type = Image::Type::Filled;
    energy.fillMethod = Image::FillMethod::Vertical;
    energy.fillOrigin = Image::FillOrigin::Bottom;
    energy.raycastTarget = false;
    GameObject& slots = UiBuilder::CreateRect(root.transform(), "PowerSlots", {50, 345}, {40, 0});
    Image& badge = UiBuilder::CreateImage(root.transform(), "RankBadge", Sprite{"art/profile/rank_badge.svg"},
                                          {110, 110}, {-40, -245});
    badge.raycastTarget = false;
    Text& rank = UiBuilder::CreateLabel(badge.transform(), "RankText", "", 64, {120, 120}, {0, 4});
    rank.font = Text::kTitleFont;
    rank.color = Color::FromBytes(69, 39, 160);  // the shield's own purple, on its cream face
    rank.alignment = TextAnchor::MiddleCenter;
    auto& bar = root.AddComponent<PowerBar>();
    bar.energy = energy.GetComponent<RectTransform>();
    bar.rankText = rank;
    bar.powerSlots = slots.GetComponent<RectTransform>();
    bar.lowEnergyImg = Sprite{"art/play/power_low.svg"};
    // A recipe for one slot rather than an object: nothing is created here, and PowerBar can run
    // it under powerSlots as often as it needs.
    bar.powerSlot = Template{"PowerSlot", [](GameObject& slot) {
                                 slot.AddComponent<RectTransform>().SetSize({48, 48});
                                 auto& image = slot.AddComponent<Image>();
                                 image.sprite = Sprite{"art/play/power_slot.svg"};
                                 image.raycastTarget = false;
                             }};
    (void)engine;
    return bar;
}

}  // namespace

// Counts the coins of this level's table alone, not those that other code adds through AddCoin or
// LevelProps.
int LevelScreen::CoinCount() { return static_cast<int>(std::size(kCoins)); }

// Takes a world position at the scene's root; LevelProps::AddCoin builds on this to attach a coin
// to a parent. The collider is a trigger, so the avatar runs through the coin instead of bumping
// into it.
GameObject& LevelScreen::AddCoin(Engine& engine, Vector2 at) {
    GameObject& coin = AddSprite(engine, "Coin", Art("coin.svg", 180.0f), {at.x, at.y, 0}, 6);
    coin.SetLayer(AvatarBuilder::kPickupLayer);
    auto& circle = coin.AddComponent<CircleCollider2D>();
    circle.SetRadius(0.3f);
    circle.SetIsTrigger(true);
    coin.AddComponent<Animator>().SetController(CoinAnimation());
    coin.AddComponent<Coin>().coinSound = "sounds/coin.wav";
    return coin;
}

// One collider covers the whole block, and the tiles are pictures only, so there are no seams to
// catch on. The object sits at the block's centre with scale 1, which keeps the children's scales
// in world units.
GameObject& LevelScreen::AddBlock(Engine& engine, std::string name, float left, float right, float bottom,
                                  float top, bool wall) {
    GameObject& o = engine.CreateObject(std::move(name));
    o.SetLayer(AvatarBuilder::kPlatformLayer);
    const float width = right - left, height = top - bottom;
    o.transform().SetPosition({(left + right) * 0.5f, (bottom + top) * 0.5f, 0});
    o.AddComponent<BoxCollider2D>().SetSize({width, height});
    // No friction: an avatar against a wall slides down it rather than sticking there.
    o.GetComponent<BoxCollider2D>()->SetFriction(wall ? 0.0f : 0.4f);
    const float tile = 2.0f;
    if (wall) {
        // The 0.01 margin stops rounding from adding a sliver of a tile at the far edge.
        for (float y = bottom; y < top - 0.01f; y += tile) {
            for (float x = left; x < right - 0.01f; x += tile) {
                // The last tile of a row or column is squeezed to what is left. The shaft's wall
                // is 1 unit wide, so its tiles get a horizontal scale of 0.5. The bottom left
                // pivot keeps the tile's corner on (x, y) while it shrinks.
                const float w = std::min(tile, right - x), h = std::min(tile, top - y);
                GameObject& t =
                    AddSprite(engine, "Tile", Art("wall.svg", 100.0f, {0, 0}), {x, y, 0}, 1, &o.transform());
                t.transform().SetLocalScale({w / tile, h / tile, 1});
            }
        }
        return o;
    }
    // Ground gets a single row of grass hanging from its top edge: the first block, 34 units wide,
    // takes 17 pieces.
    for (float x = left; x < right - 0.01f; x += tile) {
        const float w = std::min(tile, right - x);
        GameObject& t =
            AddSprite(engine, "Grass", Art("ground.svg", 100.0f, {0, 1}), {x, top, 0}, 1, &o.transform());
        t.transform().SetLocalScale({w / tile, 1, 1});
    }
    // One stretched picture fills everything below the grass. It starts 0.01 above the grass's
    // lower edge to hide the seam, and its order of 0 keeps it behind.
    GameObject& dirt = AddSprite(engine, "Dirt", Art("dirt.svg", 100.0f, {0, 1}),
                                 {left, top - tile + 0.01f, 0}, 0, &o.transform());
    // A block no taller than one tile has no dirt, and the clamp keeps its scale from turning
    // negative and flipping the picture upwards.
    dirt.transform().SetLocalScale({width, std::max(height - tile, 0.0f), 1});
    return o;
}

// Builds everything that play needs without the interface and returns the avatar. A camera must
// already exist to be set up for following; without one the rest of the world is still built.
Player& LevelScreen::BuildWorld(Engine& engine) {
    // Comes first, before objects are put on the layers it concerns.
    AvatarBuilder::LevelLayers(engine);
    for (const Block& b : kBlocks)
        AddBlock(engine, b.wall ? "Wall" : "Ground", b.left, b.right, b.bottom, b.top, b.wall);
    for (const Floating& f : kFloating) AddFloating(engine, f);
    for (const Vector2& c : kCoins) AddCoin(engine, c);
    LevelProps::AddPuddle(engine, nullptr, 8.0f, 12.0f, G, 2.0f);
    for (float x : {-10.0f, 15.0f, 54.0f, 90.0f}) LevelProps::AddBush(engine, nullptr, x, G);
    AddEnemy(engine, 36.0f, G, EnemyType::Koopa, false);
    // The ground height passed must be that of the block under x: 52 and 59 lie on the plateau,
    // whose top is G + 6.
    AddEnemy(engine, 52.0f, G + 6.0f, EnemyType::Bug, false);
    AddEnemy(engine, 59.0f, G + 6.0f, EnemyType::Bug, true);
    AddEnemy(engine, 73.0f, G, EnemyType::Zombie, true);
    LevelProps::AddChest(engine, nullptr, 100.0f, G);

    // On the default layer: it meets the avatar and enemies alike.
    GameObject& zone = engine.CreateObject("DeadCollider");
    // The trigger spans y = -10 to -8. It reaches 30 units to each side, less than the level's
    // length, which is why it is also handed to CameraFollow below.
    zone.transform().SetPosition({kStart.x, -9.0f, 0});
    auto& zoneBox = zone.AddComponent<BoxCollider2D>();
    zoneBox.SetIsTrigger(true);
    zoneBox.SetSize({60.0f, 2.0f});
    zone.AddComponent<DeadCollider>();
    // Behind the start, out of the avatar's reach: the shots that fly past it end there.
    GameObject& destroyer = engine.CreateObject("Destroyer");
    // Covers x from -16.5 to -15.5, left of the first block's edge at -14, and 15 units up and
    // down.
    destroyer.transform().SetPosition({-16.0f, 0.0f, 0});
    auto& destroyerBox = destroyer.AddComponent<BoxCollider2D>();
    destroyerBox.SetIsTrigger(true);
    destroyerBox.SetSize({1.0f, 30.0f});
    destroyer.AddComponent<Destroyer>();

    Player& player = AvatarBuilder::Create(engine, {kStart.x, kStart.y, 0});
    if (Camera* camera = engine.FindObjectOfType<Camera>()) {
        // A 4:3 screen sees as far ahead as a 16:9 one.
        auto& scaler = camera->gameObject().AddComponent<CameraScaler>();
        scaler.referenceHeightSize = 6.0f;
        scaler.referenceAspectRatio = {16.0f, 9.0f};
        auto& follow = camera->gameObject().AddComponent<CameraFollow>();
        follow.targert = player.gameObject();
        // The z offset holds the camera 10 units in front of the sprites, which lie at z = 0.
        follow.offset = {kCameraOffset.x, kCameraOffset.y, -10.0f};
        follow.startTrackingYPos = 0.5f;
        follow.followingPlayer = true;
        follow.smoothSpeed = 3.0f;
        follow.DeadCollider = zone;
        // Half the visible height, so 12 units show from top to bottom; it equals the scaler's
        // reference size.
        camera->orthographicSize = 6.0f;
        // Starts the camera at the follow offset in x, so the view does not slide sideways when
        // the level opens.
        camera->transform().SetPosition({kStart.x + kCameraOffset.x, 0.0f, -10.0f});
    }
    return player;
}

// The order matters: BuildWorld looks for the camera, and the signs look for the canvas.
void LevelScreen::Build(Engine& engine) {
    Kit::AddSharedObjects(engine);
    GameObject& camera = Kit::AddCamera(engine, Kit::kSky);
    // The sky and far hills travel with the camera; clouds and hills in the world pass behind.
    GameObject& sky = AddSprite(engine, "Background", Sprite{"art/shell/level_sky.svg"}, {0, 0, 0}, -10,
                                &camera.transform());
    sky.GetComponent<SpriteRenderer>()->sprite.pixelsPerUnit = 512.0f;
    // Replaces the world position given above. As a child of the camera at z = -10, the sky at
    // local z = 10 comes to world z = 0 and stays centred in view.
    sky.transform().SetLocalPosition({0, 0, 10});
    sky.transform().SetLocalScale({40.0f, 16.0f, 1.0f});
    // Places a pair every 17 units, from -12 to 107. The remainder of x by 3 varies the clouds'
    // height: x = 5 gives 5.5, 22 gives 4.5 and 39 gives 3.5.
    for (float x = -12.0f; x < 112.0f; x += 17.0f) {
        AddSprite(engine, "Hill", Art("hill.svg", 40.0f, {0.5f, 0.0f}), {x, G - 0.5f, 0}, -5);
        AddSprite(engine, "Cloud", Art("cloud.svg", 60.0f), {x + 6.0f, 3.5f + std::fmod(x, 3.0f), 0}, -6);
    }
    Player& player = BuildWorld(engine);
    (void)player;

    AddInterface(engine, kSceneName);
    // Must follow AddInterface, since a sign added without a canvas gets no dialog. Each sign
    // names its own dialog, so the two boxes can be told apart on the canvas.
    LevelProps::AddSign(engine, nullptr, -3.0f, G,
                        {"¡Tu héroe corre solo! Toca el botón verde para saltar.",
                         "En el aire, tócalo otra vez: ¡doble salto!"},
                        "DialogPanel");
    LevelProps::AddSign(engine, nullptr, 33.5f, G, {"¡Una pared! Salta y, al tocarla, salta otra vez."},
                        "WallDialog");
}

// Creates the LevelSettings object and fills in its windows. levelScene is the scene the retry
// button loads, so a level that reuses this interface must pass its own name. Returns the canvas,
// to which dialogs can be added.
Transform& LevelScreen::AddInterface(Engine& engine, const std::string& levelScene) {
    GameObject& level = engine.CreateObject("Level");
    auto& settings = level.AddComponent<LevelSettings>();

    // Later children of the canvas draw over earlier ones, so the windows and the pause pop-up are
    // added after the bars and controls they must cover.
    GameObject& canvas = Kit::AddCanvas(engine, MainCanvasController::kCanvasName);
    MainCanvasController& bar = Kit::AddGameTopBar(canvas.transform(), Kit::TopBarButton::Pause);
    AddPowerBar(engine, canvas.transform());
    AddControls(engine, canvas.transform());
    canvas.AddComponent<CoinCounterLabel>().label = bar.coins;

    // The end windows lead back to the world map, where levels are chosen.
    const std::string back = ScenesController::kRoadmapScreen;
    // The button actions run long after this function returns, so they capture the engine's
    // pointer and copies of the scene names, not references to locals.
    Engine* e = &engine;
    settings.gameOverWindow = AddEndWindow(
        canvas.transform(), "GameOverWindow", "¡Oh, no!", "¡Inténtalo otra vez!",
        {{"RetryButton", "Otra vez", "button_wide.svg", [e, levelScene] { Leave(*e, levelScene); }},
         {"QuitButton", "Salir", "button_wide_red.svg", [e, back] { Leave(*e, back); }}});
    settings.emptyEnergyWindow =
        AddEndWindow(canvas.transform(), "EmptyEnergyWindow", "¡Sin energía!",
                     "Camina y duerme bien para ganar más energía.",
                     {{"QuitButton", "Salir", "button_wide.svg", [e, back] { Leave(*e, back); }}});
    // The amount in this line is fixed text, not read from the chest, so the two have to be
    // changed together.
    settings.winWindow =
        AddEndWindow(canvas.transform(), "WinWindow", "¡Lo lograste!", "¡El cofre tenía 100 monedas!",
                     {{"ContinueButton", "Seguir", "button_wide.svg", [e, back] { Leave(*e, back); }}});
    PopUpPause& pause = Kit::AddPausePopUp(canvas.transform(), bar);
    settings.pauseWindow = pause.gameObject();
    // The pop-up's keys resume (Return, Escape); Backspace and a controller's B leave the level.
    if (pause.quitButton)
        pause.quitButton->gameObject().AddComponent<ButtonShortcut>().buttonNames = {"Back"};
    return canvas.transform();
}

// The same interface for a scene that already has its own LevelSettings: the caller passes it in,
// along with the scene to retry and the line shown on winning. The windows are built separately
// from those of AddInterface, so a change meant for both has to be made in both.
GameObject& LevelScreen::AddPlayUi(Engine& engine, LevelSettings& settings, const std::string& sceneName,
                                   const std::string& winLine) {
    GameObject& canvas = Kit::AddCanvas(engine, MainCanvasController::kCanvasName);
    MainCanvasController& bar = Kit::AddGameTopBar(canvas.transform(), Kit::TopBarButton::Pause);
    AddPowerBar(engine, canvas.transform());
    AddControls(engine, canvas.transform());
    canvas.AddComponent<CoinCounterLabel>().label = bar.coins;
    // As from a level: back to the world map, where the next capsule waits.
    const std::string back = ScenesController::kRoadmapScreen;
    Engine* e = &engine;
    // Retry reloads the scene the caller named, and quitting goes to the world map; both go
    // through Leave.
    settings.gameOverWindow = AddEndWindow(
        canvas.transform(), "GameOverWindow", "¡Oh, no!", "¡Inténtalo otra vez!",
        {{"RetryButton", "Otra vez", "button_wide.svg", [e, sceneName] { Leave(*e, sceneName); }},
         {"QuitButton", "Salir", "button_wide_red.svg", [e, back] { Leave(*e, back); }}});
    settings.emptyEnergyWindow =
        AddEndWindow(canvas.transform(), "EmptyEnergyWindow", "¡Sin energía!",
                     "Camina y duerme bien para ganar más energía.",
                     {{"QuitButton", "Salir", "button_wide.svg", [e, back] { Leave(*e, back); }}});
    settings.winWindow =
        AddEndWindow(canvas.transform(), "WinWindow", "¡Lo lograste!", winLine,
                     {{"ContinueButton", "Seguir", "button_wide.svg", [e, back] { Leave(*e, back); }}});
    PopUpPause& pause = Kit::AddPausePopUp(canvas.transform(), bar);
    settings.pauseWindow = pause.gameObject();
    // The quit button is optional, and without it there is nothing to attach the Back shortcut to.
    if (pause.quitButton)
        pause.quitButton->gameObject().AddComponent<ButtonShortcut>().buttonNames = {"Back"};
    return canvas;
}

// Forwards to LevelProps and returns the hidden box. Unlike AddSign, it leaves the box as the
// canvas's newest child, so a caller who wants it under the windows must reorder it.
DialogPanel& LevelScreen::AddDialogPanel(Transform& canvas, std::string name,
                                         std::vector<std::string> sentences) {
    return LevelProps::AddDialog(canvas, std::move(name), std::move(sentences));
}

}  // namespace paso::game
