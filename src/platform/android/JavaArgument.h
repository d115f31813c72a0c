#pragma once

#include <memory>
#include <string>
#include <variant>

namespace paso {

class JavaObject;
class JavaProxy;

// One argument of a Java call or callback: text maps to java.lang.String, int to int, an object
// (the current activity, for example) to its own class, a proxy to the interface it implements.
using JavaArgument = std::variant<std::string, int, std::shared_ptr<JavaObject>, std::shared_ptr<JavaProxy>>;

}  // namespace paso
