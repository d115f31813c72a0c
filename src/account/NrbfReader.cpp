/*
 * Decodes a byte stream into one class record with string or null members, or into an error text.
 * Read runs a Decoder, which checks the header and then takes one record after another from its
 * Cursor until the message end. Class sets the member values aside, because a member may refer to
 * a string written after the root, and Resolve joins them to their names at the end. The first
 * step that returns false ends the decoding, and the root is handed out only on success.
 */
#include "account/NrbfReader.h"

#include <cstdint>
#include <map>
#include <set>

namespace paso::game {

namespace {

// Record types of the format that this shape of stream uses.
enum RecordType : std::uint8_t {
    kSerializedStreamHeader = 0,
    kClassWithMembers = 3,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
};
// The one member type that a class record with types may declare here.
constexpr std::uint8_t kBinaryTypeString = 1;

// The first byte tells how many bytes follow and holds the top bits; each following byte adds six
// more. C3 B1 gives 3, shifted by six to 0xC0, plus 0x31: 0xF1, the letter "ñ".
bool ValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The last following byte sits at i + extra, so that index has to lie inside the text
        // before the loop reads it.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code for each number of following bytes. C0 80 decodes to 0, below the 0x80
        // that two bytes must reach, so it is refused. Surrogates and codes above 0x10FFFF are
        // refused as well.
        static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Reads little-endian values off the front of the bytes; every read checks what is left.
class Cursor {
public:
    // Keeps a view and copies nothing, so the bytes must outlive the cursor.
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    bool AtEnd() const { return pos_ == bytes_.size(); }
    // Cannot wrap below zero, because each read checks this value before it moves pos_.
    std::size_t Left() const { return bytes_.size() - pos_; }

    bool Byte(std::uint8_t& out) {
        if (Left() < 1) return false;
        out = static_cast<std::uint8_t>(bytes_[pos_++]);
        return true;
    }
    // The lowest byte comes first: 2C 01 00 00 is 44 + 1 * 256 = 300. With fewer than four bytes
    // left, the position does not move.
    bool Int32(std::int32_t& out) {
        if (Left() < 4) return false;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t{static_cast<std::uint8_t>(bytes_[pos_ + i])} << (8 * i);
        pos_ += 4;
        out = static_cast<std::int32_t>(value);
        return true;
    }
    // A length prefixed with 7 bits per byte (at most five bytes, at most 2^31 - 1), then UTF-8.
    bool String(std::string& out, std::string& error) {
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!Byte(b)) return Fail(error, "truncated string length");
            // The fifth byte supplies bits 28 to 30, so only its low three bits may be set. This
            // also refuses a continuation bit there, which is what ends the loop after five bytes
            // at the latest.
            if (i == 4 && (b & 0xF8) != 0) return Fail(error, "string length out of range");
            // The low seven bits come first: AC 02 is 44 + (2 << 7) = 300.
            length |= std::uint32_t{b & 0x7Fu} << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        // Compared with what is left before copying, since substr would quietly cut a length that
        // is too long.
        if (length > Left()) return Fail(error, "string length " + std::to_string(length) + " past the end");
        out.assign(bytes_.substr(pos_, length));
        pos_ += length;
        if (!ValidUtf8(out)) return Fail(error, "string is not UTF-8");
        return true;
    }

