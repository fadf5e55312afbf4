// The shared result messages: each code's Japanese half, turned back from
// code page 932, and its English half, as the viewer shows them.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>

#include "viewer/decoders/decode_contract.h"

namespace {

// Checks DecodeResultMessage for codes that have a text and codes that give null. A message is
// split at its 0x01 byte; the first half is converted from code page 932 and compared as UTF-8,
// the second half is compared as it stands. A failed conversion comes back as a bracketed text, so
// it appears as a readable mismatch in the comparison.
std::string Cp932ToUtf8(const std::string& in)
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "<no CP932 converter>";
    // A UTF-8 character takes at most four bytes, so four per input byte leaves iconv enough room;
    // dstLeft then tells how much of the tail to cut off.
    std::string out(in.size() * 4, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return "<invalid CP932>";
    out.resize(out.size() - dstLeft);
    return out;
}

struct MessageCase {
    std::int16_t code;
    const char* japanese;  // UTF-8
    const char* english;
};

// Several codes share one text, so a shown message does not identify its code; SCOPED_TRACE names
// the code when a case fails.
const MessageCase kMessages[] = {
    {DEC_BAD_MODE, "ファイルが正しく読めません", "Error reading file."},
    {DEC_NO_MEMORY, "メモリが足りません", "No sufficient memory."},
    {DEC_BAD_TAG, "ファイルが正しく読めません", "Error reading file."},
    {DEC_EARLY_END, "ファイルが正しく読めません", "Error reading file."},
    {DEC_BAD_MARKER, "マーカが間違っています", "Invalid marker."},
    {DEC_UNSUPPORTED, "サポートしていない形式です", "Unsupported file format"},
    {DEC_TOO_MANY_TABLES, "ファイルが正しく読めません", "Error reading file."},
    {DEC_DISK_FULL, "ディスクの空き領域が足りません", "No disk space."},
    {DEC_LINE_TOO_LONG, "ファイルが正しく読めません", "Error reading file."},
    {DEC_OPEN_FAILED, "ファイルがオープンできません", "Error Opening file."},
    {DEC_NO_PROC_INSTANCE, "ＧＤＩの領域が足りません", "No GDI area."},
    {DEC_BUSY, "ファイルが正しく読めません", "Error reading file."},
};

TEST(DecodeResultMessage, EachCodeHasItsBilingualText)
{
    for (const MessageCase& c : kMessages) {
        SCOPED_TRACE(c.code);
        const char* message = DecodeResultMessage(c.code);
        ASSERT_NE(message, nullptr);
        // The second byte of a double-byte character in code page 932 is 0x40 or higher, so this
        // search cannot stop in the middle of a Japanese character.
        const char* separator = std::strchr(message, '\x01');
        ASSERT_NE(separator, nullptr);
        EXPECT_EQ(Cp932ToUtf8(std::string(message, separator)), c.japanese);
        EXPECT_STREQ(separator + 1, c.english);
    }
}

TEST(DecodeResultMessage, SuccessCancelAndUnknownCodesShowNothing)
{
    for (std::int16_t code : {0, 100, 2, 105, 115, -1, 32767})
        EXPECT_EQ(DecodeResultMessage(code), nullptr) << code;
}

} // namespace
