#include <gtest/gtest.h>

#include "../platform/AssetsFolderScope.h"
#include "../platform/DataFolderScope.h"
#include "account/SigninBehaviour.h"
#include "account/WeakPasswords.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "profile/PlayerDataController.h"

using namespace paso::game;

namespace {

// The sign-up waits a second between starting the fresh profile and filling it in; a profile that
// goes meanwhile must end the sign-up, not be used through an empty reference.
TEST(SigninBehaviourTest, ProfileGoneDuringTheWaitEndsTheSignUp) {
    const paso::test::DataFolderScope dataFolder;
    {
        paso::Engine engine;
        paso::GameObject& holder = engine.CreateObject("profile");
        holder.AddComponent<PlayerDataController>();
        SigninBehaviour& signin = engine.CreateObject("signin").AddComponent<SigninBehaviour>();
        engine.Step();
        ASSERT_TRUE(signin.playerDataController);
        signin.isNameCorrect = signin.isEmailCorrect = signin.ispasswordCorrect = signin.isConfirmCorrect =
            true;
        signin.termsAreAccepted = true;

        const std::size_t mark = paso::Log::Mark();
        signin.StartRoutine(signin.ValidateAccountData());
        engine.Destroy(holder);
        engine.RunFrames(2 * 60);
        EXPECT_FALSE(signin.playerDataController);
        EXPECT_TRUE(paso::Log::ContainsSince(mark, "SigninBehaviour: the scene has no profile"));
    }
}

// The backend refuses the passwords guessers try first and the player's own name or e-mail; the
// sign-up must say so beside the field before sending, or the child only sees a general failure.
TEST(SigninBehaviourTest, WeakPasswordsAreMarkedWithTheirReason) {
    const paso::test::AssetsFolderScope assets(PASO_SOURCE_ASSETS);
    const struct {
        const char* password;
        bool valid;
        const char* words;
    } cases[] = {
        {"1234567", false, "Al menos 8 caracteres"},
        {"12345678", false, WeakPasswords::kCommonText},
        {"Contraseña1", false, WeakPasswords::kCommonText},
        {"QWERTY123", false, WeakPasswords::kCommonText},
        {"valentina.ruiz@example.com", false, WeakPasswords::kPersonalText},
        {"Valentina.Ruiz", false, WeakPasswords::kPersonalText},
        {"valentina ruiz", false, WeakPasswords::kPersonalText},
        {"rana1234", true, ""},
        {"la rana salta alto", true, ""},
    };
    paso::Engine engine;
    SigninBehaviour& signin = engine.CreateObject("signin").AddComponent<SigninBehaviour>();
    engine.Step();
    signin.ValidateName("Valentina Ruiz");
    signin.ValidateEmail("valentina.ruiz@example.com");
    for (const auto& c : cases) {
        signin.ValidatePassword(c.password);
        EXPECT_EQ(signin.ispasswordCorrect, c.valid) << c.password;
        EXPECT_EQ(WeakPasswords::Reason(c.password, "valentina.ruiz@example.com", "Valentina Ruiz").empty(),
                  c.valid || std::string(c.words) == "Al menos 8 caracteres")
            << c.password;
    }
}

}  // namespace
