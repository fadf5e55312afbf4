// The PDF writer's run-length coding, decoded again by the filter's rules,
// and the file's cross-reference table pointing at its objects.
#include <gtest/gtest.h>

#include <string>

#include "platform/user/pdf_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Undoes the coding one length byte at a time: below 128 it copies the next n + 1 bytes as they
// are, above 128 it repeats the next byte 257 - n times. So 2 7 8 9 gives 7 8 9, and 254 9 gives 9
// 9 9.
Bytes Decode(const Bytes& in, bool& ended)
{
    Bytes out;
    ended = false;
    for (std::size_t i = 0; i < in.size();) {
        std::uint8_t n = in[i++];
        if (n == 128) {
            // i has already moved past the end mark, so this is true only when nothing follows it.
            // Input that runs out without a mark leaves ended false.
            ended = i == in.size();
            break;
        }
        if (n < 128) {
            out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(i), in.begin() + static_cast<std::ptrdiff_t>(i + n + 1));
            i += n + 1u;
        } else {
            out.insert(out.end(), 257u - n, in[i++]);
        }
    }
    return out;
}

Bytes Repeated(std::size_t n, std::uint8_t v) { return Bytes(n, v); }
Bytes Counting(std::size_t n)
{
    Bytes b;
    // Neighbours differ by 7 modulo 256, so no two equal bytes ever stand side by side and there
    // is no run to shorten.
    for (std::size_t i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(i * 7 + 1));
    return b;
}
Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(PdfWriter, RunLengthCodingRoundTrips)
{
    // One length byte covers at most 128 bytes, so the lengths sit on both sides of that limit:
    // 128 fits in one piece, 129 needs a second.
    const Bytes cases[] = {
        {},
        {5},
        {5, 5},
        Repeated(128, 9),
        Repeated(129, 9),
        Repeated(300, 0xFF),
        Counting(127),
        Counting(128),
        Counting(129),
        Counting(400),
        Join(Counting(3), Join(Repeated(2, 4), Counting(5))),
        Join(Repeated(130, 1), Join({2}, Repeated(127, 3))),
    };
    for (const Bytes& c : cases) {
        bool ended = false;
        Bytes coded = ts::user::RunLengthEncode(c);
        EXPECT_EQ(Decode(coded, ended), c) << c.size();
        EXPECT_TRUE(ended) << c.size();
    }
    // Long runs of white cost two bytes per 128.
    EXPECT_EQ(ts::user::RunLengthEncode(Repeated(1280, 0xFF)).size(), 21u);
}

TEST(PdfWriter, CrossReferencesPointAtTheirObjects)
{
    ts::user::PdfWriter w;
    // 2 x 2 pixels of three bytes need 12. The page count of 2 below also shows that the refused
    // page left nothing behind.
    EXPECT_FALSE(w.AddPage(2, 2, 72, Bytes(11)));  // the wrong amount of pixels
    ASSERT_TRUE(w.AddPage(2, 2, 72, Bytes(12, 0x80)));
    ASSERT_TRUE(w.AddPage(3, 1, 300, Bytes(9, 0x10)));
    Bytes file = w.Finish();
    std::string s(file.begin(), file.end());
    // Adding 1 steps over the newline to the x of xref. If nothing is found, npos wraps round to
    // 0, which the next check catches.
    std::size_t xref = s.rfind("\nxref\n") + 1;
    ASSERT_GT(xref, 0u);
    EXPECT_NE(s.find("startxref\n" + std::to_string(xref) + "\n"), std::string::npos);
    EXPECT_NE(s.find("/Count 2"), std::string::npos);
    EXPECT_NE(s.find("/MediaBox [0 0 0.72 0.24]"), std::string::npos);  // 3 x 1 pixels at 300 dpi
    // Entries 1..8: each offset starts "<n> 0 obj".
    std::size_t at = s.find("0000000000 65535 f \n", xref);
    ASSERT_NE(at, std::string::npos);
    // Each entry is 20 bytes long, so this skips the free entry 0 and lands on object 1.
    at += 20;
    for (int n = 1; n <= 8; ++n, at += 20) {
        std::size_t offset = std::stoul(s.substr(at, 10));
        // The 6 is the length of " 0 obj", which follows the object's number.
        EXPECT_EQ(s.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << n;
    }
}

} // namespace
