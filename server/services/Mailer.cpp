/*
 * Stores each mail and, when an SMTP URL is set, sends it from one background thread. queue writes
 * the mail to storage, raises pending_ and wakes run, which fetches a batch, passes each mail to
 * send and marks the ones that went out. A failed mail stays unmarked for a later round. The mutex
 * guards only the two flags; the mails themselves pass between threads through the storage.
 */
#include "services/Mailer.h"

#include <curl/curl.h>
#include <sodium.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "services/ServerClock.h"
#include "storage/Storage.h"

namespace paso::server {

namespace {

struct Payload {
    std::string text;
    std::size_t sent = 0;
};

// libcurl calls this repeatedly until it returns 0, which ends the message. With room for 65536
// bytes, a text of 70000 goes out as 65536, then 4464, then 0.
std::size_t readPayload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* p = static_cast<Payload*>(user);
    const std::size_t n = std::min(size * count, p->text.size() - p->sent);
    std::copy_n(p->text.data() + p->sent, n, buffer);
    p->sent += n;
    return n;
}

// A line break in an address would let it add mail headers of its own.
bool plainAddress(const std::string& a) {
    return !a.empty() && a.find_first_of("\r\n<>") == std::string::npos;
}

bool loopbackUrl(const std::string& url) {
    const auto start = url.find("://");
    if (start == std::string::npos) return false;
    const std::string rest = url.substr(start + 3);
    // The bracketed IPv6 form is matched first, because its colons would cut the host short below.
    if (rest.rfind("[::1]", 0) == 0) return true;
    const std::string host = rest.substr(0, rest.find_first_of(":/"));
    return host == "localhost" || host.rfind("127.", 0) == 0;
}

// A header may carry only ASCII: other text travels as an RFC 2047 encoded word.
std::string encodedWord(const std::string& text) {
    // The length macro counts the terminating zero, so the buffer can be read as a C string
    // afterwards.
    std::vector<char> b64(sodium_base64_ENCODED_LEN(text.size(), sodium_base64_VARIANT_ORIGINAL));
    sodium_bin2base64(b64.data(), b64.size(), reinterpret_cast<const unsigned char*>(text.data()),
                      text.size(), sodium_base64_VARIANT_ORIGINAL);
    return "=?UTF-8?B?" + std::string(b64.data()) + "?=";
}

}  // namespace

Mailer::Mailer(Storage& storage, const ServerClock& clock, SmtpSettings smtp)
    : storage_(storage), clock_(clock), smtp_(std::move(smtp)) {
    // The thread starts in the constructor body, once the mutex, flags and condition variable it
    // uses exist. Without a URL there is no thread, hence the joinable test in the destructor.
    if (!smtp_.url.empty()) sender_ = std::thread([this] { run(); });
}

Mailer::~Mailer() {
    {
        // Setting the flag under the mutex keeps run from missing it between testing the condition
        // and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // run looks at stopping_ only between batches, so this waits for the batch in hand.
    if (sender_.joinable()) sender_.join();
}

// True means the mail is stored, not that it was sent.
bool Mailer::queue(const std::string& recipient, const std::string& subject, const std::string& body) {
    const auto id = storage_.queueMail(recipient, subject, body, clock_.now());
    if (!id) return false;
    spdlog::info("mail queued in the outbox (id {})", *id);
    {
        std::lock_guard lock(mutex_);
        pending_ = true;
    }
    wake_.notify_all();
    return true;
}

void Mailer::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The wait also ends after 60 seconds with nothing new, which is what retries failed
        // mails. Since pending_ starts out true, the first round runs at once and picks up mail
        // left from an earlier run.
        wake_.wait_for(lock, std::chrono::seconds(60), [&] { return stopping_ || pending_; });
        if (stopping_) break;
        // Cleared before the storage is read, so a mail queued during the batch raises it again
        // and gets a round of its own.
        pending_ = false;
        // Sending can be slow, so the lock is released to keep queue from waiting on the mail
        // server.
        lock.unlock();
        if (const auto mails = storage_.pendingMail(20)) {
            for (const auto& m : *mails) {
                if (send(m.recipient, m.subject, m.body)) {
                    storage_.markMailSent(m.id, clock_.now());
                    spdlog::info("mail {} sent", m.id);
                }
            }
        }
        lock.lock();
    }
}

bool Mailer::send(const std::string& recipient, const std::string& subject, const std::string& body) const {
    if (!plainAddress(recipient) || !plainAddress(smtp_.from)) {
        spdlog::warn("mail not sent: an address holds characters a mail header cannot carry");
        return false;
    }
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    Payload payload{"To: <" + recipient + ">\r\nFrom: <" + smtp_.from +
                    ">\r\nSubject: " + encodedWord(subject) +
                    "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body + "\r\n"};
    // libcurl keeps a pointer to this list, so it may be freed only after the transfer. String
    // options are copied, which is why temporaries are fine for them.
    curl_slist* rcpt = curl_slist_append(nullptr, ("<" + recipient + ">").c_str());
    curl_easy_setopt(curl, CURLOPT_URL, smtp_.url.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + smtp_.from + ">").c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    // A reset link must not cross the network in the clear: STARTTLS is required on smtp:// too, except
    // to a relay on this machine (a local mail server), where nothing leaves the host unencrypted here.
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     static_cast<long>(loopbackUrl(smtp_.url) ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    if (!smtp_.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, smtp_.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, smtp_.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readPayload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &payload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // Bounds the whole transfer to 30 seconds, so a stuck server cannot hold the sender thread,
    // and with it the destructor, forever.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    const CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) {
        spdlog::warn("mail not sent: {}", curl_easy_strerror(rc));
        return false;
    }
    return true;
}

}  // namespace paso::server
