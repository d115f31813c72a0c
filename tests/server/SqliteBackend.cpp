/*
 * Puts the test database in a SQLite file inside dir, leaving skipReason untouched.
 */
#include "TestBackend.h"

namespace paso::server::test {

std::string testDatabase(const TempDir& dir, std::string&) { return dir.file("server.db"); }

}  // namespace paso::server::test
