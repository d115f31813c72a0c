#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "band/LockedInstance.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Template.h"
#include "platform/android/JavaProxy.h"

namespace paso {
class Button;
class JavaObject;
}  // namespace paso

namespace paso::game {

class PlayerDataController;
class WristbandConnectButtonController;
class WristbandDataController;

// Finds the player's band through the band plug-in, shows one button per band found, links to the
// chosen band (on the first link also storing its address in the profile) and, once the link is up,
// adds the activity reader. The connection screen enables it; its start-up runs when first enabled.
//
// The plug-in's callbacks may run on a thread of the plug-in: they reach the live component through
// ConnectWristbandInstance, which holds the class's lock, and only record the bands found, the status
// text and two flags. Buttons and the reader are made in the frame step.
class ConnectWristband : public paso::Component {
public:
    struct wristbandInfo {
        std::string name;
        std::string macAddress;
    };

    class SearchResponseCallback : public paso::JavaProxy {
    public:
        SearchResponseCallback();
        void OnEvent(const std::string& status);
        void GetWristbandsName(const std::string& name, const std::string& macAddress);
        bool Invoke(std::string_view method, const std::vector<paso::JavaArgument>& args) override;
    };

    class ConnectResponseCallback : public paso::JavaProxy {
    public:
        ConnectResponseCallback();
        void OnEvent(const std::string& status);
        void OnConnect(const std::string& status);
        bool Invoke(std::string_view method, const std::vector<paso::JavaArgument>& args) override;
    };

    static constexpr const char* kBandConnectionClass = "com.zalmor.pv.fitlinkbridge.BandConnection";
    static constexpr const char* kSearchResponseCallbackInterface =
        "com.zalmor.pv.fitlinkbridge.SearchResponseCallback";
    static constexpr const char* kConnectResponseCallbackInterface =
        "com.zalmor.pv.fitlinkbridge.ConnectResponseCallback";
    static constexpr const char* kLocationPermission = "android.permission.ACCESS_COARSE_LOCATION";

    ~ConnectWristband() override;

    // The live component, with the hand-over lock held while the result lives.
    static LockedInstance<ConnectWristband> ConnectWristbandInstance();

    std::string GetStatus() const;
    void StartBlueToothEvent();
    void SetManagerInstance();
    void SetSearchCallback();
    void StartScan();
    void SetDeviceName(const std::string& name);
    void SetDeviceAddress(const std::string& macAddress);
    // A null button: the address came from the profile.
    void ConnectDevice(const paso::Ref<paso::Button>& button, const std::string& address);
    void AddButtonToList(paso::Ref<paso::Button> button);
    void DisableWristbandsButton();
    void CreateDataController();
    // After a link that never came up or a pass that never ended: the reader goes and the stored band
    // is asked for again.
    void Retry();
    // The band list again, for a player whose stored band is not found; the band chosen there
    // replaces the stored one.
    void SearchOtherBand();
    void CreateButtonsController();
    void Disconnect();

    std::string Inspect() const override;

    // Scene settings: the band button and the list content it goes into.
    paso::Template wristbandButton;
    paso::Ref<paso::GameObject> content;

    std::vector<wristbandInfo> wristbandsInfo;
    std::vector<paso::Ref<paso::Button>> wristbandsButton;
    std::string currentStatus = "1";
    bool bandFound = false;
    bool linkUp = false;
    std::shared_ptr<paso::JavaObject> currentActivity;
    std::shared_ptr<paso::JavaObject> bandConnection;
    // Set while the start-up waits for the location permission.
    bool permissionMarker = false;
    paso::Ref<PlayerDataController> playerDataController;
    paso::Ref<WristbandConnectButtonController> wristbandConnectButtonController;
    paso::Ref<WristbandDataController> wristbandDataController;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void DropDataController();

    // Bands before this position in wristbandsInfo already have their buttons.
    std::size_t bandsShown_ = 0;

    static std::recursive_mutex handOverMutex_;
    static ConnectWristband* instance_;
};

}  // namespace paso::game
