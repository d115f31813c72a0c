/*
 * Judges a password by comparing its folded form with a packaged list and with the player's e-mail
 * and name. The list is read once, at the first check, and kept until the process ends. Reason
 * tries the list first, so a password that is both common and personal gets the common text.
 */
#include "account/WeakPasswords.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "platform/Files.h"
#include "platform/Log.h"

namespace paso::game {

namespace {

// Letter case does not make a password harder to guess; only ASCII letters are folded, as the
// backend does.
std::string Folded(const std::string& text) {
    std::string out = text;
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 letters whole: "A" becomes "a", "Ñ"
    // stays.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c < 0x80 ? std::tolower(c) : c); });
    return out;
}

const std::unordered_set<std::string>& CommonList() {
    static const std::unordered_set<std::string> list = [] {
        std::unordered_set<std::string> set;
        const auto file = Files::AssetsFolder() / "data" / "common-passwords.txt";
        const std::optional<std::string> text = Files::ReadAll(file);
        if (!text) {
            // The backend still refuses them; the sign-up then shows its general failure instead.
            Log::Error("the common-password list " + file.string() + " is missing");
            // The empty set is kept too, so the file is not tried again.
            return set;
        }
        std::size_t start = 0;
        while (start < text->size()) {
            // A last line without a newline ends at the text's size: "a\nbc" gives "a", then "bc"
            // with end 4.
            const std::size_t end = std::min(text->find('\n', start), text->size());
            if (end > start) set.insert(text->substr(start, end - start));
            start = end + 1;
        }
        return set;
    }();
    return list;
}

}  // namespace

bool WeakPasswords::IsCommon(const std::string& password) { return CommonList().count(Folded(password)) > 0; }

std::string WeakPasswords::Reason(const std::string& password, const std::string& email,
                                  const std::string& name) {
    if (IsCommon(password)) return kCommonText;
    const std::string folded = Folded(password);
    const std::string mail = Folded(email);
    // Without an @, find returns npos and user is the whole address.
    const std::string user = mail.substr(0, mail.find('@'));
    if ((!mail.empty() && (folded == mail || folded == user)) || (!name.empty() && folded == Folded(name))) {
        return kPersonalText;
    }
    return {};
}

}  // namespace paso::game
