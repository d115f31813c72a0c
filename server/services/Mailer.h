#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace paso::server {

class Storage;
class ServerClock;

struct SmtpSettings {
    std::string url;  // empty: mails stay in the outbox for the operator
    std::string from;
    std::string user;
    std::string password;
};

// Outgoing mail goes to the outbox table first, so nothing is lost when the mail server is down; with
// SMTP settings a background thread sends the outbox through libcurl and clears what it sent.
class Mailer {
public:
    Mailer(Storage& storage, const ServerClock& clock, SmtpSettings smtp);
    ~Mailer();
    Mailer(const Mailer&) = delete;
    Mailer& operator=(const Mailer&) = delete;

    bool queue(const std::string& recipient, const std::string& subject, const std::string& body);

private:
    void run();
    bool send(const std::string& recipient, const std::string& subject, const std::string& body) const;

    Storage& storage_;
    const ServerClock& clock_;
    SmtpSettings smtp_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool pending_ = true;
    std::thread sender_;
};

}  // namespace paso::server
