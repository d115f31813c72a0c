#pragma once

#include <string>

namespace paso::server::test {

// A bare TCP connection to the loopback server, for clients no HTTP library would imitate.
class RawConnection {
public:
    // From 127.0.0.1, or from another loopback address (127.0.0.2...) to look like another client.
    explicit RawConnection(unsigned short port, const char* sourceAddress = nullptr);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool send(const std::string& bytes);
    // What arrives within timeoutMs, up to the peer closing; closed tells whether it did.
    std::string receive(int timeoutMs, bool& closed);

private:
    int fd_ = -1;
};

}  // namespace paso::server::test
