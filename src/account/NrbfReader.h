#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace paso::game {

// Reads an MS-NRBF object-graph stream (the format of .NET's BinaryFormatter) whose root object is a
// class record with string members only: the shape of the environment file. Every length and count
// is checked against the bytes that are left; any record outside that shape is a decoding failure.
class NrbfReader {
public:
    struct Member {
        std::string name;
        std::optional<std::string> value;  // none for a null member
    };
    struct ClassRecord {
        std::string name;     // nested classes are named "Outer+Inner"
        std::string library;  // the library name the writer recorded
        std::vector<Member> members;

        const Member* Find(std::string_view memberName) const;
    };
    struct Result {
        std::optional<ClassRecord> root;
        std::string error;  // why decoding failed, empty on success
    };

    // More members than any record of ours has is taken as a damaged count.
    static constexpr int kMaxMembers = 64;

    static Result Read(std::string_view bytes);
};

}  // namespace paso::game
