#include <gtest/gtest.h>

#include "../platform/TempFolder.h"
#include "account/SigninBehaviour.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "profile/PlayerDataController.h"

using namespace paso::game;

namespace {

using paso::Files;

// The sign-up waits a second between starting the fresh profile and filling it in; a profile that
// goes meanwhile must end the sign-up, not be used through an empty reference.
TEST(SigninBehaviourTest, ProfileGoneDuringTheWaitEndsTheSignUp) {
    paso::test::TempFolder folder;
    Files::SetDataFolder(folder.Path());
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
    Files::SetDataFolder({});
}

}  // namespace
