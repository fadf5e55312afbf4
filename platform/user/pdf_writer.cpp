/*
 * Builds a PDF in memory from RGB pictures. AddPage checks a picture's size and packs it at once
 * with RunLengthEncode, so only packed bytes wait in pages_. Finish then writes the objects one
 * after another, noting where each begins, and ends with the table of those offsets. Finish leaves
 * the pages as they are, so more can be added and it can be called again.
 */
#include "platform/user/pdf_writer.h"

#include <cstdio>

namespace ts::user {

std::vector<std::uint8_t> RunLengthEncode(const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> out;
    out.reserve(data.size() / 8 + 16);
    std::size_t i = 0, n = data.size();
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < 128 && data[i + run] == data[i]) ++run;
        if (run >= 2) {
            // A run of 2 gives 255 and one of 128 gives 129; the cap on the run keeps this byte
            // clear of 128, the end mark.
            out.push_back(static_cast<std::uint8_t>(257 - run));
            out.push_back(data[i]);
            i += run;
            continue;
        }
        // Literal bytes up to the next run of two or more (at least one: the
        // byte here starts no run).
        std::size_t start = i, len = 0;
        while (i < n && len < 128) {
            // Stop before a pair so that the outer loop codes it as a run: A B B gives 0 A, then
            // 255 B.
            if (i + 1 < n && data[i + 1] == data[i]) break;
            ++i;
            ++len;
        }
        out.push_back(static_cast<std::uint8_t>(len - 1));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(start),
                   data.begin() + static_cast<std::ptrdiff_t>(start + len));
    }
    out.push_back(128);
    return out;
}

bool PdfWriter::AddPage(int width, int height, int dpi, const std::vector<std::uint8_t>& rgb)
{
    if (width <= 0 || height <= 0 || dpi <= 0) return false;
    // Widen before multiplying, as the product of two ints could overflow.
    if (rgb.size() != static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3u) return false;
    pages_.push_back({width, height, dpi, RunLengthEncode(rgb)});
    return true;
}

namespace {

void Append(std::vector<std::uint8_t>& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

// Pixels to points, 72 to the inch: 2550 pixels at 300 dpi print as 612.0000 and come back as 612.
// The decimal point stops the stripping, so 240.0000 gives 240 and not 24.
std::string Points(int pixels, int dpi)
{
    char t[32];
    std::snprintf(t, sizeof t, "%.4f", pixels * 72.0 / dpi);
    std::string s = t;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

} // namespace

// Objects: 1 catalogue, 2 page tree, then per page: page, contents, image.
std::vector<std::uint8_t> PdfWriter::Finish() const
{
    std::vector<std::uint8_t> out;
    std::vector<std::size_t> offsets;
    // Objects must begin in number order without gaps, since the table at the end pairs offsets
    // with numbers by position alone.
    auto begin = [&](int number) {
        offsets.push_back(out.size());
        Append(out, std::to_string(number) + " 0 obj\n");
    };
    Append(out, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    begin(1);
    Append(out, "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    begin(2);
    std::string kids;
    for (std::size_t i = 0; i < pages_.size(); ++i) kids += std::to_string(3 + 3 * i) + " 0 R ";
    Append(out, "<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages_.size()) + " >>\nendobj\n");
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const Page& p = pages_[i];
        // Page 0 gets objects 3, 4 and 5, page 1 gets 6, 7 and 8; the /Kids list above uses the
        // same formula.
        int page = static_cast<int>(3 + 3 * i), contents = page + 1, image = page + 2;
        std::string w = Points(p.width, p.dpi), h = Points(p.height, p.dpi);
        begin(page);
        Append(out, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Resources << /XObject << /Im" +
                        std::to_string(i) + " " + std::to_string(image) + " 0 R >> >> /Contents " +
                        std::to_string(contents) + " 0 R >>\nendobj\n");
        // PDF draws an image into a unit square, so the matrix stretches it to the page size in
        // points.
        std::string draw = "q " + w + " 0 0 " + h + " 0 0 cm /Im" + std::to_string(i) + " Do Q\n";
        begin(contents);
        Append(out, "<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw + "endstream\nendobj\n");
        begin(image);
        Append(out, "<< /Type /XObject /Subtype /Image /Width " + std::to_string(p.width) + " /Height " +
                        std::to_string(p.height) +
                        " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /RunLengthDecode /Length " +
                        std::to_string(p.packed.size()) + " >>\nstream\n");
        out.insert(out.end(), p.packed.begin(), p.packed.end());
        Append(out, "\nendstream\nendobj\n");
    }
    std::size_t xref = out.size();
    Append(out, "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n");
    for (std::size_t o : offsets) {
        char line[24];
        // An entry must be exactly 20 bytes, the space before the line break included.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        Append(out, line);
    }
    Append(out, "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
                    std::to_string(xref) + "\n%%EOF\n");
    return out;
}

} // namespace ts::user
