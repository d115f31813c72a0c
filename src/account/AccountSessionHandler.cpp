/*
 * Moves the session values between reply headers, a JSON file and a map, with headerData as a
 * short-lived buffer. Loading fills the buffer, and GetToken or SaveHeaderData empties it again.
 * InitElements has to come first, since it sets the path used for each read and write.
 */
#include "account/AccountSessionHandler.h"

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace paso::game {

void AccountSessionHandler::Awake() { InitElements(); }

void AccountSessionHandler::InitElements() {
    if (isInit) return;
    isInit = true;
    headerDataPath = (Files::DataFolder() / kFileName).string();
    VerifyHeaderDataExistence();
}

// An existing file is left alone even if its JSON is invalid; only a missing one is replaced with
// empty values.
void AccountSessionHandler::VerifyHeaderDataExistence() {
    if (!Files::Exists(headerDataPath)) CreateHeaderData();
}

void AccountSessionHandler::CreateHeaderData() {
    headerData = HeaderData{};
    SaveHeaderData();
}

void AccountSessionHandler::LoadPlayerData() {
    // Assigned before the read so that headerData holds a value even when the file is missing:
    // GetToken dereferences it without a check.
    headerData = HeaderData{};
    std::optional<std::string> text = Files::ReadAll(headerDataPath);
    if (!text) return;
    // The parser's message may quote the file, which holds the tokens: only the name is logged.
    if (!paso::Json::Read(*text, *headerData).ok) Log::Error(std::string(kFileName) + " is not valid JSON");
}

bool AccountSessionHandler::SaveHeaderData() {
    bool saved = true;
    if (headerData)
        saved = Files::WriteAtomic(headerDataPath, paso::Json::Write(*headerData), paso::FileMode::OwnerOnly);
    // Dropped after a failed write too, so a caller cannot retry by calling this again: with no
    // headerData it writes nothing and returns true.
    headerData.reset();
    return saved;
}

std::map<std::string, std::string> AccountSessionHandler::GetToken() {
    LoadPlayerData();
    std::map<std::string, std::string> tokens{
        {"auth", headerData->a},
        {"rauth", headerData->r},
        {"encrypted", headerData->e},
    };
    headerData.reset();
    return tokens;
}

std::string AccountSessionHandler::AuthToken() { return GetToken()["auth"]; }

bool AccountSessionHandler::SetNewData(const paso::HttpHeaders& headers) {
    auto auth = headers.find("auth");
    auto rauth = headers.find("rauth");
    auto encrypted = headers.find("encrypted");
    // Checked before headerData is touched, so an incomplete reply leaves the earlier file as it
    // was.
    if (auth == headers.end() || rauth == headers.end() || encrypted == headers.end()) {
        Log::Error("the reply lacks one of the session headers auth, rauth, encrypted; nothing stored");
        return false;
    }
    // Filled by position in the order a, r, e; reordering the fields of HeaderData would mix up
    // the tokens.
    headerData = HeaderData{auth->second, rauth->second, encrypted->second};
    // The values live only in the file: values that could not be written are not stored.
    return SaveHeaderData();
}

}  // namespace paso::game
