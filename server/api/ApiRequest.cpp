/*
 * Finds one field in form-encoded text, be it a query string or a posted body. Pairs are split
 * first and decoded afterwards, so an encoded %26 stays inside its value.
 */
#include "api/ApiRequest.h"

#include <algorithm>

namespace paso::server {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A % without two hex digits after it is kept: "50%" stays "50%", while "%41" becomes "A" (4 * 16
// + 1 = 65).
std::string decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string ApiRequest::formField(const std::string& form, const std::string& name) {
    std::size_t pos = 0;
    while (pos <= form.size()) {
        const auto end = std::min(form.find('&', pos), form.size());
        const auto eq = form.find('=', pos);
        // The = found may belong to a later pair: in "a&b=1" it lies past the end of a, which is
        // skipped. The first match wins.
        if (eq != std::string::npos && eq < end && decode(form.substr(pos, eq - pos)) == name) {
            return decode(form.substr(eq + 1, end - eq - 1));
        }
        pos = end + 1;
    }
    return {};
}

}  // namespace paso::server
