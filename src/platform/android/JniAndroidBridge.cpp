// Built by the Android project only (it needs <jni.h>); see JniAndroidBridge.h.
#include "platform/android/JniAndroidBridge.h"

#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"

namespace paso {

// The bridge that NativeInvoke works for: Java enters through a static function that carries no
// bridge pointer, so it is found here. It is set last in the constructor and cleared first in the
// destructor; while it is null, callbacks are dropped.
JniAndroidBridge* JniAndroidBridge::live_ = nullptr;

namespace {

// The app's Java handler class of callback proxies, by its JNI and its dotted name.
constexpr const char* kHandlerClass = "com/pasoapaso/bridge/NativeInvocationHandler";
// ClassLoader.loadClass expects dots where JNI's FindClass expects slashes, so the two spellings
// must be changed together.
constexpr const char* kHandlerClassName = "com.pasoapaso.bridge.NativeInvocationHandler";
constexpr jint kPermissionGranted = 0;  // PackageManager.PERMISSION_GRANTED
// Sent along with each permission request; nothing in this class reads it back.
constexpr jint kPermissionRequestCode = 1;
// Local references a single call may make before its frame is popped.
constexpr jint kLocalFrame = 32;

// Copies the characters before releasing them, since the JNI buffer ends with the release. A null
// string, or one whose characters can't be obtained, gives an empty result.
std::string ToString(JNIEnv* env, jstring text) {
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return out;
}

// Calls Class.getName on the object's class, which gives the dotted form, as in
// android.app.Activity. It frees its own local references because it also runs where no local
// frame has been pushed, such as in the bridge's constructor.
std::string ClassNameOf(JNIEnv* env, jobject object) {
    jclass cls = env->GetObjectClass(object);
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
    auto name = static_cast<jstring>(env->CallObjectMethod(cls, getName));
    std::string out = ToString(env, name);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(cls);
    return out;
}

// A Java object held by a global reference; methods are found by name and argument count.
class JniObject : public JavaObject {
public:
    // The caller's reference may be a local one, valid only on its thread and until its frame is
    // popped; the global reference made here lasts until the destructor. The class name is read
    // once, so later error messages need no JNI call for it.
    JniObject(JniAndroidBridge& bridge, JNIEnv* env, jobject object)
        : bridge_(bridge), object_(env->NewGlobalRef(object)), className_(ClassNameOf(env, object)) {}

    // The last owner may let go on any thread, so the environment is asked for here and not
    // stored. This goes through bridge_, so the object must not outlive its bridge.
    ~JniObject() override {
        if (JNIEnv* env = bridge_.Env()) env->DeleteGlobalRef(object_);
    }

    jobject Ref() const { return object_; }
    const std::string& ClassName() const override { return className_; }

    // Goes through Java reflection: FindMethod picks the Method, Box packs the arguments and
    // Method.invoke makes the call. A void method returns null from invoke, and a primitive result
    // comes back boxed, as an Integer for example. What the method throws arrives inside an
    // InvocationTargetException, and that is the exception the log names.
    std::shared_ptr<JavaObject> Call(std::string_view method,
                                     const std::vector<JavaArgument>& args) override {
        JNIEnv* env = bridge_.Env();
        // The frame collects the local references made by FindMethod and Box, which therefore may
        // return early without freeing theirs.
        if (!env || env->PushLocalFrame(kLocalFrame) != 0) return nullptr;
        std::shared_ptr<JavaObject> result;
        if (jobject found = FindMethod(env, method, args.size())) {
            jobjectArray boxed = Box(env, args);
            jclass methodClass = env->FindClass("java/lang/reflect/Method");
            jmethodID invoke = env->GetMethodID(methodClass, "invoke",
                                                "(Ljava/lang/Object;[Ljava/lang/Object;)Ljava/lang/Object;");
            jobject returned = boxed ? env->CallObjectMethod(found, invoke, object_, boxed) : nullptr;
            if (!JniAndroidBridge::TakeException(env, className_ + "." + std::string(method)) && returned) {
                // Wrapped before the frame is popped, since popping ends the local reference
                // `returned`.
                result = std::make_shared<JniObject>(bridge_, env, returned);
            }
        } else {
            Log::Error("java.lang.NoSuchMethodError: " + className_ + "." + std::string(method));
        }
        env->PopLocalFrame(nullptr);
        return result;
    }