    // Returns false in every case, so a caller can set the message and leave in one statement.
    static bool Fail(std::string& error, std::string text) {
        error = std::move(text);
        return false;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// One member value as it stands in the stream: a string, a null, or a reference to a string record.
struct Value {
    std::optional<std::string> text;
    // 0 means no reference, as Class refuses ids of 0 and below. A null member has neither text
    // nor reference.
    std::int32_t reference = 0;
};

class Decoder {
public:
    explicit Decoder(std::string_view bytes) : in_(bytes) {}

    NrbfReader::Result Run() {
        NrbfReader::Result result;
        if (!Decode()) {
            // Byte and Int32 fail without a message, so an empty error_ means that the bytes ran
            // out.
            result.error = error_.empty() ? "truncated stream" : error_;
            return result;
        }
        result.root = std::move(root_);
        return result;
    }

private:
    bool Decode() {
        if (!Header()) return false;
        bool haveRoot = false;
        while (true) {
            std::uint8_t type = 0;
            if (!in_.Byte(type)) return Cursor::Fail(error_, "no message end");
            switch (type) {
                case kBinaryLibrary:
                    if (!Library()) return false;
                    break;
                case kClassWithMembers:
                case kClassWithMembersAndTypes:
                    if (haveRoot) return Cursor::Fail(error_, "more than one class record");
                    if (!Class(type == kClassWithMembersAndTypes)) return false;
                    haveRoot = true;
                    break;
                case kBinaryObjectString: {
                    // A string the root's members refer to, written after the root.
                    if (!haveRoot) return Cursor::Fail(error_, "the root object is not a class record");
                    // The value is not needed here: ObjectString also files the text under its id
                    // in strings_, where Resolve looks it up.
                    Value ignored;
                    if (!ObjectString(ignored)) return false;
                    break;
                }
                case kMessageEnd:
                    if (!haveRoot) return Cursor::Fail(error_, "the stream has no root object");
                    if (!in_.AtEnd()) return Cursor::Fail(error_, "bytes after the message end");
                    return Resolve();
                default:
                    return Cursor::Fail(error_, "unsupported record type " + std::to_string(type));
            }
        }
    }

    bool Header() {
        std::uint8_t type = 0;
        std::int32_t headerId = 0, major = 0, minor = 0;
        if (!in_.Byte(type) || type != kSerializedStreamHeader)
            return Cursor::Fail(error_, "no serialization header");
        if (!in_.Int32(rootId_) || !in_.Int32(headerId) || !in_.Int32(major) || !in_.Int32(minor))
            return false;
        if (major != 1 || minor != 0) return Cursor::Fail(error_, "unsupported format version");
        if (rootId_ <= 0) return Cursor::Fail(error_, "invalid root id");
        return true;
    }

    bool Library() {
        std::int32_t id = 0;
        std::string name;
        if (!in_.Int32(id) || !in_.String(name, error_)) return false;
        // emplace reports an id that is already taken, so a repeated id fails just as one of 0 or
        // below does.
        if (id <= 0 || !libraries_.emplace(id, std::move(name)).second)
            return Cursor::Fail(error_, "invalid library id");
        return true;
    }

    bool Class(bool withTypes) {
        std::int32_t objectId = 0, count = 0;
        NrbfReader::ClassRecord record;
        if (!in_.Int32(objectId) || !in_.String(record.name, error_) || !in_.Int32(count)) return false;
        if (objectId != rootId_) return Cursor::Fail(error_, "the first object is not the root");
        // Tested before the resize, so a damaged count never sizes the vector: -1 and 65 are
        // refused, while 0 gives a record without members.
        if (count < 0 || count > NrbfReader::kMaxMembers)
            return Cursor::Fail(error_, "member count " + std::to_string(count) + " out of range");
        record.members.resize(static_cast<std::size_t>(count));
        std::set<std::string, std::less<>> names;
        for (auto& member : record.members) {
            if (!in_.String(member.name, error_)) return false;
            // Find returns the first match, so a second member of the same name could never be
            // reached.
            if (!names.insert(member.name).second)
                return Cursor::Fail(error_, "repeated member " + member.name);
        }
        // The type bytes stand between the names and the library id. They have to be consumed
        // exactly when the record type has them, or every later read would start at the wrong
        // byte.
        if (withTypes) {
            for (int i = 0; i < count; ++i) {
                std::uint8_t binaryType = 0;
                if (!in_.Byte(binaryType)) return false;
                if (binaryType != kBinaryTypeString)
                    return Cursor::Fail(error_, "member " + record.members[i].name + " is not a string");
            }
        }
        std::int32_t libraryId = 0;
        if (!in_.Int32(libraryId)) return false;
        // Looked up at once, so the library record has to come before the class record.
        auto library = libraries_.find(libraryId);
        if (library == libraries_.end()) return Cursor::Fail(error_, "unknown library id");
        record.library = library->second;
        // The root's id counts as used, so no string can take it.
        seen_.insert(objectId);

        // One slot for each member, in the order of the names; Resolve pairs the two lists by
        // index.
        values_.resize(record.members.size());
        for (auto& value : values_) {
            std::uint8_t type = 0;
            if (!in_.Byte(type)) return false;
            if (type == kBinaryObjectString) {
                if (!ObjectString(value)) return false;
            } else if (type == kMemberReference) {
                if (!in_.Int32(value.reference)) return false;
                if (value.reference <= 0) return Cursor::Fail(error_, "invalid reference");
            } else if (type != kObjectNull) {
                return Cursor::Fail(error_, "member value of record type " + std::to_string(type));
            }
        }
        root_ = std::move(record);
        return true;
    }

    bool ObjectString(Value& into) {
        std::int32_t id = 0;
        std::string text;
        if (!in_.Int32(id) || !in_.String(text, error_)) return false;
        // The root and the strings share one set of ids; a repeated id would replace a text that a
        // member may refer to.
        if (id <= 0 || !seen_.insert(id).second) return Cursor::Fail(error_, "repeated or invalid object id");
        strings_[id] = text;
        into.text = std::move(text);
        return true;
    }

    // Runs after the message end, when every string is known. The text is copied out of the map
    // because several members may refer to the same string; a null member stays without a value.
    bool Resolve() {
        for (std::size_t i = 0; i < values_.size(); ++i) {
            if (values_[i].reference != 0) {
                auto target = strings_.find(values_[i].reference);
                if (target == strings_.end()) return Cursor::Fail(error_, "reference to a missing string");
                values_[i].text = target->second;
            }
            root_->members[i].value = std::move(values_[i].text);
        }
        return true;
    }

    Cursor in_;
    std::string error_;
    std::int32_t rootId_ = 0;
    std::map<std::int32_t, std::string> libraries_;
    std::map<std::int32_t, std::string> strings_;
    std::set<std::int32_t> seen_;
    std::optional<NrbfReader::ClassRecord> root_;
    std::vector<Value> values_;
};

}  // namespace

const NrbfReader::Member* NrbfReader::ClassRecord::Find(std::string_view memberName) const {
    for (const Member& member : members)
        if (member.name == memberName) return &member;
    return nullptr;
}

NrbfReader::Result NrbfReader::Read(std::string_view bytes) { return Decoder(bytes).Run(); }

}  // namespace paso::game
