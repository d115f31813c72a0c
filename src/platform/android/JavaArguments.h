#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/JavaArgument.h"

namespace paso {

class DesktopAndroidBridge;
class JavaObject;

// Checks a call's arguments against a Java signature on desktop, where no JVM does it, and logs the
// mismatch the way the JVM would report it.
class JavaArguments {
public:
    JavaArguments(std::string_view where, const std::vector<JavaArgument>& args)
        : where_(where), args_(args) {}

    bool Count(std::size_t expected) const;
    const std::string* Text(std::size_t index) const;
    const int* Int(std::size_t index) const;
    // The activity argument: an object of class android.app.Activity.
    const std::shared_ptr<JavaObject>* Activity(std::size_t index) const;
    // A proxy the bridge knows as an implementation of the interface.
    const std::shared_ptr<JavaProxy>* Proxy(std::size_t index, const DesktopAndroidBridge& bridge,
                                            std::string_view interfaceName) const;

private:
    void Mismatch(std::size_t index, std::string_view expected) const;

    std::string_view where_;
    const std::vector<JavaArgument>& args_;
};

}  // namespace paso
