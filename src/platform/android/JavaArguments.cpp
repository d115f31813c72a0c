/*
 * Hands out a call's arguments one at a time, each checked for its type. The accessors return a
 * pointer into the caller's vector, or null once the mismatch is logged, so that vector must
 * outlive this object and the pointers taken from it.
 */
#include "platform/android/JavaArguments.h"

#include "platform/Log.h"
#include "platform/android/DesktopAndroidBridge.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"

namespace paso {

bool JavaArguments::Count(std::size_t expected) const {
    if (args_.size() == expected) return true;
    Log::Error("java.lang.NoSuchMethodError: " + std::string(where_) + " takes " + std::to_string(expected) +
               " arguments, not " + std::to_string(args_.size()));
    return false;
}

const std::string* JavaArguments::Text(std::size_t index) const {
    // An index past the end and a value of another type both give null here, and so share one
    // error path.
    const auto* value = index < args_.size() ? std::get_if<std::string>(&args_[index]) : nullptr;
    if (!value) Mismatch(index, "java.lang.String");
    return value;
}

const int* JavaArguments::Int(std::size_t index) const {
    const auto* value = index < args_.size() ? std::get_if<int>(&args_[index]) : nullptr;
    if (!value) Mismatch(index, "int");
    return value;
}

const std::shared_ptr<JavaObject>* JavaArguments::Activity(std::size_t index) const {
    const auto* value =
        index < args_.size() ? std::get_if<std::shared_ptr<JavaObject>>(&args_[index]) : nullptr;
    // The variant may hold the right pointer type and still be null, so that is tested before
    // ClassName is called.
    if (!value || !*value || (*value)->ClassName() != "android.app.Activity") {
        Mismatch(index, "android.app.Activity");
        return nullptr;
    }
    return value;
}

const std::shared_ptr<JavaProxy>* JavaArguments::Proxy(std::size_t index, const DesktopAndroidBridge& bridge,
                                                       std::string_view interfaceName) const {
    const auto* value =
        index < args_.size() ? std::get_if<std::shared_ptr<JavaProxy>>(&args_[index]) : nullptr;
    if (!value || !*value || !bridge.Implements(**value, interfaceName)) {
        Mismatch(index, interfaceName);
        return nullptr;
    }
    return value;
}

void JavaArguments::Mismatch(std::size_t index, std::string_view expected) const {
    // Indexes start at 0 but the message counts from 1: index 0 is reported as argument 1.
    Log::Error("java.lang.IllegalArgumentException: " + std::string(where_) + " argument " +
               std::to_string(index + 1) + " must be a " + std::string(expected));
}

}  // namespace paso
