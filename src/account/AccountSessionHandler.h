#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/JsonRecord.h"
#include "platform/http/HttpHeaders.h"
#include "profile/SessionToken.h"

namespace paso::game {

// Keeps the three session values the backend returns on login and refresh in "HeaderData.json" in
// the private data folder (readable by the user only) and hands them out. Between operations the
// values exist only in the file, so every request uses the ones stored last. The values are never
// logged.
class AccountSessionHandler : public SessionToken {
public:
    struct HeaderData {
        std::string a;  // login token, reply header "auth"
        std::string r;  // refresh token, reply header "rauth"
        std::string e;  // companion value, reply header "encrypted"
        PASO_JSON_FIELDS(a, r, e)
    };

    static constexpr const char* kFileName = "HeaderData.json";

    void InitElements();
    void VerifyHeaderDataExistence();
    void CreateHeaderData();
    // Reads the file into `headerData`; a missing or unreadable file gives empty values.
    void LoadPlayerData();
    // False (logged by Files) when the file could not be written.
    bool SaveHeaderData();
    // "auth", "encrypted" and "rauth" from the file, read again at every call.
    std::map<std::string, std::string> GetToken();
    // The "auth" value of GetToken.
    std::string AuthToken() override;
    // Stores the values of a login or refresh reply. False, with nothing stored, when one of the
    // headers "auth", "rauth" or "encrypted" is missing or the file could not be written.
    bool SetNewData(const paso::HttpHeaders& headers);

    // Present only during one of the operations above.
    std::optional<HeaderData> headerData;
    std::string headerDataPath;
    bool isInit = false;

protected:
    void Awake() override;
};

}  // namespace paso::game
