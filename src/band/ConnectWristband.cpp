/*
 * Takes the player from the location permission to a linked band. Start either waits for the
 * permission or goes straight to StartBlueToothEvent, which creates the plug-in connection,
 * publishes this component as the live instance and then connects to the stored band or scans.
 * Plug-in callbacks arrive through Invoke, find the live instance under the class lock and leave
 * their results in its fields. Update collects those results once a frame and turns them into band
 * buttons or the activity reader. Retry and SearchOtherBand re-enter this flow at the connect or
 * scan step.
 */
#include "band/ConnectWristband.h"

#include <utility>

#include "band/WristbandConnectButtonController.h"
#include "band/WristbandDataController.h"
#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/JavaObject.h"
#include "platform/ui/Button.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// Recursive because a callback already holds it through ConnectWristbandInstance when it calls
// SetDeviceName or SetDeviceAddress, which lock it again on the same thread.
std::recursive_mutex ConnectWristband::handOverMutex_;
ConnectWristband* ConnectWristband::instance_ = nullptr;

namespace {

// Null when the argument is missing or is not a string, so Invoke can check a call's shape before
// dereferencing.
const std::string* TextArgument(const std::vector<paso::JavaArgument>& args, std::size_t index) {
    return index < args.size() ? std::get_if<std::string>(&args[index]) : nullptr;
}

}  // namespace

ConnectWristband::SearchResponseCallback::SearchResponseCallback()
    : JavaProxy(kSearchResponseCallbackInterface) {}

void ConnectWristband::SearchResponseCallback::OnEvent(const std::string& status) {
    if (auto live = ConnectWristbandInstance()) live->currentStatus = status;
}

void ConnectWristband::SearchResponseCallback::GetWristbandsName(const std::string& name,
                                                                 const std::string& macAddress) {
    // The lock is held across both calls, so Update cannot see a band that has its name but not
    // yet its address.
    if (auto live = ConnectWristbandInstance()) {
        live->SetDeviceName(name);
        live->SetDeviceAddress(macAddress);
    }
}

// Maps the Java method name to its C++ handler. The result is true only when name, argument count
// and argument types all fit; false tells the bridge side that the call was not taken. A status
// that arrives with no live component is dropped but still counts as taken.
bool ConnectWristband::SearchResponseCallback::Invoke(std::string_view method,
                                                      const std::vector<paso::JavaArgument>& args) {
    if (method == "OnEvent" && args.size() == 1 && TextArgument(args, 0)) {
        OnEvent(*TextArgument(args, 0));
        return true;
    }
    if (method == "GetWristbandsName" && args.size() == 2 && TextArgument(args, 0) && TextArgument(args, 1)) {
        GetWristbandsName(*TextArgument(args, 0), *TextArgument(args, 1));
        return true;
    }
    return false;
}

ConnectWristband::ConnectResponseCallback::ConnectResponseCallback()
    : JavaProxy(kConnectResponseCallbackInterface) {}

void ConnectWristband::ConnectResponseCallback::OnEvent(const std::string& status) {
    if (auto live = ConnectWristbandInstance()) live->currentStatus = status;
}

void ConnectWristband::ConnectResponseCallback::OnConnect(const std::string& status) {
    if (auto live = ConnectWristbandInstance()) {
        live->currentStatus = status;
        // Only raises a flag here; Update makes the reader on the game's own thread.
        live->linkUp = true;
    }
}

bool ConnectWristband::ConnectResponseCallback::Invoke(std::string_view method,
                                                       const std::vector<paso::JavaArgument>& args) {
    if (args.size() != 1 || !TextArgument(args, 0)) return false;
    if (method == "OnEvent") {
        OnEvent(*TextArgument(args, 0));
        return true;
    }
    if (method == "OnConnect") {
        OnConnect(*TextArgument(args, 0));
        return true;
    }
    return false;
}

ConnectWristband::~ConnectWristband() {
    std::lock_guard lock(handOverMutex_);
    // The comparison keeps an older component from unregistering a newer one that has taken its
    // place. Taking the lock also waits for a callback that is still using this component.
    if (instance_ == this) instance_ = nullptr;
}

LockedInstance<ConnectWristband> ConnectWristband::ConnectWristbandInstance() {
    return LockedInstance<ConnectWristband>(handOverMutex_, instance_);
}

void ConnectWristband::OnDestroy() {
    std::lock_guard lock(handOverMutex_);
    if (instance_ == this) instance_ = nullptr;
}

std::string ConnectWristband::GetStatus() const {
    std::lock_guard lock(handOverMutex_);
    return currentStatus;
}

