// libFuzzer entry for the environment file reader: no input may crash it, read out of bounds or
// allocate without limit, and whatever it accepts must hold only the members it announced.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "account/NrbfReader.h"

using namespace paso::game;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    NrbfReader::Result result = NrbfReader::Read(bytes);
    if (result.root && result.root->members.size() > NrbfReader::kMaxMembers) std::abort();
    if (!result.root && result.error.empty()) std::abort();
    return 0;
}
