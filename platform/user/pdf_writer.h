// A small PDF writer of our own: each page is one RGB picture filling the
// page, stored with the run-length filter every PDF reader knows (printed
// pages are mostly runs of white).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ts::user {

class PdfWriter {
public:
    // `rgb` holds height rows of width * 3 bytes (R, G, B), top row first;
    // the page measures width x height pixels at `dpi`.
    bool AddPage(int width, int height, int dpi, const std::vector<std::uint8_t>& rgb);
    int pages() const { return static_cast<int>(pages_.size()); }
    // The whole file.
    std::vector<std::uint8_t> Finish() const;

private:
    struct Page {
        int width, height, dpi;
        std::vector<std::uint8_t> packed;  // run-length coded
    };
    std::vector<Page> pages_;
};

// The run-length coding of the PDF filter: a length byte 0-127 copies the
// next 1-128 bytes, 129-255 repeats the next byte 257 - length times, 128
// ends the data.
std::vector<std::uint8_t> RunLengthEncode(const std::vector<std::uint8_t>& data);

} // namespace ts::user
