#pragma once

namespace paso {

class DesktopAndroidBridge;

// A desktop stand-in for an Android plug-in: it registers its Java classes and callback interfaces
// with the bridge, which owns it.
class DesktopPlugin {
public:
    virtual ~DesktopPlugin() = default;
    virtual void Register(DesktopAndroidBridge& bridge) = 0;
    // Once a frame on the main thread, before the components' updates.
    virtual void FrameStart() {}
};

}  // namespace paso
