// Feeds arbitrary bytes to tesconv's PPM and PGM reader as a file: info, then
// decode into a host that checks every block against the reported size and
// reads every byte it is handed, then the decode that fills rows in place,
// into a target that checks every row asked for and reads what was written
// there. An empty corpus folder gets a few small files of every kind the
// reader takes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/decode_host.h"
#include "tools/tesconv/pnm_decode.h"

namespace {

void WriteSeeds(const std::filesystem::path& corpus)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(corpus, ec) || !std::filesystem::is_empty(corpus, ec)) return;
    const std::string seeds[] = {
        std::string("P6\n3 2\n255\n") + std::string(18, '\x41'),
        std::string("P5\n# grey\n4 2\n255\n") + std::string(8, '\x7F'),
        std::string("P6 2 1 65535\n") + std::string(12, '\x80'),
        "P3 2 2 15\n0 1 2 3 4 5 6 7 8 9 10 11\n",
        "P2\n3 1\n255\n0 128 255\n",
    };
    int n = 0;
    for (const std::string& s : seeds) {
        const auto path = corpus / ("seed" + std::to_string(n++) + ".ppm");
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(s.data(), 1, s.size(), f);
            std::fclose(f);
        }
    }
}

// Room for five rows at a time, the same five every call: rows must come
// from the top down, each once, inside the reported size.
class CheckingRows final : public RowTarget {
public:
    explicit CheckingRows(const DECODESIZE& size)
        : width_(size.width), height_(size.height), rows_(5 * 3 * std::size_t(size.width))
    {}
    ~CheckingRows() { Read(); }
    std::int32_t reserve(std::int32_t y, std::int32_t n, BYTE*& rows) override
    {
        if (y != next_ || n <= 0 || y + n > height_) std::abort();
        Read();
        given_ = std::min(n, 5);
        next_ = y + given_;
        rows = rows_.data();
        return given_;
    }

private:
    void Read()
    {
        for (std::size_t i = 0; i < 3 * std::size_t(width_) * given_; ++i) fuzzhost::gSum += rows_[i];
    }
    std::int32_t width_, height_, next_ = 0, given_ = 0;
    std::vector<BYTE> rows_;
};

} // namespace

// The first folder on the command line is the corpus libFuzzer writes to.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i)
        if ((*argv)[i][0] != '-') {
            WriteSeeds((*argv)[i]);
            break;
        }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = fuzzhost::InputPath("pnm_decode_fuzz", ".PPM");
    fuzzhost::DecodeAsFile(PnmDecode, path, data, size);
    if (fuzzhost::gSize.width > 0 && fuzzhost::gSize.height > 0) {
        CheckingRows rows(fuzzhost::gSize);
        PnmDecodeInto(path.c_str(), rows);
    }
    return 0;
}
