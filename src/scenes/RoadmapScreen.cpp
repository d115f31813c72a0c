#include "scenes/RoadmapScreen.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "play/Player.h"
#include "scenes/AvatarBuilder.h"
#include "scenes/ShellSceneKit.h"
#include "shell/MainCanvasController.h"
#include "worldmap/CapsuleLevel.h"
#include "worldmap/LevelEditor.h"
#include "worldmap/MapButton.h"
#include "worldmap/MapLayoutFile.h"
#include "worldmap/MapLevel.h"
#include "worldmap/MapPathing.h"
#include "worldmap/PopUpGlobe.h"
#include "worldmap/StarsGenerator.h"
#include "worldmap/TouchButtonHandler.h"
#include "worldmap/WorldPointLabel.h"

namespace paso::game {

namespace {

using Kit = ShellSceneKit;
using Controller = AnimatorController;
using Layout = MapLayoutFile::Layout;

constexpr const char* kLabelsCanvas = "MapLabels";
// Capsule pictures are 160 x 180 pixels; at 120 a unit a capsule is 1.5 units tall. The avatar's
// feet stand near the pod's base, so it looks like it is at the door.
constexpr float kCapsulePixelsPerUnit = 120.0f;
constexpr Vector2 kCapsulePivot{0.5f, 0.25f};
// The pod's centre above the capsule's point, where its number goes.
constexpr float kNumberHeight = 0.48f;
// The current capsule's arrow: its centre at its lowest above the capsule's point, how far it bounces,
// how long a bounce takes and its size (nearly a unit tall). It stays clear of the number and of the top
// bar's counters and button.
constexpr float kArrowHeight = 1.5f;
constexpr float kArrowBounce = 0.14f;
constexpr float kArrowPeriod = 0.8f;
constexpr float kArrowPixelsPerUnit = 110.0f;
// Stepping stones along the roads, this far apart.
constexpr float kDotSpacing = 0.42f;
constexpr float kAvatarScale = 0.85f;
// Where the avatar's feet are taken from, in its own units: a little right of and below its body,
// so that it stands beside its capsule and the capsule's number stays in sight.
constexpr Vector3 kMapFeet{0.95f, -1.0f, 0.0f};
// The walker's own speed (units a second), used only while wandering, which stays off: the avatar
// waits at its capsule for the child.
constexpr float kMapSpeed = 1.0f;

// Sorting orders in the world.
constexpr int kPictureOrder = -10;
constexpr int kStarOrder = -9;
constexpr int kRoadOrder = -8;
constexpr int kCapsuleOrder = 0;
constexpr int kCapsuleMarkOrder = 1;

Sprite WorldArt(const std::string& path, float pixelsPerUnit, Vector2 pivot = {0.5f, 0.5f}) {
    Sprite s{path};
    s.pixelsPerUnit = pixelsPerUnit;
    s.pivot = pivot;
    return s;
}

Sprite MapArt(const std::string& file) { return Sprite{"art/worldmap/" + file}; }

float ViewWidth(const Engine& engine) {
    const Camera* camera = Camera::Main(engine);
    return camera ? 2.0f * camera->aspect() * camera->orthographicSize : RoadmapScreen::kReferenceWidth;
}

// The avatar stands between walks: the level's animation graph with a breathing idle pose, taken
// when the run speed drops (the map brakes the avatar on arrival).
std::shared_ptr<const Controller> MapAvatarAnimation() {
    static const std::shared_ptr<const Controller> animation = [] {
        auto c = std::make_shared<Controller>(*AvatarBuilder::Animation());
        Controller::Layer& base = c->layers.front();
        Controller::State idle;
        idle.name = "Idle";
        idle.duration = 1.2f;
        idle.loop = true;
        for (const char* limb : {"Mesh/ArmBack", "Mesh/ArmFront", "Mesh/LegBack", "Mesh/LegFront", "Mesh"})
            idle.tracks.push_back({limb, Controller::Property::Rotation, {{0.0f, 0.0f}}});
        idle.tracks.push_back(
            {"Mesh", Controller::Property::PositionY, {{0.0f, 0.0f}, {0.6f, 0.04f}, {1.2f, 0.0f}}});
        idle.tracks.push_back({"Mesh/Face", Controller::Property::SpriteFrame, {{0.0f, 0.0f}}});
        base.states.push_back(std::move(idle));
        base.defaultState = "Idle";
        base.transitions.push_back({"Run", "Idle", {{"Speed", Controller::ConditionMode::Less, 1.0f}}, {}});
        base.transitions.push_back(
            {"Idle", "Run", {{"Speed", Controller::ConditionMode::Greater, 1.0f}}, {}});
        return std::shared_ptr<const Controller>(std::move(c));
    }();
    return animation;
}

// The bubble pops in and, on "Hide", shrinks away before it is switched off.
std::shared_ptr<const Controller> GlobeAnimation() {
    static const std::shared_ptr<const Controller> animation = [] {
        auto c = std::make_shared<Controller>();
        c->parameters.push_back({PopUpGlobe::kHideTrigger, Controller::ParameterType::Trigger, 0.0f});
        const auto scale = [](std::vector<Controller::Keyframe> keys) {
            return std::vector<Controller::Track>{{"Panel", Controller::Property::ScaleX, keys},
                                                  {"Panel", Controller::Property::ScaleY, keys}};
        };
        Controller::Layer layer;
        layer.name = "Base";
        layer.defaultState = PopUpGlobe::kShowState;
        layer.states.push_back({PopUpGlobe::kShowState,
                                0.25f,
                                false,
                                1.0f,
                                scale({{0.0f, 0.5f}, {0.18f, 1.06f}, {0.25f, 1.0f}}),
                                {}});
        layer.states.push_back({"Hiding",
                                0.15f,
                                false,
                                1.0f,
                                scale({{0.0f, 1.0f}, {0.15f, 0.5f}}),
                                {{1.0f, PopUpGlobe::kHiddenEvent}}});
        layer.transitions.push_back({PopUpGlobe::kShowState,
                                     "Hiding",
                                     {{PopUpGlobe::kHideTrigger, Controller::ConditionMode::If, 0.0f}},
                                     {}});
        c->layers.push_back(std::move(layer));
        return std::shared_ptr<const Controller>(std::move(c));
    }();
    return animation;
}

// A star fades in, twinkles and fades out over the seconds it lives.
std::shared_ptr<const Controller> StarAnimation() {
    static const std::shared_ptr<const Controller> animation = [] {
        auto c = std::make_shared<Controller>();
        Controller::Layer layer;
        layer.name = "Base";
        Controller::State twinkle;
        twinkle.name = "Twinkle";
        twinkle.duration = 3.0f;
        twinkle.tracks.push_back(
            {"", Controller::Property::Alpha, {{0.0f, 0.0f}, {0.6f, 1.0f}, {2.4f, 1.0f}, {3.0f, 0.0f}}});
        const std::vector<Controller::Keyframe> pulse{
            {0.0f, 0.4f}, {0.6f, 1.0f}, {1.2f, 0.7f}, {1.8f, 1.0f}, {3.0f, 0.4f}};
        twinkle.tracks.push_back({"", Controller::Property::ScaleX, pulse});
        twinkle.tracks.push_back({"", Controller::Property::ScaleY, pulse});
        layer.states.push_back(std::move(twinkle));
        c->layers.push_back(std::move(layer));
        return std::shared_ptr<const Controller>(std::move(c));
    }();
    return animation;
}

// The current capsule's arrow bobs down towards it and back, on and on.
std::shared_ptr<const Controller> ArrowAnimation() {
    static const std::shared_ptr<const Controller> animation = [] {
        auto c = std::make_shared<Controller>();
        Controller::Layer layer;
        layer.name = "Base";
        Controller::State bounce;
        bounce.name = "Bounce";
        bounce.duration = kArrowPeriod;
        bounce.loop = true;
        bounce.tracks.push_back({"",
                                 Controller::Property::PositionY,
                                 {{0.0f, kArrowHeight + kArrowBounce},
                                  {kArrowPeriod * 0.5f, kArrowHeight},
                                  {kArrowPeriod, kArrowHeight + kArrowBounce}}});
        layer.states.push_back(std::move(bounce));
        c->layers.push_back(std::move(layer));
        return std::shared_ptr<const Controller>(std::move(c));
    }();
    return animation;
}

void AddRoad(Engine& engine, Transform& map, const std::vector<MapLayoutFile::MapPoint>& road,
             float halfWidth) {
    for (std::size_t i = 0; i + 1 < road.size(); ++i) {
        const MapLayoutFile::MapPoint a = road[i], b = road[i + 1];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        const int steps = std::max(1, static_cast<int>(length / kDotSpacing));
        // The first stone of each stretch is the end of the one before.
        for (int s = i == 0 ? 0 : 1; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            const float x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
            // Stones outside the map's own picture would lie on the neighbouring map.
            if (std::fabs(x) > halfWidth) continue;
            GameObject& dot = engine.CreateObject("RoadDot", &map);
            dot.transform().SetLocalPosition({x, y, 0.0f});
            auto& renderer = dot.AddComponent<SpriteRenderer>();
            renderer.sprite = WorldArt("art/worldmap/road_dot.svg", 100.0f);
            renderer.sortingOrder = kRoadOrder;
        }
    }
}

Text* AddNumber(Engine& engine, GameObject& capsule) {
    GameObject* canvas = engine.Find(kLabelsCanvas);
    if (!canvas) return nullptr;
    Text& label = UiBuilder::CreateLabel(canvas->transform(), "LevelNumber", "", 60, {140, 90});
    label.font = Text::kTitleFont;
    label.color = Kit::kInk;
    label.alignment = TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    auto& follow = label.gameObject().AddComponent<WorldPointLabel>();
    follow.target = capsule;
    follow.offset = {0.0f, kNumberHeight};
    return &label;
}

// A mark of the capsule's state; it follows the pod's tilt and size.
GameObject& AddCapsuleMark(Engine& engine, GameObject& capsule, std::string name, Sprite sprite, bool shown) {
    GameObject& mark = engine.CreateObject(std::move(name), &capsule.transform());
    auto& renderer = mark.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingOrder = kCapsuleMarkOrder;
    mark.SetActive(shown);
    return mark;
}

void AddCapsule(Engine& engine, Transform& map, const Layout& layout, std::size_t index) {
    const MapLayoutFile::Capsule& data = layout.capsules[index];
    const bool boss = index + 1 == layout.capsules.size();
    GameObject& o = engine.CreateObject("Capsule" + std::to_string(index + 1), &map);
    o.SetTag(MapPathing::kRoadPointTag);
    o.transform().SetLocalPosition({data.at.x, data.at.y, 0.0f});
    auto& renderer = o.AddComponent<SpriteRenderer>();
    renderer.sortingOrder = kCapsuleOrder;
    o.AddComponent<PolygonCollider2D>().SetIsTrigger(true);
    auto& button = o.AddComponent<MapButton>();
    button.headSprite = Sprite{layout.bossHead};
    button.sceneToLoad = boss ? layout.bossScene : RoadmapScreen::kLevelScene;
    button.speed = layout.walkSpeed;
    for (const MapLayoutFile::MapPoint& p : MapLayoutFile::RoadTo(layout, index))
        button.roadWaypoint.push_back({p.x, p.y, 0.0f});
    auto& capsule = o.AddComponent<CapsuleLevel>();
    capsule.bossName = layout.bossName;
    capsule.currentSprite =
        WorldArt("art/worldmap/capsule_current.svg", kCapsulePixelsPerUnit, kCapsulePivot);
    capsule.completedSprite =
        WorldArt("art/worldmap/capsule_completed.svg", kCapsulePixelsPerUnit, kCapsulePivot);
    capsule.lockedSprite = WorldArt("art/worldmap/capsule_locked.svg", kCapsulePixelsPerUnit, kCapsulePivot);
    capsule.bossSprite = WorldArt(layout.bossSprite, kCapsulePixelsPerUnit, kCapsulePivot);
    capsule.energyNeed = data.energyNeed;
    capsule.capsuleType = boss ? CapsuleType::Boss : CapsuleType::Locked;
    renderer.sprite = boss ? capsule.bossSprite : capsule.lockedSprite;
    if (Text* number = AddNumber(engine, o)) capsule.levelText = *number;
    // The padlock and the tick are drawn on the pod's own canvas, so they sit on the pod. Locked and
    // boss capsules start ahead; the map sets every capsule's state when it opens.
    const auto onPod = [](const std::string& file) {
        return WorldArt("art/worldmap/" + file, kCapsulePixelsPerUnit, kCapsulePivot);
    };
    capsule.lockIcon =
        AddCapsuleMark(engine, o, "LockIcon", onPod(boss ? "icon_lock_badge.svg" : "icon_lock.svg"), true);
    capsule.checkIcon = AddCapsuleMark(engine, o, "CheckIcon", onPod("icon_check.svg"), false);
    GameObject& arrow = AddCapsuleMark(
        engine, o, "CurrentMark", WorldArt("art/worldmap/current_arrow.svg", kArrowPixelsPerUnit), false);
    arrow.transform().SetLocalPosition({0.0f, kArrowHeight, 0.0f});
    arrow.AddComponent<Animator>().SetController(ArrowAnimation());
    capsule.currentMark = arrow;
}

Template MapTemplate(const Layout& layout) {
    return Template{
        "Map" + std::to_string(layout.id), [layout](GameObject& root) {
            Engine& engine = root.engine();
            auto& level = root.AddComponent<MapLevel>();
            level.id = layout.id;
            const float width = ViewWidth(engine);
            // The picture fills exactly one view, whatever the window's shape.
            GameObject& picture = engine.CreateObject("MapPicture", &root.transform());
            auto& renderer = picture.AddComponent<SpriteRenderer>();
            renderer.sprite = WorldArt(layout.background, 100.0f);
            renderer.sortingOrder = kPictureOrder;
            picture.transform().SetLocalScale({width / RoadmapScreen::kReferenceWidth, 1.0f, 1.0f});
            for (std::size_t i = 0; i < layout.capsules.size(); ++i)
                AddRoad(engine, root.transform(), MapLayoutFile::RoadTo(layout, i), width * 0.5f);
            for (std::size_t i = 0; i < layout.capsules.size(); ++i) {
                AddCapsule(engine, root.transform(), layout, i);
                level.capsules.emplace_back(
                    *root.transform().children().back()->gameObject().GetComponent<CapsuleLevel>());
            }
        }};
}

void AddStars(Engine& engine, GameObject& camera) {
    // The sky band between the top bar and the maps' horizons.
    GameObject& area = engine.CreateObject(StarsGenerator::kBackgroundName, &camera.transform());
    area.transform().SetLocalPosition({0.0f, 3.05f, 10.0f});
    auto& renderer = area.AddComponent<SpriteRenderer>();
    renderer.sprite = WorldArt("art/worldmap/star_area.svg", 100.0f);
    renderer.sortingOrder = kStarOrder;
    auto& stars = area.AddComponent<StarsGenerator>();
    stars.sprite = renderer;
    stars.starsPerSecond = 2;
    stars.starsTimeOnScreen = 3.0f;
    stars.starTemplate = Template{"Star", [](GameObject& star) {
                                      auto& sprite = star.AddComponent<SpriteRenderer>();
                                      sprite.sprite = WorldArt("art/worldmap/star.svg", 160.0f);
                                      sprite.sortingOrder = kStarOrder;
                                      sprite.color.a = 0.0f;
                                      star.AddComponent<Animator>().SetController(StarAnimation());
                                  }};
}

Player& AddAvatar(Engine& engine) {
    Player& avatar = AvatarBuilder::Create(engine, {0.0f, 0.0f, 0.0f});
    GameObject& root = avatar.gameObject();
    // The map moves the avatar itself: no body, no colliders that would fall, push or take taps.
    if (auto* body = root.GetComponent<Rigidbody2D>()) engine.Destroy(*body);
    if (auto* capsule = root.GetComponent<CapsuleCollider2D>()) engine.Destroy(*capsule);
    if (GameObject* attack = avatar.attackCollider.Get()) engine.Destroy(*attack);
    root.transform().SetLocalScale({kAvatarScale, kAvatarScale, 1.0f});
    if (GameObject* feet = avatar.groundCheck.Get()) feet->transform().SetLocalPosition(kMapFeet);
    if (auto* animator = root.GetComponent<Animator>()) animator->SetController(MapAvatarAnimation());
    avatar.groundedWithoutPlatform = true;
    avatar.canMove = false;
    avatar.canJump = false;
    avatar.canAttack = false;
    avatar.runSpeed = 0.0f;
    return avatar;
}

PopUpGlobe& AddGlobe(Transform& canvas) {
    GameObject& root = UiBuilder::CreateStretched(canvas, "PopUpGlobe");
    // A light veil: the map stays visible, and a stray tap cannot start another walk.
    root.AddComponent<Image>().color = Color{0.05f, 0.05f, 0.2f, 0.35f};
    root.AddComponent<Animator>().SetController(GlobeAnimation());
    auto& globe = root.AddComponent<PopUpGlobe>();
    Image& panel =
        UiBuilder::CreateImage(root.transform(), "Panel", MapArt("globe.svg"), {1100, 660}, {0, 60});
    Text& title = UiBuilder::CreateLabel(panel.transform(), "Title", "", 70, {900, 100}, {0, 266});
    title.font = Text::kTitleFont;
    title.alignment = TextAnchor::MiddleCenter;
    Image& head = UiBuilder::CreateImage(panel.transform(), "Head", Sprite{}, {200, 200}, {-360, 70});
    head.raycastTarget = false;
    Text& line = UiBuilder::CreateLabel(panel.transform(), "Description", "", 50, {640, 240}, {110, 70});
    line.font = Text::kTitleFont;
    line.color = Kit::kInk;
    line.alignment = TextAnchor::MiddleCenter;
    globe.textMeshTitle = Kit::Spoken(title);
    globe.textMeshDescription = Kit::Spoken(line);
    globe.HeadImg = head;
    globe.noReleased = Sprite{"art/shell/button_wide_red.svg"};
    globe.noPressed = MapArt("button_no_pressed.svg");
    globe.yesReleased = Sprite{"art/shell/button_wide.svg"};
    globe.yesPressed = MapArt("button_yes_pressed.svg");
    Button& no = Kit::AddWideButton(panel.transform(), "NoButton", "No", globe.noReleased.path, {-260, -160});
    Button& yes =
        Kit::AddWideButton(panel.transform(), "YesButton", "¡Sí!", globe.yesReleased.path, {260, -160});
    globe.noButton = no;
    globe.yesButton = yes;
    const Ref<PopUpGlobe> self(globe);
    for (auto [button, pressed, released] :
         {std::tuple{&yes, &PopUpGlobe::SetYesPressedAsset, &PopUpGlobe::SetYesReleasedAsset},
          std::tuple{&no, &PopUpGlobe::SetNoPressedAsset, &PopUpGlobe::SetNoReleasedAsset}}) {
        auto& touch = button->gameObject().AddComponent<TouchButtonHandler>();
        touch.onPress.AddListener([self, pressed = pressed] {
            if (self) ((*self).*pressed)();
        });
        touch.onRelease.AddListener([self, released = released] {
            if (self) ((*self).*released)();
        });
        (button == &yes ? globe.yesTouch : globe.noTouch) = touch;
    }
    // Return takes the yes, Escape and Backspace the no.
    auto& keys = root.AddComponent<Panel>();
    keys.mainButton = yes;
    keys.cancelButton = no;
    no.gameObject().AddComponent<ButtonShortcut>().buttonNames = {"Back"};
    root.SetActive(false);
    return globe;
}

GameObject& AddLowEnergyWindow(Transform& canvas) {
    GameObject& root = UiBuilder::CreateStretched(canvas, "LowEnergyWindow");
    root.AddComponent<Image>().color = Color{0.05f, 0.05f, 0.2f, 0.55f};
    Image& panel =
        UiBuilder::CreateImage(root.transform(), "Panel", Sprite{"art/shell/panel.svg"}, {1120, 760});
    Kit::AddTitle(panel.transform(), "Title", "¡Sin energía!", 76, {0, 295});
    UiBuilder::CreateImage(panel.transform(), "Icon", Sprite{"art/profile/info_energy.svg"}, {170, 170},
                           {0, 120})
        .raycastTarget = false;
    Text& text = UiBuilder::CreateLabel(
        panel.transform(), "Text", "Tu héroe necesita más energía. ¡Camina y duerme bien para conseguirla!",
        50, {900, 180}, {0, -50});
    Kit::Spoken(text);
    text.font = Text::kTitleFont;
    text.color = Kit::kInk;
    text.alignment = TextAnchor::MiddleCenter;
    Button& ok = Kit::AddWideButton(panel.transform(), "OkButton", "Vale", "button_wide.svg", {0, -250});
    const Ref<GameObject> window(root);
    ok.onClick.AddListener([window] {
        if (window) window->SetActive(false);
    });
    auto& keys = root.AddComponent<Panel>();
    keys.mainButton = ok;
    keys.cancelButton = ok;
    root.SetActive(false);
    return root;
}

}  // namespace

void RoadmapScreen::Build(Engine& engine) {
    Kit::AddSharedObjects(engine);
    GameObject& camera = Kit::AddCamera(engine, Kit::kSky);
    camera.GetComponent<Camera>()->orthographicSize = kOrthographicSize;
    AddStars(engine, camera);
    // Under the main canvas: the capsules' numbers, drawn over the world and under the bubble.
    UiBuilder::CreateCanvas(engine, kLabelsCanvas, -1);

    std::string error;
    const auto layouts = MapLayoutFile::Load(Files::AssetsFolder(), error);
    if (!layouts) Log::Error("world map: " + error);
    // Made before the path walker: it sets where the walker starts and numbers the capsules it sorts.
    auto& editor = engine.CreateObject("LevelEditor").AddComponent<LevelEditor>();
    if (layouts) {
        for (const Layout& layout : *layouts) editor.mapLevels.push_back(MapTemplate(layout));
    }
    auto& path = engine.CreateObject("MapPathing").AddComponent<MapPathing>();
    path.mapSpeed = kMapSpeed;
    path.canMoveRandom = false;
    AddAvatar(engine);

    GameObject& canvas = Kit::AddCanvas(engine, MainCanvasController::kCanvasName);
    MainCanvasController& bar = Kit::AddGameTopBar(canvas.transform(), Kit::TopBarButton::Home);
    bar.lowEnergyWindow = AddLowEnergyWindow(canvas.transform());
    AddGlobe(canvas.transform());
    // Return and a controller's A walk to the level to play next and ask to enter it, as a tap on
    // its capsule does. The key has no size, so the arrows never rest on it.
    auto& next = UiBuilder::CreateRect(canvas.transform(), "PlayNextKey", {0, 0}).AddComponent<Button>();
    Engine* world = &engine;
    next.onClick.AddListener([world] {
        for (CapsuleLevel* capsule : world->FindObjectsOfType<CapsuleLevel>()) {
            MapButton* button = capsule->GetComponent<MapButton>();
            if (capsule->capsuleType == CapsuleType::Current && button) button->OnClick();
        }
    });
    canvas.GetComponent<Panel>()->mainButton = next;
}

}  // namespace paso::game
