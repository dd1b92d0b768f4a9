// Still picture decoding (PNG and JPEG) of downloaded bytes.

#include "FuzzTarget.h"
#include "kestrel/util/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    (void)Quillon::Kestrel::Util::PictureDecoder::Decode({data, size}, &error);
    return 0;
}
