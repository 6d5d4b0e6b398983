/*
 * Hands each libFuzzer input unchanged to fuzzNrbfOne.
 */
#include "nrbf_fuzz_entry.h"

// libFuzzer links against this exact unmangled name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzNrbfOne(data, size);
}
