/*
 * Hashes and checks passwords with libsodium while a semaphore limits how many computations run at
 * once. hash and verify each hold a slot for their whole run, and verifyDummy goes through verify,
 * so it queues and costs like a real check.
 */
#include "services/PasswordHasher.h"

#include <sodium.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace paso::server {

namespace {

class SlotGuard {
public:
    // Blocks until a slot is free; the destructor gives it back on every return path, including
    // the failure in hash.
    explicit SlotGuard(std::counting_semaphore<1024>& s) : s_(s) { s_.acquire(); }
    ~SlotGuard() { s_.release(); }

private:
    std::counting_semaphore<1024>& s_;
};

}  // namespace

// The clamp keeps the count within the semaphore's maximum of 1024 and above 0, which would block
// callers for good.
PasswordHasher::PasswordHasher(int maxConcurrent) : slots_(std::clamp(maxConcurrent, 1, 1024)) {
    char buf[crypto_pwhash_STRBYTES];
    unsigned char random[32];
    randombytes_buf(random, sizeof random);
    if (crypto_pwhash_str(buf, reinterpret_cast<const char*>(random), sizeof random,
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0) {
        dummyHash_ = buf;
    }
}

std::optional<std::string> PasswordHasher::hash(const std::string& password) {
    SlotGuard slot(slots_);
    char buf[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(buf, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        spdlog::error("password hashing ran out of memory");
        return std::nullopt;
    }
    return std::string(buf);
}

bool PasswordHasher::verify(const std::string& storedHash, const std::string& password) {
    SlotGuard slot(slots_);
    // The salt and cost are read from the stored string itself.
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::verifyDummy(const std::string& password) {
    if (!dummyHash_.empty()) verify(dummyHash_, password);
}

}  // namespace paso::server
