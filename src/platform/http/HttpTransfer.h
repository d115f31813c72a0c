#pragma once

#include <curl/curl.h>

#include <string>

#include "platform/http/HttpReply.h"

namespace paso {

class HttpClient;

// One request in flight, shared by the client and the awaiting routine. Only the client's sources
// include this header, so curl stays out of the public ones.
struct HttpTransfer {
    HttpClient* client = nullptr;  // cleared when the request leaves the client
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string body;  // kept alive for curl while the request runs
    std::size_t maxReplyBytes = 0;
    bool tooLarge = false;  // the reply passed maxReplyBytes and the transfer was stopped
    HttpReply reply;
    bool done = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace paso