    std::optional<int> GetInt(std::string_view field) const override {
        JNIEnv* env = bridge_.Env();
        if (!env) return std::nullopt;
        jclass cls = env->GetObjectClass(object_);
        // JNI finds a field by name and type together. A double or Integer field of this name
        // doesn't match "I" and raises NoSuchFieldError, which TakeException logs and clears.
        jfieldID id = env->GetFieldID(cls, std::string(field).c_str(), "I");
        // DeleteLocalRef is among the few JNI calls allowed while an exception is pending, so it
        // may come before the check.
        env->DeleteLocalRef(cls);
        if (JniAndroidBridge::TakeException(env, className_ + "." + std::string(field)) || !id)
            return std::nullopt;
        return static_cast<int>(env->GetIntField(object_, id));
    }

    std::optional<double> GetDouble(std::string_view field) const override {
        JNIEnv* env = bridge_.Env();
        if (!env) return std::nullopt;
        jclass cls = env->GetObjectClass(object_);
        // The same steps as GetInt with the type "D"; an int field of this name is reported as
        // missing, not widened.
        jfieldID id = env->GetFieldID(cls, std::string(field).c_str(), "D");
        env->DeleteLocalRef(cls);
        if (JniAndroidBridge::TakeException(env, className_ + "." + std::string(field)) || !id)
            return std::nullopt;
        return static_cast<double>(env->GetDoubleField(object_, id));
    }

private:
    // The public method of that name and argument count (the plug-in overloads none); a local reference.
    jobject FindMethod(JNIEnv* env, std::string_view name, std::size_t count) const {
        jclass cls = env->GetObjectClass(object_);
        jclass classClass = env->FindClass("java/lang/Class");
        jclass methodClass = env->FindClass("java/lang/reflect/Method");
        jmethodID getMethods = env->GetMethodID(classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
        jmethodID getName = env->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
        jmethodID getCount = env->GetMethodID(methodClass, "getParameterCount", "()I");
        // getMethods lists public methods only, inherited ones included, so a method the class
        // takes from its parent is found as well.
        auto methods = static_cast<jobjectArray>(env->CallObjectMethod(cls, getMethods));
        if (JniAndroidBridge::TakeException(env, className_) || !methods) return nullptr;
        const jsize n = env->GetArrayLength(methods);
        for (jsize i = 0; i < n; ++i) {
            jobject m = env->GetObjectArrayElement(methods, i);
            // Parameter types are not compared. A call with two arguments gets the first method
            // listed with that name and two parameters, and if the arguments don't fit, it is
            // invoke that throws.
            const bool match =
                ToString(env, static_cast<jstring>(env->CallObjectMethod(m, getName))) == name &&
                env->CallIntMethod(m, getCount) == static_cast<jint>(count);
            if (match) return m;
            env->DeleteLocalRef(m);
        }
        return nullptr;
    }

    // The arguments as an Object[]: reflection unboxes the Integers into int parameters.
    jobjectArray Box(JNIEnv* env, const std::vector<JavaArgument>& args) const {
        jclass objectClass = env->FindClass("java/lang/Object");
        jclass integerClass = env->FindClass("java/lang/Integer");
        jmethodID valueOf = env->GetStaticMethodID(integerClass, "valueOf", "(I)Ljava/lang/Integer;");
        jobjectArray array = env->NewObjectArray(static_cast<jsize>(args.size()), objectClass, nullptr);
        for (std::size_t i = 0; i < args.size(); ++i) {
            jobject value = nullptr;
            if (const auto* text = std::get_if<std::string>(&args[i])) {
                value = env->NewStringUTF(text->c_str());
            } else if (const auto* number = std::get_if<int>(&args[i])) {
                // An Object[] can't hold primitives, so an int travels as an Integer.
                value = env->CallStaticObjectMethod(integerClass, valueOf, static_cast<jint>(*number));
            } else if (const auto* object = std::get_if<std::shared_ptr<JavaObject>>(&args[i])) {
                const auto* jni = dynamic_cast<const JniObject*>(object->get());
                // Only a JniObject has a Java reference to pass on; a null pointer or another kind
                // of JavaObject reaches Java as null.
                value = jni ? env->NewLocalRef(jni->Ref()) : nullptr;
            } else if (const auto* proxy = std::get_if<std::shared_ptr<JavaProxy>>(&args[i])) {
                // ProxyObject returns the bridge's own global reference, and the array is given a
                // local copy of it. If the Java proxy could not be made, the argument is null.
                value = *proxy ? env->NewLocalRef(bridge_.ProxyObject(env, *proxy)) : nullptr;
            }
            env->SetObjectArrayElement(array, static_cast<jsize>(i), value);
        }
        // A null array makes Call skip the invoke, so the method doesn't run with arguments that
        // failed to convert.
        return JniAndroidBridge::TakeException(env, className_) ? nullptr : array;
    }

    JniAndroidBridge& bridge_;
    // A global reference owned by this object and deleted in its destructor.
    jobject object_;
    std::string className_;
};

}  // namespace

// Keeps global references to the activity and its class loader, so the caller may drop its own.
// The loader is needed because FindClass on a thread attached from native code sees only system
// classes; LoadClass asks the activity's loader for the app's classes.
JniAndroidBridge::JniAndroidBridge(JavaVM* vm, jobject activity) : vm_(vm) {
    JNIEnv* env = Env();
    activity_ = env->NewGlobalRef(activity);
    jclass activityClass = env->GetObjectClass(activity_);
    jmethodID getClassLoader = env->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = env->CallObjectMethod(activity_, getClassLoader);
    classLoader_ = loader ? env->NewGlobalRef(loader) : nullptr;
    env->DeleteLocalRef(loader);
    env->DeleteLocalRef(activityClass);
    // The wrapper takes a second global reference of its own, so it and activity_ are released
    // separately.
    activityObject_ = std::make_shared<JniObject>(*this, env, activity_);
    live_ = this;
}

JniAndroidBridge::~JniAndroidBridge() {
    live_ = nullptr;
    // The wrapper's destructor calls back into Env, so it is let go while the bridge is still
    // whole.
    activityObject_.reset();
    JNIEnv* env = Env();
    if (!env) return;
    std::lock_guard lock(proxiesMutex_);
    for (auto& entry : proxyObjects_) env->DeleteGlobalRef(entry.second);
    if (classLoader_) env->DeleteGlobalRef(classLoader_);
    env->DeleteGlobalRef(activity_);
}

// Ties the Java method nativeInvoke to NativeInvoke. The handler is looked up with FindClass, so
// this must run where the app's class loader is in effect, as in JNI_OnLoad; elsewhere the class
// is not found and the result is false.
bool JniAndroidBridge::RegisterNatives(JNIEnv* env) {
    jclass handler = env->FindClass(kHandlerClass);
    if (TakeException(env, kHandlerClass) || !handler) return false;
    // The signature reads as a long, a String and an Object[], returning void: the handle, the
    // method name and the arguments, in the order of NativeInvoke's last three parameters. It must
    // agree with the Java declaration, or registration fails.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeInvoke"), const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)V"),
         reinterpret_cast<void*>(&JniAndroidBridge::NativeInvoke)},
    };
    const bool ok = env->RegisterNatives(handler, methods, 1) == JNI_OK;
    env->DeleteLocalRef(handler);
    return ok && !TakeException(env, kHandlerClass);
}

