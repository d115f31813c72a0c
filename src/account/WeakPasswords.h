#pragma once

#include <string>

namespace paso::game {

// The passwords the backend refuses beside the length rule: the ones guessers try first (the packaged
// list data/common-passwords.txt, which the backend carries too) and the player's own name or e-mail.
// The sign-up says so before anything is sent.
class WeakPasswords {
public:
    // The words for the mark beside the password, or empty when the password is not one of these.
    static std::string Reason(const std::string& password, const std::string& email, const std::string& name);
    static bool IsCommon(const std::string& password);

    static constexpr const char* kCommonText = "Muy fácil de adivinar";
    static constexpr const char* kPersonalText = "No uses tu nombre ni tu correo";
};

}  // namespace paso::game
