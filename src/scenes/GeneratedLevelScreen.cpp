/*
 * Assembles the scene of a level whose sections are put together from authored layouts. Build adds
 * the shared objects and the camera, has BuildWorld fill the world, then adds the level interface.
 * BuildWorld loads the layouts, takes the one the profile points at for the tutorial and the
 * lead-in ground, and hands all of them to the generator with one scenery each. The avatar comes
 * after the trigger zones, and the camera is tied to it last. The camera must exist before
 * BuildWorld runs, because it is looked up there and not created.
 */
#include "scenes/GeneratedLevelScreen.h"

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Camera.h"
#include "platform/ui/SpriteRenderer.h"
#include "play/CameraFollow.h"
#include "play/CameraScaler.h"
#include "play/DeadCollider.h"
#include "play/FollowCamera.h"
#include "play/FollowSensor.h"
#include "play/GenerateRandomLevel.h"
#include "play/ParallaxConfig.h"
#include "play/Player.h"
#include "play/ScrollingBackground.h"
#include "profile/PlayerDataController.h"
#include "scenes/AvatarBuilder.h"
#include "scenes/LevelScreen.h"
#include "scenes/LevelSectionBuilder.h"
#include "scenes/ShellSceneKit.h"

namespace paso::game {

namespace {

using Kit = ShellSceneKit;
// Used both as the argument to FlatGround and as the shift to the left, so the two stay in step
// when it changes.
constexpr int kLeadIn = 30;

// Scenery of a theme: the sky that fills the view, far hills drifting slowly behind, a near row of
// trees, both standing on the ground's top (y = -4). Sizes in world units; the row lengths keep a
// 21:9 view covered (docs/tuning.md).
struct Row {
    const char* file;
    float tileWidth, tileHeight, centreY, parallax;
    int tiles, order;
};
// Each centre is -4 plus half the tile height: -4 + 4 = 0 for the hills, -4 + 2.5 = -1.5 for the
// trees. Change a height and its centre must follow. The rows are 3 * 24 = 72 and 4 * 16 = 64
// units long.
constexpr Row kRows[] = {{"far.svg", 24.0f, 8.0f, 0.0f, 0.8f, 3, -8},
                         {"near.svg", 16.0f, 5.0f, -1.5f, 0.45f, 4, -6}};

GameObject& AddScenery(Engine& engine, const std::string& theme) {
    GameObject& root = engine.CreateObject("Background_" + theme);
    GameObject& sky = engine.CreateObject("Sky", &root.transform());
    auto& skyArt = sky.AddComponent<SpriteRenderer>();
    skyArt.sprite = Sprite{"art/levels/" + theme + "/sky.svg"};
    skyArt.sprite.pixelsPerUnit = 512.0f;
    // Below the orders in kRows (-8 and -6), so both rows draw over the sky.
    skyArt.sortingOrder = -10;
    // Wider and taller than a 21:9 view at the widened size of a 4:3 screen.
    sky.transform().SetLocalScale({64.0f, 32.0f, 1.0f});
    sky.AddComponent<FollowCamera>();
    for (const Row& row : kRows) {
        GameObject& strip = engine.CreateObject(row.file, &root.transform());
        auto& scroll = strip.AddComponent<ScrollingBackground>();
        // The same width spaces the tiles below, so the scroller and the layout agree on the size
        // of a tile.
        scroll.backgroundSize = row.tileWidth;
        scroll.parallaxSpeed = row.parallax;
        for (int i = 0; i < row.tiles; ++i) {
            GameObject& tile = engine.CreateObject("Tile", &strip.transform());
            // Starts one tile left of the strip's origin: the hills stand at x = -24, 0 and 24,
            // the trees at -16, 0, 16 and 32.
            tile.transform().SetLocalPosition(
                {(static_cast<float>(i) - 1.0f) * row.tileWidth, row.centreY, 0});
            auto& art = tile.AddComponent<SpriteRenderer>();
            art.sprite = Sprite{"art/levels/" + theme + "/" + row.file};
            art.sprite.pixelsPerUnit = 100.0f;
            art.sortingOrder = row.order;
        }
    }
    return root;
}

// The layout the profile's current map uses (0 without a profile or a map).
int CurrentLayout(Engine& engine) {
    auto* profile = engine.FindObjectOfType<PlayerDataController>();
    if (!profile) return 0;
    const std::vector<std::int32_t>& levels = profile->GetMapLevels();
    const int index = profile->GetMapCurrentIndex();
    // The size is cast to int so that a negative index is compared as a signed number; an index
    // outside the list gives layout 0.
    return index >= 0 && index < static_cast<int>(levels.size()) ? levels[static_cast<std::size_t>(index)]
                                                                 : 0;
}

}  // namespace

GenerateRandomLevel& GeneratedLevelScreen::BuildWorld(Engine& engine) {
    AvatarBuilder::LevelLayers(engine);
    const auto layouts = LevelSectionBuilder::LoadLayouts();

    GameObject& generatorObject = engine.CreateObject("LevelGenerator");
    auto& generator = generatorObject.AddComponent<GenerateRandomLevel>();
    std::vector<Ref<GameObject>> backgrounds;
    // Without layouts the generator keeps its own defaults and the scenery list stays empty, but
    // the zones, the avatar and the camera are still set up.
    if (layouts) {
        generator.numberOfSections = layouts->numberOfSections;
        int layout = CurrentLayout(engine);
        // The profile's number may not match the layouts on hand: with 3 layouts, a stored 5 falls
        // back to 0.
        if (layout < 0 || layout >= static_cast<int>(layouts->layouts.size())) layout = 0;
        // The first level of all is the tutorial, drawn in the scenery of the map it is played on.
        generator.tutorial = layouts->layouts[static_cast<std::size_t>(layout)].tutorial;
        // Ground left of the start section, for the view's left edge on wide screens.
        GameObject& leadIn = engine.CreateObject("LeadIn");
        LevelSectionBuilder::Build(leadIn, *LevelSectionBuilder::FlatGround(kLeadIn),
                                   layouts->layouts[static_cast<std::size_t>(layout)].theme);
        leadIn.transform().SetPosition({-static_cast<float>(kLeadIn), 0, 0});
        // Both lists grow in the same pass, so entry i of the level data and entry i of the
        // backgrounds belong to the same layout.
        for (const LevelSectionBuilder::Layout& l : layouts->layouts) {
            generator.mapLevelsData.push_back(l.data);
            backgrounds.emplace_back(AddScenery(engine, l.theme));
        }
    }
    GameObject& scenery = engine.CreateObject("Scenery");
    scenery.AddComponent<ParallaxConfig>().levelBackgrounds = std::move(backgrounds);

    // On the default layer: it meets the avatar and enemies alike.
    GameObject& zone = engine.CreateObject("DeadCollider");
    // Starts at the camera's own x; at 2 units high around y = -9 it spans -10 to -8, well under
    // the ground's top at -4.
    zone.transform().SetPosition({kStart.x + kCameraOffset.x, -9.0f, 0});
    auto& zoneBox = zone.AddComponent<BoxCollider2D>();
    zoneBox.SetIsTrigger(true);
    zoneBox.SetSize({60.0f, 2.0f});
    zone.AddComponent<DeadCollider>();

    GameObject& sensor = engine.CreateObject("FollowSensor");
    sensor.SetLayer(AvatarBuilder::kPickupLayer);
    sensor.transform().SetPosition({kFollowSensorX, 0.0f, 0});
    auto& sensorBox = sensor.AddComponent<BoxCollider2D>();
    sensorBox.SetIsTrigger(true);
    sensorBox.SetSize({0.5f, 20.0f});
    sensor.AddComponent<FollowSensor>();

    Player& player = AvatarBuilder::Create(engine, {kStart.x, kStart.y, 0});
    // With no camera in the scene this step is skipped and the world is still returned.
    if (Camera* camera = engine.FindObjectOfType<Camera>()) {
        auto& scaler = camera->gameObject().AddComponent<CameraScaler>();
        scaler.referenceHeightSize = 6.0f;
        scaler.referenceAspectRatio = {16.0f, 9.0f};
        auto& follow = camera->gameObject().AddComponent<CameraFollow>();
        follow.targert = player.gameObject();
        follow.offset = {kCameraOffset.x, kCameraOffset.y, -10.0f};
        follow.startTrackingYPos = 0.5f;
        follow.smoothSpeed = 3.0f;
        follow.DeadCollider = zone;
        camera->orthographicSize = 6.0f;
        // Puts the camera at its starting x at once, with the same z of -10 as the follow offset.
        camera->transform().SetPosition({kStart.x + kCameraOffset.x, 0.0f, -10.0f});
    }
    return generator;
}

void GeneratedLevelScreen::Build(Engine& engine) {
    Kit::AddSharedObjects(engine);
    Kit::AddCamera(engine, Kit::kSky);
    BuildWorld(engine);
    LevelScreen::AddInterface(engine, kSceneName);
}

}  // namespace paso::game
