/*
 * Keeps one process-wide address string; replacing it can invalidate pointers the getter returned
 * earlier.
 */
#include "BandTestApiBase.h"

namespace {

std::string& Base() {
    static std::string base = "http://127.0.0.1:1/";
    return base;
}

}  // namespace

const char* BandTestApiBase() { return Base().c_str(); }

void SetBandTestApiBase(std::string base) { Base() = std::move(base); }
