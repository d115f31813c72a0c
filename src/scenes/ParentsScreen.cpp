/*
 * Lays out the scene for parents as a tree of UI objects and hands the parts that change to one
 * ParentsAreaBehaviour on "ParentsArea". Nothing here reads step counts or deletes an account:
 * bars, labels, row template, buttons and dialogs are stored in the behaviour's fields, and it has
 * to do the rest. The shared objects and the camera come first, then the canvas, the area with
 * chart, rules and day list, and last the two deletion dialogs, which hang from the canvas beside
 * the area and start switched off.
 */
#include "scenes/ParentsScreen.h"

#include <string>

#include "account/ParentsAreaBehaviour.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/QuizScreen.h"
#include "scenes/ShellSceneKit.h"
#include "shell/MainCanvasController.h"

namespace paso::game {

using Kit = ShellSceneKit;

namespace {

constexpr Color kBackdrop{0.05f, 0.05f, 0.2f, 0.55f};
constexpr Color kBar = Color::FromBytes(102, 187, 106);
constexpr float kRowHeight = 74.0f;
constexpr float kListWidth = 1000.0f;
// Column centres of the day list, from its left edge.
constexpr float kColumns[] = {70, 230, 390, 560, 740, 900};
// Object names of the cells in a row and, with "Header" in front, of the header's cells. The
// Spanish titles are kept apart, so the wording can change without renaming objects. The three
// arrays share one index, 0 to 5.
const char* const kColumnNames[] = {"Date", "Steps", "Sleep", "Exp", "Energy", "Rank"};
const char* const kColumnTitles[] = {"Día", "Pasos", "Sueño", "Experiencia", "Energía", "Rango"};

Text& AddText(Transform& parent, std::string name, std::string text, float size, Vector2 box, Vector2 at,
              paso::TextAnchor anchor = paso::TextAnchor::MiddleCenter) {
    Text& label = UiBuilder::CreateLabel(parent, std::move(name), std::move(text), size, box, at);
    label.color = Kit::kInk;
    label.alignment = anchor;
    label.raycastTarget = false;
    return label;
}

// One day of the list: its six values in the columns of the header.
void BuildDayRow(GameObject& root) {
    // The row hangs by its top left corner from the top left of its parent, so it is placed with x
    // = 0 and a y that falls by one row height: 0, -74, -148. Its cells start empty.
    auto& rect = root.AddComponent<RectTransform>();
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    rect.SetSizeDelta({kListWidth, kRowHeight});
    root.AddComponent<Image>().color = Color{1, 1, 1, 0.55f};
    for (int i = 0; i < 6; ++i) {
        // Labels are placed from the row's centre but columns are counted from its left edge, so
        // half the width comes off: "Date" at 70 lands at 70 - 500 = -430, "Rank" at 900 lands at
        // 400.
        AddText(root.transform(), kColumnNames[i], "", 32, {170, 60}, {kColumns[i] - kListWidth / 2, 0});
    }
}

// Returns the inner panel, not the full-screen backdrop around it. Callers put their content into
// the panel and reach the object to show or hide through parent(). The title sits 70 below the
// panel's top edge: a height of 620 gives 310 - 70 = 240.
Transform& AddDialog(Transform& canvas, std::string name, std::string title, Vector2 size) {
    GameObject& root = UiBuilder::CreateStretched(canvas, std::move(name));
    root.AddComponent<Image>().color = kBackdrop;
    Image& panel = UiBuilder::CreateImage(root.transform(), "Panel", Sprite{"art/shell/panel.svg"}, size);
    Kit::AddTitle(panel.transform(), "Title", std::move(title), 64, {0, size.y / 2 - 70});
    root.SetActive(false);
    return panel.transform();
}

}  // namespace

void ParentsScreen::Build(paso::Engine& engine) {
    Kit::AddSharedObjects(engine);
    Kit::AddCamera(engine, Kit::kSky);
    GameObject& canvasObject = Kit::AddCanvas(engine, MainCanvasController::kCanvasName);
    Transform& canvas = canvasObject.transform();
    Kit::AddBackground(canvas, "game_background.svg");
    Kit::AddTitle(canvas, "Title", "Zona de padres", 100, {0, 300}).color = Kit::kOrange;
    Kit::AddGameTopBar(canvas, Kit::TopBarButton::Home);

    GameObject& area = UiBuilder::CreateStretched(canvas, "ParentsArea");
    auto& parents = area.AddComponent<ParentsAreaBehaviour>();

    // Left: the steps of the last 30 days as bars, oldest first, and the rules in words.
    Image& chartPanel = UiBuilder::CreateImage(area.transform(), "Chart", Sprite{"art/ui/rounded-panel.svg"},
                                               {820, 330}, {-500, 95});
    chartPanel.color = Kit::kCream;
    parents.chartCaption =
        AddText(chartPanel.transform(), "Caption", "Pasos por día", 32, {780, 50}, {0, 135});
    GameObject& bars = UiBuilder::CreateRect(chartPanel.transform(), "Bars", {750, 220}, {0, -10});
    parents.chartHeight = 210.0f;
    for (int i = 0; i < ParentsAreaBehaviour::kDays; ++i) {
        Image& bar = UiBuilder::CreateImage(bars.transform(), "Bar" + std::to_string(i), Sprite{}, {18, 4});
        bar.color = kBar;
        bar.raycastTarget = false;
        auto* rect = bar.GetComponent<RectTransform>();
        // Anchor and pivot are both the lower left corner, so a change of height moves just the
        // bar's top. With a centred pivot the bar would grow below the base line too.
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect->SetPivot({0.0f, 0.0f});
        // With 30 days the last bar starts at 12 + 24.5 * 29 = 722.5 and ends at 740.5, inside the
        // 750 of "Bars". More days would need a smaller step.
        rect->SetAnchoredPosition({12.0f + 24.5f * static_cast<float>(i), 0.0f});
        parents.bars.emplace_back(bar);
    }
    AddText(chartPanel.transform(), "Oldest", "hace 29 días", 26, {220, 36}, {-270, -140});
    AddText(chartPanel.transform(), "Newest", "hoy", 26, {120, 36}, {330, -140});
    Image& rulesPanel = UiBuilder::CreateImage(area.transform(), "Rules", Sprite{"art/ui/rounded-panel.svg"},
                                               {820, 440}, {-500, -310});
    rulesPanel.color = Kit::kCream;
    Text& rules =
        AddText(rulesPanel.transform(), "Text", "", 26, {780, 420}, {0, 0}, paso::TextAnchor::UpperLeft);
    rules.wrap = true;
    parents.explanation = rules;

    // Right: the day list, newest first, under its header.
    GameObject& header = UiBuilder::CreateRect(area.transform(), "Header", {kListWidth, 60}, {420, 215});
    // The header stands outside the viewport, so it keeps its place while the rows scroll. It
    // lines up with them because both are centred on x = 420 with the same width.
    for (int i = 0; i < 6; ++i) {
        AddText(header.transform(), std::string("Header") + kColumnNames[i], kColumnTitles[i], 27, {180, 56},
                {kColumns[i] - kListWidth / 2, 0})
            .font = Text::kTitleFont;
    }
    // Short enough to leave a row for the quiz switch under it.
    GameObject& viewport = UiBuilder::CreateRect(area.transform(), "Days", {kListWidth, 470}, {420, -60});
    viewport.AddComponent<paso::RectMask2D>();
    GameObject& content = UiBuilder::CreateRect(viewport.transform(), "Content", {kListWidth, 0});
    auto* contentRect = content.GetComponent<RectTransform>();
    // The content hangs by its top edge from the viewport's top edge, so it grows downwards and
    // the first row starts at the top. Its height is 0 here and has to follow the number of rows
    // for the list to scroll: ten rows need 740.
    contentRect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    contentRect->SetPivot({0.5f, 1.0f});
    contentRect->SetAnchoredPosition({0, 0});
    auto& scroll = viewport.AddComponent<paso::ScrollRect>();
    scroll.content = contentRect;
    scroll.horizontal = false;
    parents.rowsContent = contentRect;
    parents.rowTemplate = paso::Template{"DayRow", BuildDayRow};
    parents.rowHeight = kRowHeight;

    parents.status = AddText(area.transform(), "Status", "", 28, {1000, 50}, {420, -410});
    // The list ends at -60 - 235 = -295, just where this switch, 100 high around -345, begins. The
    // switch's place is set inside QuizScreen, so a taller list means a change there too.
    QuizScreen::AddParentsSwitch(area.transform());
    Button& exportButton = Kit::AddWideButton(area.transform(), "ExportButton", "Descargar datos",
                                              "button_wide.svg", {160, -480});
    // The scale squeezes the label along with the picture, so the font size below counts before
    // scaling: 46 comes out about 39 wide and 34.5 high.
    exportButton.transform().SetLocalScale({0.85f, 0.75f, 1.0f});
    exportButton.transform().Find("Text")->gameObject().GetComponent<Text>()->fontSize = 46;
    Button& deleteButton = Kit::AddWideButton(area.transform(), "DeleteButton", "Borrar cuenta",
                                              "button_wide_red.svg", {680, -480});
    deleteButton.transform().SetLocalScale({0.85f, 0.75f, 1.0f});
    deleteButton.transform().Find("Text")->gameObject().GetComponent<Text>()->fontSize = 46;
    parents.exportButton = exportButton;
    parents.deleteButton = deleteButton;

    // Asked twice: first whether, then the password.
    Transform& confirm = AddDialog(canvas, "ConfirmDelete", "¿Borrar la cuenta?", {1100, 620});
    AddText(
        confirm, "Text",
        "Se borrarán la cuenta, el progreso y todos los días guardados, en el servidor y en este teléfono. "
        "No se puede deshacer.",
        40, {900, 260}, {0, 40})
        .wrap = true;
    parents.confirmYes =
        Kit::AddWideButton(confirm, "YesButton", "Sí, borrar", "button_wide_red.svg", {-250, -210});
    parents.confirmNo = Kit::AddWideButton(confirm, "NoButton", "No", "button_wide.svg", {250, -210});
    // The Panel sits on the backdrop and so goes on and off with the dialog. It gets a cancel
    // button but no main button, unlike the password dialog, where the main button is the
    // deletion.
    auto& confirmKeys = confirm.parent()->gameObject().AddComponent<paso::Panel>();
    confirmKeys.cancelButton = parents.confirmNo;
    parents.confirmPanel = confirm.parent()->gameObject();

    Transform& password = AddDialog(canvas, "PasswordDelete", "Escribe la contraseña", {1100, 680});
    AddText(password, "Text", "Para borrar la cuenta, escribe la contraseña con la que se creó.", 38,
            {900, 120}, {0, 150})
        .wrap = true;
    InputField& field =
        UiBuilder::CreateInputField(password, "PasswordField", "Contraseña", {760, 110}, {0, 20});
    field.contentType = InputField::ContentType::Password;
    parents.passwordField = field;
    Text& warning = AddText(password, "Warning", "", 34, {900, 60}, {0, -70});
    warning.color = Color::FromBytes(198, 40, 40);
    parents.passwordWarning = warning;
    parents.deleteForever =
        Kit::AddWideButton(password, "DeleteForeverButton", "Borrar", "button_wide_red.svg", {-250, -220});
    parents.cancelDelete =
        Kit::AddWideButton(password, "CancelButton", "Cancelar", "button_wide.svg", {250, -220});
    auto& passwordKeys = password.parent()->gameObject().AddComponent<paso::Panel>();
    passwordKeys.mainButton = parents.deleteForever;
    passwordKeys.cancelButton = parents.cancelDelete;
    parents.passwordPanel = password.parent()->gameObject();
}

}  // namespace paso::game
