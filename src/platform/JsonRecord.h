#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/JsonValue.h"
#include "platform/JsonWriter.h"

// Declares a record's JSON fields once, in declaration order (which is the key order):
//     struct Configurations {
//         bool notifications = true;
//         float musicVolume = 1.0f;
//         PASO_JSON_FIELDS(notifications, musicVolume)
//     };
// Field types: bool, integers, enums (as their integer), float, double, std::string, std::vector of
// those, other records, and DateTime (never written nor read). Place it where the fields are public.
#define PASO_JSON_FIELDS(...)                                  \
    auto PasoJsonTie() { return std::tie(__VA_ARGS__); }       \
    auto PasoJsonTie() const { return std::tie(__VA_ARGS__); } \
    static constexpr std::string_view PasoJsonNames() { return #__VA_ARGS__; }

namespace paso {

// Satisfied by using the macro. The tie is tested on a const record because writing takes records
// by const reference.
template <class T>
concept JsonRecord = requires(const T& record) {
    record.PasoJsonTie();
    { T::PasoJsonNames() } -> std::same_as<std::string_view>;
};

// Types that records hold but JSON leaves out (they declare `using PasoJsonSkip = void;`).
template <class T>
concept JsonSkipped = requires {
    typename T::PasoJsonSkip;
};

namespace json_detail {

// Lets the type switches below recognise a std::vector of any element type and allocator.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Depends on a template parameter, so the static_assert using it fires only when a field of an
// unsupported type reaches that branch, not whenever the header is included.
template <class>
inline constexpr bool kUnsupported = false;

constexpr std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Splits the stringified macro arguments "a, b, c" into their names.
template <std::size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
    // The results are views into the list, which is a string literal here and so outlives them.
    std::array<std::string_view, N> names{};
    std::size_t count = 0;
    std::size_t start = 0;
    // Runs one step past the end so that the end closes the last name as a comma would. For "a,
    // b", i = 1 yields "a" and sets start to 2, then i = 4 yields " b", trimmed to "b".
    for (std::size_t i = 0; i <= list.size(); ++i) {
        if (i == list.size() || list[i] == ',') {
            std::string_view name = Trim(list.substr(start, i - start));
            // Empty pieces are dropped, and the bound keeps the write inside the array.
            if (!name.empty() && count < N) names[count++] = name;
            start = i + 1;
        }
    }
    return names;
}

// Declared ahead because WriteValue and WriteRecord call each other for nested records.
template <JsonRecord T>
void WriteRecord(JsonWriter& writer, const T& record);

// Picks the writer call from the static type. The order of the tests matters: bool is also an
// unsigned integral type, so tested later it would be written as 0 or 1.
template <class T>
void WriteValue(JsonWriter& writer, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        // Goes round again with the underlying type, which selects the signed or unsigned branch.
        WriteValue(writer, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        writer.Int(value);
    } else if constexpr (std::is_integral_v<T>) {
        writer.UInt(value);
    } else if constexpr (std::is_same_v<T, float>) {
        writer.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        writer.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.String(value);
    } else if constexpr (IsVector<T>::value) {
        writer.BeginArray();
        // The cast turns std::vector<bool>'s proxies into plain bools.
        for (const auto& element : value)
            WriteValue(writer, static_cast<const typename T::value_type&>(element));
        writer.EndArray();
    } else if constexpr (JsonRecord<T>) {
        WriteRecord(writer, value);
    } else {
        static_assert(kUnsupported<T>, "this field type has no JSON form");
    }
}

// A skipped field writes neither key nor value, so no key is left without a value.
template <class T>
void WriteField(JsonWriter& writer, std::string_view name, const T& value) {
    if constexpr (!JsonSkipped<T>) {
        writer.Key(name);
        WriteValue(writer, value);
    }
}

template <JsonRecord T>
void WriteRecord(JsonWriter& writer, const T& record) {
    // Holds references to the fields, so nothing is copied.
    const auto fields = record.PasoJsonTie();
    constexpr std::size_t kCount = std::tuple_size_v<std::remove_const_t<decltype(fields)>>;
    constexpr auto names = SplitNames<kCount>(T::PasoJsonNames());
    writer.BeginObject();
    // The comma fold runs left to right, which is what keeps the keys in declaration order.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (WriteField(writer, names[I], std::get<I>(fields)), ...);
    }
    (std::make_index_sequence<kCount>{});
    writer.EndObject();
}

// Reading. ReadValue returns false when the value as a whole has the wrong type (the caller then
// records the path and keeps the old value); faults deeper inside a record are recorded there.
template <JsonRecord T>
void ReadRecordFields(const JsonValue& object, T& record, const std::string& path,
                      std::vector<std::string>& warnings);

// Assigns to out only after a value has passed its type and range checks. For records, true
// doesn't mean faultless: their bad fields are found through the warnings.
template <class T>
bool ReadValue(const JsonValue& value, T& out, const std::string& path, std::vector<std::string>& warnings) {
    if constexpr (std::is_same_v<T, bool>) {
        auto v = value.AsBool();
        if (!v) return false;
        out = *v;
    } else if constexpr (std::is_enum_v<T>) {
        // Any integer that fits the underlying type is accepted, whether or not the enum names it.
        std::underlying_type_t<T> raw{};
        if (!ReadValue(value, raw, path, warnings)) return false;
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        auto v = value.AsInt64();
        // Refuses what the cast would change: an int8_t field takes 127, but 128 leaves the field
        // alone.
        if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(*v);
    } else if constexpr (std::is_integral_v<T>) {
        auto v = value.AsUInt64();
        // AsUInt64 has already refused negatives, so the upper bound is enough: a uint8_t takes
        // 255 and refuses 256.
        if (!v || *v > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(*v);
    } else if constexpr (std::is_same_v<T, float>) {
        auto v = value.AsNumber();
        // A double such as 1e39 is beyond float's range and is refused before the narrowing cast.
        if (!v || *v > std::numeric_limits<float>::max() || *v < std::numeric_limits<float>::lowest())
            return false;
        out = static_cast<float>(*v);
    } else if constexpr (std::is_same_v<T, double>) {
        auto v = value.AsNumber();
        if (!v) return false;
        out = *v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.IsNull()) return true;  // a missing string keeps its value
        auto v = value.AsString();
        if (!v) return false;
        out = std::move(*v);
    } else if constexpr (IsVector<T>::value) {
        // A null list keeps its value without a warning, as a null string does.
        if (value.IsNull()) return true;
        if (!value.IsArray()) return false;
        // Built aside so that one bad element leaves the whole list as it was.
        T list;
        list.reserve(value.Size());
        bool allGood = true;
        for (std::size_t i = 0; i < value.Size(); ++i) {
            const std::string elementPath = path + "[" + std::to_string(i) + "]";
            const JsonValue element = value.At(i);
            // A record or nested list with a fault inside still returns true, so the growth of the
            // warnings is what reveals it. If rewards[2].amount has the wrong type, that path is
            // added, the count rises and the whole rewards list keeps its old contents.
            const std::size_t before = warnings.size();
            typename T::value_type item{};
            // Null is tested here because ReadValue accepts it for strings, lists and records, and
            // a default item would then slip into the list.
            if (element.IsNull() || !ReadValue(element, item, elementPath, warnings)) {
                warnings.push_back(elementPath);
            }
            if (warnings.size() != before) {
                allGood = false;
                // Carries on after a bad element so that the later ones are checked and reported
                // too.
                continue;
            }
            list.push_back(std::move(item));
        }
        if (allGood) out = std::move(list);
    } else if constexpr (JsonRecord<T>) {
        if (value.IsNull()) return true;
        if (!value.IsObject()) return false;
        // Fills the record in place: its good fields change even when others are reported.
        ReadRecordFields(value, out, path, warnings);
    } else {
        static_assert(kUnsupported<T>, "this field type has no JSON form");
    }
    return true;
}

template <class T>
void ReadField(const JsonValue& object, std::string_view name, T& field, const std::string& parentPath,
               std::vector<std::string>& warnings) {
    if constexpr (!JsonSkipped<T>) {
        std::optional<JsonValue> member = object.Find(name);
        // An absent key is not a fault and adds no warning.
        if (!member) return;
        // Builds the dotted path: "rank" under "avatar" gives "avatar.rank", while at the root it
        // stays "rank".
        std::string path = parentPath.empty() ? std::string(name) : parentPath + "." + std::string(name);
        if (!ReadValue(*member, field, path, warnings)) warnings.push_back(std::move(path));
    }
}

template <JsonRecord T>
void ReadRecordFields(const JsonValue& object, T& record, const std::string& path,
                      std::vector<std::string>& warnings) {
    // A tuple of mutable references, so each ReadField writes straight into the record.
    auto fields = record.PasoJsonTie();
    constexpr std::size_t kCount = std::tuple_size_v<decltype(fields)>;
    constexpr auto names = SplitNames<kCount>(T::PasoJsonNames());
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (ReadField(object, names[I], std::get<I>(fields), path, warnings), ...);
    }
    (std::make_index_sequence<kCount>{});
}

}  // namespace json_detail
}  // namespace paso
