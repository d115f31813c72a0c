/*
 * Imitates the Android side in memory: class names lead to factories, interface names form a set,
 * and each permission is a small record with counters. NewObject looks up a name and runs its
 * factory, so a class must be registered before it can be created. RequestUserPermission moves a
 * permission towards granted, and HasUserAuthorizedPermission only reads the result.
 */
#include "platform/android/DesktopAndroidBridge.h"

#include "platform/Log.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/JavaRecord.h"

namespace paso {

DesktopAndroidBridge::DesktopAndroidBridge()
    : activity_(std::make_shared<JavaRecord>("android.app.Activity")) {}

DesktopAndroidBridge::~DesktopAndroidBridge() {
    // The plug-ins' threads may still call back into the registered classes: stop them first.
    plugins_.clear();
}

void DesktopAndroidBridge::RegisterClass(std::string className, Factory factory) {
    // Registering a name again replaces its factory.
    classes_[std::move(className)] = std::move(factory);
}

void DesktopAndroidBridge::RegisterInterface(std::string interfaceName) {
    interfaces_.insert(std::move(interfaceName));
}

bool DesktopAndroidBridge::Implements(const JavaProxy& proxy, std::string_view interfaceName) const {
    // Both must hold: the proxy carries exactly this name, and the name has been registered.
    return proxy.InterfaceName() == interfaceName && interfaces_.contains(interfaceName);
}

void DesktopAndroidBridge::SetPermissionState(const std::string& permission, bool granted, int refusals) {
    std::lock_guard lock(permissionsMutex_);
    // Creates the record if needed; an existing one keeps its request count.
    PermissionState& state = permissions_[permission];
    state.granted = granted;
    state.refusals = refusals < 0 ? 0 : refusals;
}

int DesktopAndroidBridge::PermissionRequests(std::string_view permission) const {
    std::lock_guard lock(permissionsMutex_);
    auto it = permissions_.find(permission);
    return it == permissions_.end() ? 0 : it->second.requests;
}

int DesktopAndroidBridge::ObjectsCreated(std::string_view className) const {
    auto it = created_.find(className);
    return it == created_.end() ? 0 : it->second;
}

std::shared_ptr<JavaObject> DesktopAndroidBridge::NewObject(std::string_view className) {
    auto it = classes_.find(className);
    if (it == classes_.end()) {
        Log::Error("java.lang.ClassNotFoundException: " + std::string(className));
        return nullptr;
    }
    // Counted before the factory runs, so a factory that returns null counts too.
    ++created_[std::string(className)];
    return it->second();
}

std::shared_ptr<JavaObject> DesktopAndroidBridge::CurrentActivity() { return activity_; }

bool DesktopAndroidBridge::HasUserAuthorizedPermission(std::string_view permission) {
    std::lock_guard lock(permissionsMutex_);
    auto it = permissions_.find(permission);
    // A permission nobody has set or requested reads as refused.
    return it != permissions_.end() && it->second.granted;
}

void DesktopAndroidBridge::RequestUserPermission(std::string_view permission) {
    std::lock_guard lock(permissionsMutex_);
    PermissionState& state = permissions_[std::string(permission)];
    ++state.requests;
    if (state.granted) return;
    // With refusals at 2, the first two requests use them up and the third grants.
    if (state.refusals > 0) {
        --state.refusals;
        return;
    }
    state.granted = true;
}

void DesktopAndroidBridge::FrameStart(Engine& engine) {
    (void)engine;
    for (auto& plugin : plugins_) plugin->FrameStart();
}

}  // namespace paso