// Plug-in threads are Java threads and already attached; a native thread is attached once and stays
// attached for its life, which for the game's threads is the process's.
JNIEnv* JniAndroidBridge::Env() const {
    JNIEnv* env = nullptr;
#ifdef __ANDROID__
    JNIEnv** attached = &env;  // the NDK's jni.h takes JNIEnv**, the JDK's (for a syntax check) void**
#else
    void** attached = reinterpret_cast<void**>(&env);
#endif
    // Only a detached thread is attached. If GetEnv fails for another reason, such as an
    // unsupported JNI version, the null is returned as it is, so callers must check for it.
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED &&
        vm_->AttachCurrentThread(attached, nullptr) != JNI_OK) {
        return nullptr;
    }
    return env;
}

// Returns a local reference, which the caller frees or leaves to its frame. Null means there is no
// loader or the class failed to load; in the second case the Java exception has been logged and
// cleared.
jclass JniAndroidBridge::LoadClass(JNIEnv* env, std::string_view className) const {
    if (!classLoader_) return nullptr;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    jstring name = env->NewStringUTF(std::string(className).c_str());
    auto cls = static_cast<jclass>(env->CallObjectMethod(classLoader_, loadClass, name));
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(loaderClass);
    if (TakeException(env, className)) return nullptr;
    return cls;
}