void ConnectWristband::Start() {
    playerDataController = engine().FindObjectOfType<PlayerDataController>();
    paso::AndroidBridge* bridge = engine().GetSystem<paso::AndroidBridge>();
    // Without a bridge the else branch runs, and StartBlueToothEvent logs the error and gives up.
    // The buttons controller is created either way, so it is ready before the first band can be
    // shown.
    if (bridge && !bridge->HasUserAuthorizedPermission(kLocationPermission)) {
        bridge->RequestUserPermission(kLocationPermission);
        permissionMarker = true;
    } else {
        StartBlueToothEvent();
    }
    CreateButtonsController();
}

void ConnectWristband::StartBlueToothEvent() {
    paso::AndroidBridge* bridge = engine().GetSystem<paso::AndroidBridge>();
    if (!bridge) {
        Log::Error("ConnectWristband: no Android bridge");
        return;
    }
    currentActivity = bridge->CurrentActivity();
    std::shared_ptr<paso::JavaObject> connection = bridge->NewObject(kBandConnectionClass);
    if (!connection) return;
    {
        std::lock_guard lock(handOverMutex_);
        bandConnection = std::move(connection);
        // Published before the callbacks are registered below; a callback that came earlier would
        // find no live component and its result would be lost.
        instance_ = this;
    }
    SetManagerInstance();
    // Has to come before StartScan, as bands found by the scan are reported through this callback.
    SetSearchCallback();
    StartScan();
}

void ConnectWristband::SetManagerInstance() {
    if (bandConnection) bandConnection->Call("SetManagerInstance", {currentActivity});
}

void ConnectWristband::SetSearchCallback() {
    if (bandConnection) {
        // The proxy holds no pointer to this component and looks up the live one at each call, so
        // the plug-in may keep it after the screen is gone.
        bandConnection->Call("SetSearchCallback",
                             {std::shared_ptr<paso::JavaProxy>(std::make_shared<SearchResponseCallback>())});
    }
}

// A stored address is connected to directly, bypassing ConnectDevice and its profile updates;
// without one, or without a profile, the plug-in scans for bands.
void ConnectWristband::StartScan() {
    if (!bandConnection) return;
    const std::string stored =
        playerDataController ? playerDataController->GetUserWristBandMac() : std::string();
    if (!stored.empty()) {
        bandConnection->Call(
            "ConnectDevice",
            {stored, std::shared_ptr<paso::JavaProxy>(std::make_shared<ConnectResponseCallback>())});
    } else {
        bandConnection->Call("ScanDevice", {});
    }
}

void ConnectWristband::SetDeviceName(const std::string& name) {
    std::lock_guard lock(handOverMutex_);
    // The address stays empty until SetDeviceAddress fills in the last entry, so the two calls
    // must come in this order for each band.
    wristbandsInfo.push_back({name, std::string()});
}

void ConnectWristband::SetDeviceAddress(const std::string& macAddress) {
    Log::Info(macAddress);
    std::lock_guard lock(handOverMutex_);
    // An address with no name before it has no entry to go to and is ignored.
    if (wristbandsInfo.empty()) return;
    wristbandsInfo.back().macAddress = macAddress;
    // Raised only now that the entry is complete, so Update never makes a button without an
    // address.
    bandFound = true;
}

// Stores the band in the profile if needed, then asks the plug-in for the link. With no stored
// band, the address is saved and the account status goes up by one. If a different band was picked
// by button, only the address changes. When the address equals the stored one, the profile is left
// alone and nothing is uploaded.
void ConnectWristband::ConnectDevice(const paso::Ref<paso::Button>& button, const std::string& address) {
    if (playerDataController && playerDataController->GetUserWristBandMac().empty()) {
        playerDataController->UpdateUserWristBandMac(address);
        playerDataController->UpdateUserAccountStatus(playerDataController->GetUserAccountStatus() + 1);
        playerDataController->SavePlayerData();
        // Owned by the profile's component, so the upload outlives this screen.
        playerDataController->StartRoutine(playerDataController->SendPlayerDataToServer());
    } else if (button && playerDataController && playerDataController->GetUserWristBandMac() != address) {
        // Another band chosen after the stored one was not found: it becomes the player's band; the
        // account's steps are not raised again.
        playerDataController->UpdateUserWristBandMac(address);
        playerDataController->SavePlayerData();
        playerDataController->StartRoutine(playerDataController->SendPlayerDataToServer());
    }
    {
        std::lock_guard lock(handOverMutex_);
        currentStatus = "Connecting";
    }
    if (button) {
        // Once a band is picked, the list takes no more entries: without this controller Update
        // makes no further buttons. SearchOtherBand creates it again.
        if (wristbandConnectButtonController) engine().Destroy(*wristbandConnectButtonController);
        wristbandConnectButtonController.Reset();
        button->SetInteractable(false);
    }
    if (bandConnection) {
        bandConnection->Call(
            "ConnectDevice",
            {address, std::shared_ptr<paso::JavaProxy>(std::make_shared<ConnectResponseCallback>())});
    }
}

