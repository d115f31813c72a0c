#pragma once

#include <optional>
#include <semaphore>
#include <string>

namespace paso::server {

// argon2id through libsodium at its interactive limits. Each hash takes tens of milliseconds and
// 64 MiB, so a semaphore caps how many run at once: a login burst queues here instead of exhausting
// memory or starving the other endpoints.
class PasswordHasher {
public:
    explicit PasswordHasher(int maxConcurrent);

    // Empty when libsodium could not allocate the memory.
    std::optional<std::string> hash(const std::string& password);
    bool verify(const std::string& storedHash, const std::string& password);
    // Spends the time of a real verification, so an unknown e-mail answers as slowly as a wrong password.
    void verifyDummy(const std::string& password);

private:
    std::counting_semaphore<1024> slots_;
    std::string dummyHash_;
};

}  // namespace paso::server
