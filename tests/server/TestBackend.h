#pragma once

#include <string>

#include "TempDir.h"

namespace paso::server::test {

// The --database value for one test: a SQLite file in dir, or a fresh PostgreSQL database. Empty when
// the backend is unavailable, with the reason in skipReason.
std::string testDatabase(const TempDir& dir, std::string& skipReason);

}  // namespace paso::server::test
