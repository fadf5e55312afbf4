// Feeds arbitrary bytes to the GIF decoder as a file: info, then decode into
// a host that checks every block against the reported size and reads every
// byte it is handed.
#include "fuzz/decode_host.h"
#include "platform/kernel/file.h"
#include "viewer/decoders/gifdec/gif_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzhost::DecodeAsFile(IMAGEDECODE, fuzzhost::InputPath("gifdec_fuzz", ".GIF"), data, size);
}
