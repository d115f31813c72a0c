#pragma once

#include <filesystem>

#include "TempFolder.h"
#include "platform/Files.h"

namespace paso::test {

// Points the engine's data folder at a fresh temporary folder while the guard lives and restores the
// default when it goes, also when a failed assertion ends the test early.
class DataFolderScope {
public:
    DataFolderScope() { Files::SetDataFolder(folder_.Path()); }
    ~DataFolderScope() { Files::SetDataFolder({}); }
    DataFolderScope(const DataFolderScope&) = delete;
    DataFolderScope& operator=(const DataFolderScope&) = delete;

    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    TempFolder folder_;
};

}  // namespace paso::test
