#pragma once

#include <filesystem>

#include "platform/Files.h"

namespace paso::test {

// Points the engine's assets folder at `folder` while the guard lives and restores the default when
// it goes, also when a failed assertion ends the test early.
class AssetsFolderScope {
public:
    explicit AssetsFolderScope(const std::filesystem::path& folder) { Files::SetAssetsFolder(folder); }
    ~AssetsFolderScope() { Files::SetAssetsFolder({}); }
    AssetsFolderScope(const AssetsFolderScope&) = delete;
    AssetsFolderScope& operator=(const AssetsFolderScope&) = delete;
};

}  // namespace paso::test
