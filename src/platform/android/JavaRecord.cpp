/*
 * Answers field reads from two maps, one for ints and one for doubles, and reports every method
 * call as an unknown method.
 */
#include "platform/android/JavaRecord.h"

#include "platform/Log.h"

namespace paso {

JavaRecord& JavaRecord::SetInt(std::string field, int value) {
    ints_[std::move(field)] = value;
    // Returns the record itself so that several fields can be set in one chained expression.
    return *this;
}

JavaRecord& JavaRecord::SetDouble(std::string field, double value) {
    doubles_[std::move(field)] = value;
    return *this;
}

std::shared_ptr<JavaObject> JavaRecord::Call(std::string_view method, const std::vector<JavaArgument>& args) {
    (void)args;
    Log::Error("java.lang.NoSuchMethodError: " + className_ + "." + std::string(method));
    return nullptr;
}

// The type is part of the lookup: a field set only through SetDouble is not converted here but
// logged as missing.
std::optional<int> JavaRecord::GetInt(std::string_view field) const {
    if (auto it = ints_.find(field); it != ints_.end()) return it->second;
    Log::Error("java.lang.NoSuchFieldError: int " + className_ + "." + std::string(field));
    return std::nullopt;
}

std::optional<double> JavaRecord::GetDouble(std::string_view field) const {
    if (auto it = doubles_.find(field); it != doubles_.end()) return it->second;
    Log::Error("java.lang.NoSuchFieldError: double " + className_ + "." + std::string(field));
    return std::nullopt;
}

}  // namespace paso
