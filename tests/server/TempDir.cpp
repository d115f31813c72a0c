/*
 * Creates a uniquely named folder and deletes it on destruction; path_ stays empty if creation
 * failed.
 */
#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace paso::server::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "paso-server-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data())) path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace paso::server::test