std::shared_ptr<JavaObject> JniAndroidBridge::NewObject(std::string_view className) {
    JNIEnv* env = Env();
    if (!env || env->PushLocalFrame(kLocalFrame) != 0) return nullptr;
    std::shared_ptr<JavaObject> made;
    if (jclass cls = LoadClass(env, className)) {
        // Only a constructor without arguments is looked for. A class that has none raises
        // NoSuchMethodError, and the check below turns that into a null result.
        jmethodID constructor = env->GetMethodID(cls, "<init>", "()V");
        jobject object = constructor ? env->NewObject(cls, constructor) : nullptr;
        if (!TakeException(env, className) && object) made = std::make_shared<JniObject>(*this, env, object);
    } else {
        // LoadClass has logged the Java exception if there was one; this message also covers a
        // bridge without a class loader.
        Log::Error("java.lang.ClassNotFoundException: " + std::string(className));
    }
    env->PopLocalFrame(nullptr);
    return made;
}

std::shared_ptr<JavaObject> JniAndroidBridge::CurrentActivity() { return activityObject_; }

bool JniAndroidBridge::HasUserAuthorizedPermission(std::string_view permission) {
    JNIEnv* env = Env();
    if (!env) return false;
    jclass cls = env->GetObjectClass(activity_);
    jmethodID check = env->GetMethodID(cls, "checkSelfPermission", "(Ljava/lang/String;)I");
    jstring name = env->NewStringUTF(std::string(permission).c_str());
    const jint state = check ? env->CallIntMethod(activity_, check, name) : -1;
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(cls);
    // TakeException comes first so that a pending exception is cleared whatever the state says; a
    // check that threw counts as not granted.
    return !TakeException(env, permission) && state == kPermissionGranted;
}

// The answer arrives in the activity's onRequestPermissionsResult; the finder asks again every
// frame, so nothing here waits for it.
void JniAndroidBridge::RequestUserPermission(std::string_view permission) {
    JNIEnv* env = Env();
    if (!env) return;
    jclass cls = env->GetObjectClass(activity_);
    jmethodID request = env->GetMethodID(cls, "requestPermissions", "([Ljava/lang/String;I)V");
    jclass stringClass = env->FindClass("java/lang/String");
    jstring name = env->NewStringUTF(std::string(permission).c_str());
    jobjectArray names = env->NewObjectArray(1, stringClass, name);
    if (request) env->CallVoidMethod(activity_, request, names, kPermissionRequestCode);
    // The result is not needed, but the exception must still be cleared before further JNI work on
    // this thread.
    TakeException(env, permission);
    env->DeleteLocalRef(names);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(stringClass);
    env->DeleteLocalRef(cls);
}

// A callback is made a few times a session (one per search, connect and read): the bridge keeps every
// one until it goes, so the plug-in may call any of them as late as it likes.
jobject JniAndroidBridge::ProxyObject(JNIEnv* env, const std::shared_ptr<JavaProxy>& proxy) {
    // Held through the Java call as well, so two threads passing the same proxy can't each create
    // a Java object for it.
    std::lock_guard lock(proxiesMutex_);
    if (auto it = proxyObjects_.find(proxy.get()); it != proxyObjects_.end()) return it->second;
    jclass handler = LoadClass(env, kHandlerClassName);
    if (!handler) return nullptr;
    jmethodID create = env->GetStaticMethodID(
        handler, "create", "(Ljava/lang/ClassLoader;Ljava/lang/String;J)Ljava/lang/Object;");
    // Java gets a number instead of a pointer, so NativeInvoke can ignore a handle it doesn't
    // know. The number is used up even when create fails, which keeps a handle from ever naming
    // two proxies.
    const std::int64_t handle = nextHandle_++;
    jstring name = env->NewStringUTF(proxy->InterfaceName().c_str());
    jobject made =
        create ? env->CallStaticObjectMethod(handler, create, classLoader_, name, static_cast<jlong>(handle))
               : nullptr;
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(handler);
    if (TakeException(env, proxy->InterfaceName()) || !made) return nullptr;
    jobject global = env->NewGlobalRef(made);
    env->DeleteLocalRef(made);
    // Holding the proxy here also keeps its address occupied. Otherwise a later proxy could be
    // allocated at the same address and be given this one's Java object by the lookup above.
    proxies_[handle] = proxy;
    proxyObjects_[proxy.get()] = global;
    return global;
}

