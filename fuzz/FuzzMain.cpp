// libFuzzer entry; KELVORA_FUZZ_TARGET names the harness function.
#include "Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelvora::fuzz::KELVORA_FUZZ_TARGET(data, size);
    return 0;
}
