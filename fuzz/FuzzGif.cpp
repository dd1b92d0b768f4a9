// Animated GIF decoding of downloaded bytes.

#include "FuzzTarget.h"
#include "kestrel/util/GifDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    (void)Quillon::Kestrel::Util::GifDecoder::Decode({data, size}, &error);
    return 0;
}
