#pragma once

#include <optional>
#include <string>

namespace paso::server {

// What a new password must be: 8 characters or more (counted as characters, not bytes), at most
// 1024 bytes, none of the passwords guessers try first, and not the account's own e-mail or name.
class PasswordPolicy {
public:
    static constexpr std::size_t kMinCharacters = 8;
    static constexpr std::size_t kMaxBytes = 1024;

    // Why the password may not be used, or empty when it may. email and name may be empty (unknown).
    static std::optional<std::string> problem(const std::string& password, const std::string& email,
                                              const std::string& name);
    static bool common(const std::string& password);
    // Characters of UTF-8 text (bytes that do not continue a character).
    static std::size_t characters(const std::string& text);
};

}  // namespace paso::server