// The status is reset before StartScan, so a status reported by the new attempt is not
// overwritten. If the profile holds no band, this leads to a scan instead.
void ConnectWristband::Retry() {
    DropDataController();
    {
        std::lock_guard lock(handOverMutex_);
        currentStatus = "Connecting";
    }
    StartScan();
}

// The stored address stays in the profile until another band is picked, so leaving the list
// without choosing loses nothing.
void ConnectWristband::SearchOtherBand() {
    DropDataController();
    for (const auto& button : wristbandsButton) {
        if (button) engine().Destroy(button->gameObject());
    }
    wristbandsButton.clear();
    {
        std::lock_guard lock(handOverMutex_);
        wristbandsInfo.clear();
        // Has to be reset together with the list, because Update uses it as an offset into
        // wristbandsInfo. Left at 3 with one new band in the list, it would point past the end.
        bandsShown_ = 0;
        bandFound = false;
        currentStatus = "1";
    }
    if (!wristbandConnectButtonController) CreateButtonsController();
    if (bandConnection) bandConnection->Call("ScanDevice", {});
}

void ConnectWristband::DropDataController() {
    if (WristbandDataController* existing = GetComponent<WristbandDataController>())
        engine().Destroy(*existing);
    wristbandDataController.Reset();
}

void ConnectWristband::AddButtonToList(paso::Ref<paso::Button> button) {
    wristbandsButton.push_back(std::move(button));
}

void ConnectWristband::DisableWristbandsButton() {
    for (const auto& button : wristbandsButton) {
        // A listed button may have been destroyed meanwhile, so each reference is tested first.
        if (button) button->SetInteractable(false);
    }
}

// Can be reached again when the link is reported a second time; the existing reader is then
// reused, so the object does not get two.
void ConnectWristband::CreateDataController() {
    if (WristbandDataController* existing = GetComponent<WristbandDataController>()) {
        wristbandDataController = existing;
        return;
    }
    wristbandDataController = &gameObject().AddComponent<WristbandDataController>();
}

void ConnectWristband::CreateButtonsController() {
    wristbandConnectButtonController = &gameObject().AddComponent<WristbandConnectButtonController>();
}

// The plug-in keeps the link for the rest of the session: nothing to undo.
void ConnectWristband::Disconnect() {}

void ConnectWristband::Update() {
    paso::AndroidBridge* bridge = engine().GetSystem<paso::AndroidBridge>();
    if (bridge && permissionMarker) {
        // While the permission is missing, the request is repeated each frame. Once it is granted,
        // the marker is cleared first, so the start-up runs a single time.
        if (!bridge->HasUserAuthorizedPermission(kLocationPermission)) {
            bridge->RequestUserPermission(kLocationPermission);
        } else {
            permissionMarker = false;
            StartBlueToothEvent();
        }
    }

    std::vector<wristbandInfo> found;
    std::size_t firstIndex = 0;
    bool linked = false;
    {
        std::lock_guard lock(handOverMutex_);
        // Copies only the bands without buttons. With 2 shown and 3 in the list, found gets the
        // entry at index 2, firstIndex is 2 and the button below is numbered 2 + 0 + 1 = 3.
        // Several bands reported between two frames are all picked up by one flag.
        if (bandFound) {
            bandFound = false;
            firstIndex = bandsShown_;
            found.assign(wristbandsInfo.begin() + static_cast<std::ptrdiff_t>(bandsShown_),
                         wristbandsInfo.end());
            bandsShown_ = wristbandsInfo.size();
        }
        // Reading and clearing in one step under the lock means a link reported later raises the
        // flag anew and is handled in the next frame.
        linked = std::exchange(linkUp, false);
    }
    // Buttons and the reader are made outside the lock: the plug-in's thread must never wait on them.
    for (std::size_t i = 0; i < found.size(); ++i) {
        // Bands skipped here already count as shown, so they get no button later unless a new
        // search reports them again.
        if (!wristbandConnectButtonController) break;
        wristbandConnectButtonController->CreateWristbandButton(found[i].name, found[i].macAddress,
                                                                static_cast<int>(firstIndex + i + 1));
    }
    if (linked) CreateDataController();
}

std::string ConnectWristband::Inspect() const {
    // The status and the band list can be changed by a plug-in callback while they are being
    // written out.
    std::lock_guard lock(handOverMutex_);
    paso::JsonWriter writer;
    writer.BeginObject();
    writer.Key("currentStatus");
    writer.String(currentStatus);
    writer.Key("wristbands");
    writer.Int(static_cast<std::int64_t>(wristbandsInfo.size()));
    writer.Key("permissionMarker");
    writer.Bool(permissionMarker);
    writer.EndObject();
    return writer.Take();
}

}  // namespace paso::game
