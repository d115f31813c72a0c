#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/AndroidBridge.h"
#include "platform/android/DesktopPlugin.h"

namespace paso {

class JavaProxy;

// The Android bridge on desktop: Java classes are served by the factories that installed plug-in
// stand-ins register, and run-time permissions follow rules set by those stand-ins or by tests.
// A permission is refused until requested; a request grants it unless refusals are still due.
class DesktopAndroidBridge : public AndroidBridge {
public:
    using Factory = std::function<std::shared_ptr<JavaObject>()>;

    DesktopAndroidBridge();
    ~DesktopAndroidBridge() override;

    // The bridge owns the plug-in; it registers itself at once.
    template <class T>
    T& Install(std::unique_ptr<T> plugin) {
        T& ref = *plugin;
        plugins_.push_back(std::move(plugin));
        ref.Register(*this);
        return ref;
    }

    void RegisterClass(std::string className, Factory factory);
    void RegisterInterface(std::string interfaceName);
    // Whether a proxy passed where `interfaceName` is expected would reach Java as that interface.
    bool Implements(const JavaProxy& proxy, std::string_view interfaceName) const;

    // `refusals` requests are refused before one grants the permission.
    void SetPermissionState(const std::string& permission, bool granted, int refusals);
    int PermissionRequests(std::string_view permission) const;
    // How many objects of the class were created.
    int ObjectsCreated(std::string_view className) const;

    std::shared_ptr<JavaObject> NewObject(std::string_view className) override;
    std::shared_ptr<JavaObject> CurrentActivity() override;
    bool HasUserAuthorizedPermission(std::string_view permission) override;
    void RequestUserPermission(std::string_view permission) override;

    void FrameStart(Engine& engine) override;

private:
    struct PermissionState {
        bool granted = false;
        int refusals = 0;
        int requests = 0;
    };

    std::shared_ptr<JavaObject> activity_;
    std::map<std::string, Factory, std::less<>> classes_;
    std::set<std::string, std::less<>> interfaces_;
    std::map<std::string, int, std::less<>> created_;
    // Plug-ins may ask about permissions from their own threads.
    mutable std::mutex permissionsMutex_;
    std::map<std::string, PermissionState, std::less<>> permissions_;
    // Last member: the plug-ins, and their threads, go first.
    std::vector<std::unique_ptr<DesktopPlugin>> plugins_;
};

}  // namespace paso
