#include "scenes/AccountScreens.h"

#include <string>

#include "account/AccountRefresh.h"
#include "account/HintHandler.h"
#include "account/LoginBehaviour.h"
#include "account/RecoverBehaviour.h"
#include "account/SigninBehaviour.h"
#include "band/TestResultBehaviour.h"
#include "items/CreateCharacterBehaviour.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/ShellSceneKit.h"

namespace paso::game {

using Kit = ShellSceneKit;

namespace {

Sprite Art(const std::string& file) { return Sprite{"art/account/" + file}; }
Sprite ShellArt(const std::string& file) { return Sprite{"art/shell/" + file}; }

constexpr Color kBackdrop{0.05f, 0.05f, 0.2f, 0.55f};
constexpr Vector2 kFieldSize{720, 100};

// A full-screen panel, switched off: the backdrop and a framed card with its title in the frame's
// top band. Off from the start, so its component wakes only once the panel is complete and shown.
Transform& AddPanel(Transform& parent, std::string name, std::string title, Vector2 size) {
    GameObject& root = UiBuilder::CreateStretched(parent, std::move(name));
    root.SetActive(false);
    root.AddComponent<Image>().color = kBackdrop;
    Image& card = UiBuilder::CreateImage(root.transform(), "Panel", ShellArt("panel.svg"), size);
    Kit::AddTitle(card.transform(), "Title", std::move(title), 76, {0, size.y / 2 - 78});
    return card.transform();
}

Text& AddBody(Transform& parent, std::string name, std::string text, float size, Vector2 box, Vector2 at) {
    Text& label = UiBuilder::CreateLabel(parent, std::move(name), std::move(text), size, box, at);
    label.color = Kit::kInk;
    label.alignment = paso::TextAnchor::MiddleCenter;
    return label;
}

InputField& AddField(Transform& parent, std::string name, std::string placeholder, Vector2 at,
                     bool password = false) {
    InputField& field =
        UiBuilder::CreateInputField(parent, std::move(name), std::move(placeholder), kFieldSize, at);
    field.GetComponent<Image>()->sprite = Art("input_field.svg");
    field.textComponent->color = Kit::kInk;
    if (password) field.contentType = InputField::ContentType::Password;
    return field;
}

// The mark right of a field, and the explanation beside it while the text is wrong.
HintHandler& AddHint(Transform& parent, std::string name, std::string explanation, Vector2 at) {
    GameObject& o = UiBuilder::CreateRect(parent, std::move(name), {90, 90}, at);
    auto& hint = o.AddComponent<HintHandler>();
    Image& status = UiBuilder::CreateImage(o.transform(), "Status", Art("hint_wrong.svg"), {84, 84});
    status.gameObject().SetActive(false);
    Text& message = AddBody(o.transform(), "Message", std::move(explanation), 40, {300, 100}, {210, 0});
    message.alignment = paso::TextAnchor::MiddleLeft;
    message.color = Color::FromBytes(173, 20, 87);
    message.gameObject().SetActive(false);
    hint.status = status;
    hint.message = message.gameObject();
    hint.correct = Art("hint_correct.svg");
    hint.wrong = Art("hint_wrong.svg");
    return hint;
}

// A small pop-up over a panel: its text and an OK button that the panel's component wires.
struct Warning {
    GameObject* root;
    Text* text;
    Button* button;
};

Warning AddWarning(Transform& parent, std::string name, std::string text) {
    Transform& card = AddPanel(parent, std::move(name), "¡Ups!", {1000, 620});
    Text& label = AddBody(card, "Text", std::move(text), 52, {820, 240}, {0, 20});
    Button& ok = Kit::AddWideButton(card, "OkButton", "Vale", "button_wide.svg", {0, -200});
    return {&card.parent()->gameObject(), &label, &ok};
}

// A pill button with a caption smaller than the main actions', for the longer texts of the forms.
Button& AddTextButton(Transform& parent, std::string name, std::string caption, Vector2 at,
                      float width = 560) {
    Button& button = UiBuilder::CreateButton(parent, std::move(name), std::move(caption), {width, 90}, at);
    button.GetComponent<Image>()->color = Color::FromBytes(255, 213, 79);
    Text* label = button.transform().Find("Text")->gameObject().GetComponent<Text>();
    label->font = Text::kTitleFont;
    label->fontSize = 44;
    label->color = Kit::kInk;
    return button;
}

LoginBehaviour& AddLogin(Transform& canvas) {
    Transform& card = AddPanel(canvas, "LoginPanel", "Entra a tu cuenta", {1300, 900});
    GameObject& root = card.parent()->gameObject();
    auto& login = root.AddComponent<LoginBehaviour>();
    login.emailField = AddField(card, "EmailField", "Correo electrónico", {0, 200});
    login.passwordField = AddField(card, "PasswordField", "Contraseña", {0, 60}, true);
    login.recoverPassword = AddTextButton(card, "RecoverButton", "¿Olvidaste tu contraseña?", {0, -70}, 760);
    login.loginButton = Kit::AddWideButton(card, "LoginButton", "Entrar", "button_wide.svg", {-260, -260});
    login.createButton =
        Kit::AddWideButton(card, "CreateButton", "Crear cuenta", "button_wide_red.svg", {260, -260});
    const Warning warning = AddWarning(root.transform(), "WarningPanel", "");
    login.warningPanel = warning.root;
    login.warningText = warning.text;
    login.warningButton = warning.button;
    return login;
}

SigninBehaviour& AddSignin(Transform& canvas, LoginBehaviour& login) {
    Transform& card = AddPanel(canvas, "SigninPanel", "Crea tu cuenta", {1400, 1040});
    GameObject& root = card.parent()->gameObject();
    auto& signin = root.AddComponent<SigninBehaviour>();
    signin.loginHandler = login;
    constexpr float x = -170;
    constexpr float mark = 255;
    signin.nameField = AddField(card, "NameField", "Tu nombre", {x, 290});
    signin.nameHint = AddHint(card, "NameHint", "Al menos 3 letras", {mark, 290});
    signin.emailField = AddField(card, "EmailField", "Correo electrónico", {x, 170});
    signin.emailHint = AddHint(card, "EmailHint", "Falta la @", {mark, 170});
    signin.passwordField = AddField(card, "PasswordField", "Contraseña", {x, 50}, true);
    signin.passwordHint = AddHint(card, "PasswordHint", "Al menos 8 caracteres", {mark, 50});
    signin.confirmPasswordField =
        AddField(card, "ConfirmPasswordField", "Repite la contraseña", {x, -70}, true);
    signin.confirmHint = AddHint(card, "ConfirmHint", "No es igual", {mark, -70});

    // The accept switch beside the button that opens the terms.
    GameObject& accept = UiBuilder::CreateRect(card, "TermsToggle", {110, 110}, {-420, -200});
    Image& off = accept.AddComponent<Image>();
    off.sprite = ShellArt("switch_off.svg");
    auto& toggle = accept.AddComponent<paso::Toggle>();
    Image& on =
        UiBuilder::CreateImage(accept.transform(), "Checkmark", ShellArt("switch_on.svg"), {110, 110});
    on.raycastTarget = false;
    toggle.graphic = on;
    const paso::Ref<SigninBehaviour> self(signin);
    toggle.onValueChanged.AddListener([self](bool) {
        if (self) self->AcceptTerms();
    });
    signin.termsAndConditionsButton = AddTextButton(card, "TermsButton", "Acepto los términos", {60, -200});

    signin.createAccountButton =
        Kit::AddWideButton(card, "CreateAccountButton", "Crear", "button_wide.svg", {-260, -375});
    signin.haveAccountButton =
        Kit::AddWideButton(card, "HaveAccountButton", "Tengo cuenta", "button_wide_red.svg", {260, -375});

    Transform& terms = AddPanel(root.transform(), "TermsPanel", "Términos y condiciones", {1300, 900});
    AddBody(terms, "Text",
            "Paso a Paso guarda tu nombre, tu correo y los pasos y el sueño que mide tu pulsera para "
            "convertirlos en energía para tu avatar. No compartimos tus datos con nadie. Pide a un adulto "
            "que lea esto contigo. Para aceptar, enciende el interruptor.",
            44, {1080, 460}, {0, 30});
    Button& closeTerms = Kit::AddWideButton(terms, "CloseButton", "Vale", "button_wide.svg", {0, -300});
    signin.termsPanel = terms.parent()->gameObject();
    signin.termsAndConditionsButton->onClick.AddListener([self] {
        if (self && self->termsPanel) self->termsPanel->SetActive(true);
    });
    closeTerms.onClick.AddListener([self] {
        if (self && self->termsPanel) self->termsPanel->SetActive(false);
    });

    const Warning conditions = AddWarning(root.transform(), "WarningConditionsPanel",
                                          "Para crear tu cuenta acepta los términos y condiciones.");
    signin.warningConditionsPanel = conditions.root;
    const paso::Ref<GameObject> conditionsRoot(conditions.root);
    conditions.button->onClick.AddListener([conditionsRoot] {
        if (conditionsRoot) conditionsRoot->SetActive(false);
    });
    const Warning warning = AddWarning(root.transform(), "WarningPanel", "");
    signin.warningPanel = warning.root;
    signin.warningText = warning.text;
    signin.warningButton = warning.button;

    // A child of the sign-up panel: the automatic login runs as the panel's routine until "Seguir".
    Transform& success = AddPanel(root.transform(), "SeccessfulPanel", "¡Cuenta creada!", {1000, 620});
    AddBody(success, "Text", "Ahora crea a tu personaje.", 52, {820, 200}, {0, 30});
    signin.continueButton =
        Kit::AddWideButton(success, "ContinueButton", "Seguir", "button_wide.svg", {0, -200});
    signin.SeccessfulPanel = success.parent()->gameObject();
    return signin;
}

RecoverBehaviour& AddRecover(Transform& canvas) {
    Transform& card = AddPanel(canvas, "RecoverPanel", "Recupera tu contraseña", {1300, 820});
    GameObject& root = card.parent()->gameObject();
    auto& recover = root.AddComponent<RecoverBehaviour>();
    recover.recoverPanel = root;
    AddBody(card, "Text", "Te enviaremos un correo para cambiarla.", 48, {1100, 100}, {0, 200});
    recover.emailField = AddField(card, "EmailField", "Correo electrónico", {0, 60});
    recover.recoverPassword =
        Kit::AddWideButton(card, "RecoverButton", "Enviar", "button_wide.svg", {-260, -200});
    recover.loginButton =
        Kit::AddWideButton(card, "LoginButton", "Volver", "button_wide_red.svg", {260, -200});
    const Warning warning = AddWarning(root.transform(), "WarningPanel", "");
    recover.warningPanel = warning.root;
    recover.warningText = warning.text;
    recover.warningButton = warning.button;
    Transform& success = AddPanel(root.transform(), "SeccessPanel", "¡Listo!", {1000, 620});
    AddBody(success, "Text", "Revisa tu correo.", 52, {820, 200}, {0, 30});
    recover.continueButton =
        Kit::AddWideButton(success, "ContinueButton", "Seguir", "button_wide.svg", {0, -200});
    recover.SeccessPanel = success.parent()->gameObject();
    return recover;
}

CreateCharacterBehaviour& AddCharacter(Transform& canvas) {
    Transform& card = AddPanel(canvas, "CharacterPanel", "Crea tu personaje", {1400, 1000});
    GameObject& root = card.parent()->gameObject();
    auto& character = root.AddComponent<CreateCharacterBehaviour>();
    character.maleSprite = Art("avatar_boy.svg");
    character.femaleSprite = Art("avatar_girl.svg");
    character.avatar = UiBuilder::CreateImage(card, "Avatar", character.maleSprite, {340, 340}, {-400, 110});
    character.maleButton = AddTextButton(card, "MaleButton", "Niño", {-530, -160}, 250);
    character.femaleButton = AddTextButton(card, "FemaleButton", "Niña", {-270, -160}, 250);
    character.nickNameField = AddField(card, "NickNameField", "Nombre de tu personaje", {230, 180});
    character.NameHint = AddHint(card, "NameHint", "", {640, 180});
    character.ageField = AddField(card, "AgeField", "Tu edad", {230, 40});
    character.AgeHint = AddHint(card, "AgeHint", "", {640, 40});
    for (HintHandler* hint : {character.NameHint.Get(), character.AgeHint.Get()})
        hint->gameObject().SetActive(false);
    character.createCharacterButton =
        Kit::AddWideButton(card, "CreateCharacterButton", "¡Listo!", "button_wide.svg", {230, -330});
    return character;
}

TestResultBehaviour& AddResult(Transform& canvas, GameObject& afterResult) {
    Transform& card = AddPanel(canvas, "ResultPanel", "¡Este eres tú!", {1200, 900});
    GameObject& root = card.parent()->gameObject();
    auto& result = root.AddComponent<TestResultBehaviour>();
    result.maleAvatar = Art("avatar_boy.svg");
    result.femaleAvatar = Art("avatar_girl.svg");
    result.avatarImage = UiBuilder::CreateImage(card, "Avatar", result.maleAvatar, {340, 340}, {-280, 20});
    result.avatarNameText = AddBody(card, "NameText", "", 64, {560, 100}, {230, 90});
    result.avatarNameText->font = Text::kTitleFont;
    result.ageText = AddBody(card, "AgeText", "", 56, {560, 100}, {230, -30});
    result.nextButton = Kit::AddWideButton(card, "NextButton", "Seguir", "button_wide.svg", {0, -320});
    result.avatrProgressionPanel = afterResult;
    return result;
}

}  // namespace

void AccountScreens::Create(Transform& canvas, GameObject& check, GameObject& wristbandPanel,
                            GameObject& afterResult) {
    LoginBehaviour& login = AddLogin(canvas);
    SigninBehaviour& signin = AddSignin(canvas, login);
    RecoverBehaviour& recover = AddRecover(canvas);
    CreateCharacterBehaviour& character = AddCharacter(canvas);
    TestResultBehaviour& result = AddResult(canvas, afterResult);

    login.signinPanel = signin.gameObject();
    login.characterPanel = character.gameObject();
    login.wristbandPanel = wristbandPanel;
    login.recoverPanel = recover.gameObject();
    signin.LoginPanel = login.gameObject();
    signin.CharacterPanel = character.gameObject();
    recover.loginPanel = login.gameObject();
    character.resultPanel = result.gameObject();

    // Made last, when the panels it opens exist.
    auto& refresh = check.AddComponent<AccountRefresh>();
    refresh.LoginPanel = login.gameObject();
    refresh.SigninPanel = signin.gameObject();
    refresh.wristbandPanel = wristbandPanel;
}

}  // namespace paso::game
