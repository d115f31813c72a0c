/*
 * Decides whether a new password may be used and names the first rule it breaks. problem checks
 * the length, then the list of common passwords, then the account's own e-mail and name, ignoring
 * case for ASCII letters only.
 */
#include "services/PasswordPolicy.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "services/CommonPasswords.h"

namespace paso::server {

namespace {

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    // Bytes from 0x80 up are left alone, so multi-byte UTF-8 characters stay intact.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c < 0x80 ? std::tolower(c) : c); });
    return out;
}

const std::unordered_set<std::string_view>& commonSet() {
    // Built once, on the first call. The views point into the built-in text, so no line is copied.
    static const std::unordered_set<std::string_view> set = [] {
        std::unordered_set<std::string_view> s;
        const std::string_view list = kCommonPasswords;
        std::size_t pos = 0;
        while (pos < list.size()) {
            // A last line without a line break gives npos, which min turns into the end of the
            // list.
            const auto end = std::min(list.find('\n', pos), list.size());
            if (end > pos) s.insert(list.substr(pos, end - pos));
            pos = end + 1;
        }
        return s;
    }();
    return set;
}

}  // namespace

std::size_t PasswordPolicy::characters(const std::string& text) {
    // "contraseña" is 11 bytes but counts as 10, since the second byte of ñ is a continuation
    // byte.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

bool PasswordPolicy::common(const std::string& password) {
    // Only the password is lowered, so a list entry with a capital letter would never match.
    return commonSet().count(lowerAscii(password)) > 0;
}

std::optional<std::string> PasswordPolicy::problem(const std::string& password, const std::string& email,
                                                   const std::string& name) {
    if (password.size() > kMaxBytes) return "password must be at most 1024 bytes";
    if (characters(password) < kMinCharacters) return "password must have at least 8 characters";
    if (common(password)) return "password is too common";
    const std::string lowered = lowerAscii(password);
    const std::string mail = lowerAscii(email);
    const std::string user = mail.substr(0, mail.find('@'));
    if ((!mail.empty() && (lowered == mail || lowered == user)) ||
        (!name.empty() && lowered == lowerAscii(name))) {
        return "password must not be the account's e-mail or name";
    }
    return std::nullopt;
}

}  // namespace paso::server
