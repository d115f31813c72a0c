#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/android/JavaArgument.h"

namespace paso {

// A callback object that implements a Java interface by name. The Java side calls Invoke with the
// method's name and arguments, possibly on a thread of its own: an implementation must only record
// what it is told and leave the work to the main thread.
class JavaProxy {
public:
    explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~JavaProxy() = default;
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    // The fully qualified name of the implemented interface.
    const std::string& InterfaceName() const { return interfaceName_; }

    // False when the interface has no such method or the arguments do not fit it; the bridge logs that.
    virtual bool Invoke(std::string_view method, const std::vector<JavaArgument>& args) = 0;

private:
    std::string interfaceName_;
};

}  // namespace paso
