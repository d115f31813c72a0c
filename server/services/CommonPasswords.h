#pragma once

namespace paso::server {

// The lines of assets/data/common-passwords.txt, built into the server (CommonPasswords.cpp is generated).
extern const char* const kCommonPasswords;

}  // namespace paso::server
