#pragma once

#include <string>

namespace paso::server {

// Random secrets and their stored form. A token is 256 random bits in URL-safe base64; only its
// SHA-256 (hex) is ever stored, so a copy of the database holds no usable token.
class TokenCodec {
public:
    static std::string randomToken();
    static std::string hash(const std::string& token);
    // Constant time for equal lengths, so comparing a presented value leaks nothing about the stored one.
    static bool equal(const std::string& a, const std::string& b);
};

}  // namespace paso::server
