#pragma once

#include <string>

// The backend's base address for the band tests: the game takes it from the build, the tests from
// the loopback server they start. EnvManager is compiled for these tests with PASO_API_BASE naming
// this function.
const char* BandTestApiBase();
void SetBandTestApiBase(std::string base);
