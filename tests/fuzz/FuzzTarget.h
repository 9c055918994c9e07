#pragma once
// Every fuzz target defines the libFuzzer entry point below. With clang (scripts/fuzz) libFuzzer
// drives it; otherwise FuzzRegressionMain.cpp runs it over the target's corpus folder (the seeds
// and every saved reproducer) as a test.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
