#pragma once

#include <memory>
#include <string_view>

#include "platform/EngineSystem.h"

namespace paso {

class JavaObject;

// The game's way into the Android side: Java objects by class name, the current activity and the
// run-time permissions. On a phone it sits on JNI; on desktop it is served by registered stand-ins.
// Components find it with engine().GetSystem<AndroidBridge>().
class AndroidBridge : public EngineSystem {
public:
    // Creates an object with the class's no-argument constructor; null (logged) when the class is
    // unknown or the constructor throws.
    virtual std::shared_ptr<JavaObject> NewObject(std::string_view className) = 0;
    // The activity the game runs in.
    virtual std::shared_ptr<JavaObject> CurrentActivity() = 0;

    virtual bool HasUserAuthorizedPermission(std::string_view permission) = 0;
    // Asks the player; the answer shows in HasUserAuthorizedPermission once given.
    virtual void RequestUserPermission(std::string_view permission) = 0;
};

}  // namespace paso
