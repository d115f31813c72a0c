#pragma once

// The phone's Android bridge. It needs the NDK's <jni.h> and a Java virtual machine, so it is built
// only by the Android project and is not listed in this folder's CMakeLists.txt; the desktop build
// uses DesktopAndroidBridge instead.

#include <jni.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/android/AndroidBridge.h"

namespace paso {

class JavaProxy;

// The Android bridge on JNI. Methods are found by name and argument count through reflection, so a
// parameter declared as android.app.Activity or as a callback interface takes the runtime object
// without a hand-written signature. Classes are loaded through the activity's class loader: threads
// started by native code would otherwise see only the system classes, not the plug-in's.
//
// Callback objects are java.lang.reflect.Proxy instances whose handler is the app's small Java class
// com.pasoapaso.bridge.NativeInvocationHandler:
//
//     public final class NativeInvocationHandler implements InvocationHandler {
//         private final long handle;
//         public static Object create(ClassLoader loader, String interfaceName, long handle)
//                 throws ClassNotFoundException { ... Proxy.newProxyInstance(...) ... }
//         public Object invoke(Object proxy, Method method, Object[] args) {
//             nativeInvoke(handle, method.getName(), args == null ? new Object[0] : args);
//             return null;
//         }
//         private static native void nativeInvoke(long handle, String method, Object[] args);
//     }
//
// The plug-in's callbacks return nothing, so the handler always answers null.
class JniAndroidBridge : public AndroidBridge {
public:
    // `activity` is a local or global reference to the game's activity; the bridge keeps its own.
    JniAndroidBridge(JavaVM* vm, jobject activity);
    ~JniAndroidBridge() override;

    // Registers nativeInvoke with the handler class; called once from JNI_OnLoad.
    static bool RegisterNatives(JNIEnv* env);

    std::shared_ptr<JavaObject> NewObject(std::string_view className) override;
    std::shared_ptr<JavaObject> CurrentActivity() override;
    bool HasUserAuthorizedPermission(std::string_view permission) override;
    void RequestUserPermission(std::string_view permission) override;

    // The calling thread's environment, attached to the virtual machine if it was not yet.
    JNIEnv* Env() const;
    // Loads a class by its dotted name through the activity's class loader; a local reference.
    jclass LoadClass(JNIEnv* env, std::string_view className) const;
    // A Java object standing for the proxy, kept alive as long as the bridge.
    jobject ProxyObject(JNIEnv* env, const std::shared_ptr<JavaProxy>& proxy);
    // Logs and clears a pending Java exception; true when there was one.
    static bool TakeException(JNIEnv* env, std::string_view where);

private:
    static void NativeInvoke(JNIEnv* env, jclass, jlong handle, jstring method, jobjectArray args);

    JavaVM* vm_;
    jobject activity_;     // global reference
    jobject classLoader_;  // global reference to the activity's class loader
    std::shared_ptr<JavaObject> activityObject_;
    // The plug-in calls back from its own threads while the game makes new callbacks.
    std::mutex proxiesMutex_;
    std::map<std::int64_t, std::shared_ptr<JavaProxy>> proxies_;
    std::map<const JavaProxy*, jobject> proxyObjects_;  // global references
    std::int64_t nextHandle_ = 1;

    static JniAndroidBridge* live_;
};

}  // namespace paso
