#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/JavaArgument.h"

namespace paso {

// A Java object reached through the Android bridge: methods are called and public fields read by
// name. A Java exception, an unknown method or a field of another type is logged by the bridge and
// reads as an empty result, so a missing plug-in never takes the game down.
class JavaObject {
public:
    virtual ~JavaObject() = default;

    // The fully qualified Java class name.
    virtual const std::string& ClassName() const = 0;
    // Calls a method; the returned object, or null for void methods and failures.
    virtual std::shared_ptr<JavaObject> Call(std::string_view method,
                                             const std::vector<JavaArgument>& args) = 0;
    // A public int or double field; nullopt (logged) when the object has no such field.
    virtual std::optional<int> GetInt(std::string_view field) const = 0;
    virtual std::optional<double> GetDouble(std::string_view field) const = 0;
};

}  // namespace paso
