#pragma once

#include <string>
#include <vector>

namespace paso {

// The outcome of reading JSON text into a record.
struct JsonReadResult {
    // False when the text is not valid JSON or not an object; the record is then untouched.
    bool ok = false;
    std::string error;
    // Paths of fields left unchanged because their value had the wrong type ("avatar.rank",
    // "rewards[2]"); the rest of the record was still read.
    std::vector<std::string> warnings;
};

}  // namespace paso