// Runs on whichever Java thread makes the callback. A String becomes text and an Integer an int;
// another object, such as a Long, is wrapped as a JavaObject, and null becomes an empty JavaObject
// pointer.
void JniAndroidBridge::NativeInvoke(JNIEnv* env, jclass, jlong handle, jstring method, jobjectArray args) {
    JniAndroidBridge* bridge = live_;
    if (!bridge) return;
    std::shared_ptr<JavaProxy> proxy;
    {
        // Locked for the lookup only: the copied pointer keeps the proxy alive, and its Invoke may
        // pass new proxies to Java, which takes this same mutex in ProxyObject.
        std::lock_guard lock(bridge->proxiesMutex_);
        if (auto it = bridge->proxies_.find(static_cast<std::int64_t>(handle));
            it != bridge->proxies_.end()) {
            proxy = it->second;
        }
    }
    if (!proxy) return;
    jclass stringClass = env->FindClass("java/lang/String");
    jclass integerClass = env->FindClass("java/lang/Integer");
    jmethodID intValue = env->GetMethodID(integerClass, "intValue", "()I");
    std::vector<JavaArgument> converted;
    // Java reflection hands an InvocationHandler null, not an empty array, for a method without
    // parameters; both are read as no arguments.
    const jsize n = args ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < n; ++i) {
        jobject value = env->GetObjectArrayElement(args, i);
        if (value && env->IsInstanceOf(value, stringClass)) {
            converted.emplace_back(ToString(env, static_cast<jstring>(value)));
        } else if (value && env->IsInstanceOf(value, integerClass)) {
            converted.emplace_back(static_cast<int>(env->CallIntMethod(value, intValue)));
        } else if (value) {
            converted.emplace_back(
                std::shared_ptr<JavaObject>(std::make_shared<JniObject>(*bridge, env, value)));
        } else {
            converted.emplace_back(std::shared_ptr<JavaObject>());
        }
        // Freed in each round so that a long argument list doesn't pile up local references; a
        // wrapped object holds its own global one.
        env->DeleteLocalRef(value);
    }
    env->DeleteLocalRef(integerClass);
    env->DeleteLocalRef(stringClass);
    const std::string name = ToString(env, method);
    // A refusal is only logged; the native method returns void, so Java learns nothing of it.
    if (!proxy->Invoke(name, converted)) {
        Log::Error("java.lang.AbstractMethodError: " + proxy->InterfaceName() + "." + name);
    }
}

// Logs and clears the pending Java exception, if there is one, and tells whether there was. Most
// JNI calls are not allowed while one is pending, so it belongs after calls that may throw.
bool JniAndroidBridge::TakeException(JNIEnv* env, std::string_view where) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return false;
    // Must come before the lookups below, which are themselves JNI calls that need a clear state.
    env->ExceptionClear();
    jclass throwableClass = env->FindClass("java/lang/Throwable");
    jmethodID toString = env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
    const std::string text = ToString(env, static_cast<jstring>(env->CallObjectMethod(thrown, toString)));
    // toString may throw in its turn; that second exception is dropped so the caller goes on with
    // none pending.
    env->ExceptionClear();
    Log::Error(text + " (" + std::string(where) + ")");
    env->DeleteLocalRef(throwableClass);
    env->DeleteLocalRef(thrown);
    return true;
}

}  // namespace paso
