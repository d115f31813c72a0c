/*
 * Sends HTTP requests through one libcurl handle and gathers each answer into an HttpReply. Every
 * request clears the handle's options, sets its own and blocks until the transfer ends, while the
 * two callbacks fill the reply. The handle keeps its connections between requests, so one client
 * can't be shared by threads running at the same time.
 */
#include "HttpClient.h"

#include <curl/curl.h>

#include <algorithm>

namespace paso::server::test {

namespace {

// libcurl may deliver a body in several pieces, hence the append. Returning any other count than
// it passed would abort the transfer.
std::size_t onBody(char* data, std::size_t size, std::size_t n, void* user) {
    static_cast<HttpReply*>(user)->body.append(data, size * n);
    return size * n;
}

// Called once per header line. The status line has no colon and is skipped; "Cache-Control:
// no-store" is stored as "cache-control" with "no-store". A repeated name keeps its last value.
std::size_t onHeader(char* data, std::size_t size, std::size_t n, void* user) {
    std::string line(data, size * n);
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        value.erase(value.find_last_not_of("\r\n ") + 1);
        static_cast<HttpReply*>(user)->headers[name] = value;
    }
    return size * n;
}

}  // namespace

HttpClient::HttpClient(std::string baseUrl, std::string sourceAddress)
    : base_(std::move(baseUrl)), source_(std::move(sourceAddress)), curl_(curl_easy_init()) {}

HttpClient::~HttpClient() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

HttpReply HttpClient::request(const std::string& method, const std::string& path, const std::string& body,
                              const std::vector<std::pair<std::string, std::string>>& headers) {
    CURL* c = static_cast<CURL*>(curl_);
    HttpReply reply;
    // Drops the options of the last request, including pointers to its finished reply and freed
    // header list, but keeps live connections for reuse.
    curl_easy_reset(c);
    const std::string url = base_ + path;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    // The "host!" prefix makes libcurl take the value as an address, not an interface name.
    if (!source_.empty()) curl_easy_setopt(c, CURLOPT_INTERFACE, ("host!" + source_).c_str());
    if (!body.empty() || method == "POST" || method == "PATCH") {
        // libcurl doesn't copy this data; the body outlives the transfer below.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    const bool ownType = std::any_of(headers.begin(), headers.end(), [](const auto& h) {
        std::string name = h.first;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return name == "content-type";
    });
    // An empty Expect stops libcurl from waiting for a 100 Continue before it sends a large body.
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    if (!ownType) list = curl_slist_append(list, "Content-Type: application/json");
    // A header with an empty value makes libcurl leave that header out, its own default included.
    for (const auto& [name, value] : headers) list = curl_slist_append(list, (name + ": " + value).c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &reply);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 30L);
    // A failed transfer leaves the status untouched, though part of the reply may be filled.
    if (curl_easy_perform(c) == CURLE_OK) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(list);
    return reply;
}

}  // namespace paso::server::test
