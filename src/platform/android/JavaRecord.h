#pragma once

#include <map>
#include <string>

#include "platform/android/JavaObject.h"

namespace paso {

// A desktop stand-in for a Java object that only carries public fields (a plug-in's result
// object, the activity): it has no methods, and its int and double fields are set when it is made.
class JavaRecord : public JavaObject {
public:
    explicit JavaRecord(std::string className) : className_(std::move(className)) {}

    JavaRecord& SetInt(std::string field, int value);
    JavaRecord& SetDouble(std::string field, double value);

    const std::string& ClassName() const override { return className_; }
    std::shared_ptr<JavaObject> Call(std::string_view method, const std::vector<JavaArgument>& args) override;
    std::optional<int> GetInt(std::string_view field) const override;
    std::optional<double> GetDouble(std::string_view field) const override;

private:
    std::string className_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, double, std::less<>> doubles_;
};

}  // namespace paso
