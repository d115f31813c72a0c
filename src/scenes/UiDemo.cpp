/*
 * Builds a fixed scene in one pass: the camera, then the world sprites through a small local
 * helper, then a canvas with labels, a bar and a button. World sprites are placed in world units,
 * the canvas items in canvas units. Once built, the only behaviour set up here is the button's
 * listener, which changes the status label and the bar directly.
 */
#include "scenes/UiDemo.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace paso::game {

void BuildUiDemo(Engine& engine) {
    GameObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 5.0f;
    camera.backgroundColor = Color::FromBytes(120, 190, 240);

    // Hands back the renderer so that a caller can adjust one sprite further, as the mirrored star
    // does.
    const auto sprite = [&](const char* name, const char* path, Vector3 at, float scale, int order) {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale({scale, scale, 1});
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = Sprite{path};
        sr.sortingOrder = order;
        return &sr;
    };
    sprite("Cloud", "art/demo/cloud.svg", {-6.6f, 0.9f}, 1.3f, 0);
    sprite("Cloud (1)", "art/demo/cloud.svg", {6.7f, 1.4f}, 1.0f, 0);
    sprite("Star", "art/demo/star.svg", {-6.2f, -2.6f}, 1.6f, 1);
    // A mirrored, half-transparent star: negative scale flips, alpha tints.
    SpriteRenderer* mirrored = sprite("Star (mirrored)", "art/demo/star.svg", {6.2f, -2.6f}, 1.2f, 1);
    mirrored->color = Color{1, 1, 1, 0.6f};
    // Replaces the even scale the helper set; x keeps its size of 1.2 and only changes sign.
    mirrored->transform().SetLocalScale({-1.2f, 1.2f, 1});

    GameObject& canvas = UiBuilder::CreateCanvas(engine);
    UiBuilder::CreateEventSystem(engine);
    Transform& root = canvas.transform();

    Text& title = UiBuilder::CreateLabel(root, "Title", "¡Checando Internet...!", 96, {1600, 160}, {0, 330});
    title.font = Text::kTitleFont;
    title.color = Color::White();

    // The tags style parts of one label: 70% of the 48 font size is about 34.
    UiBuilder::CreateLabel(
        root, "Subtitle",
        "<b><uppercase>nivel 1</uppercase></b> · <color=#FFD60A>¡Ñandú y pingüino!</color> "
        "<size=70%>¿Estás listo?</size></font>",
        48, {1600, 90}, {0, 190});

    Image& back =
        UiBuilder::CreateImage(root, "EnergyBar", Sprite{"art/ui/bar-fill.svg"}, {900, 90}, {0, 20});
    back.color = Color{0.15f, 0.2f, 0.35f, 0.85f};
    // The fill is a child of the bar and 20 narrower and 16 lower, which leaves a rim of 10 at the
    // sides and 8 above and below. At one half it shows 440 of its 880 width.
    Image& fill = UiBuilder::CreateImage(back.transform(), "Fill", Sprite{"art/ui/bar-fill.svg"}, {880, 74});
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.SetFillAmount(0.5f);
    fill.raycastTarget = false;

    Text& status = UiBuilder::CreateLabel(root, "Status", "Energía: 50 / 100", 44, {900, 70}, {0, -80});
    status.color = Color::FromBytes(20, 40, 80);

    Button& button = UiBuilder::CreateButton(root, "Button", "Continuar", {420, 130}, {0, -250});
    button.gameObject().GetComponent<Image>()->color = Color::FromBytes(255, 140, 66);
    // The lookup depends on the button's caption child being called "Text".
    Text* caption = button.gameObject().transform().Find("Text")->gameObject().GetComponent<Text>();
    caption->color = Color::White();
    caption->font = Text::kTitleFont;
    // The listener keeps references to the label and the fill, so both must live as long as the
    // button. Pressing again sets the same values.
    button.onClick.AddListener([&status, &fill] {
        status.text = "¡Listo! Energía: 100 / 100";
        fill.SetFillAmount(1.0f);
    });
}

}  // namespace paso::game
