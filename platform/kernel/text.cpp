// Code page 932 helpers and the classic string calls.
#include "platform/kernel/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include <cstdio>
#include <cstring>

#include "platform/kernel/system.h"

namespace ts::text {

// The gap from 0xA0 to 0xDF matters: code page 932 keeps its single-byte half-width katakana
// there, so those bytes must not swallow the byte that follows.
bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Only ASCII letters change, whatever the C locale: 'a' (97) becomes 'A' (65), and bytes from 0x80
// up pass through.
static char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
static char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Applies `f` to every single-byte character, skipping double-byte pairs.
template <typename F>
static void forEachSingle(char* s, std::size_t n, F f)
{
    for (std::size_t i = 0; i < n; ++i) {
        // A trail byte may have the value of an ASCII letter. In the pair 83 61, changing 61 to 41
        // would produce a different character. A lead byte in the last position has no partner and
        // goes to `f` like a single byte.
        if (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < n) {
            ++i;
            continue;
        }
        s[i] = f(s[i]);
    }
}

std::string Upper(std::string_view s)
{
    std::string out(s);
    forEachSingle(out.data(), out.size(), upperAscii);
    return out;
}

// Both sides are folded to upper case and compared as unsigned bytes, so double-byte text sorts
// after ASCII. When one is a prefix of the other, the shorter comes first: "ab" against "ABC"
// gives -1.
int CompareNoCase(std::string_view a, std::string_view b)
{
    std::string ua = Upper(a), ub = Upper(b);
    int c = std::memcmp(ua.data(), ub.data(), std::min(ua.size(), ub.size()));
    if (c) return c < 0 ? -1 : 1;
    if (ua.size() == ub.size()) return 0;
    return ua.size() < ub.size() ? -1 : 1;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // Folding never changes the length, so unequal sizes settle the answer before any copy is
    // made.
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

std::string_view CutDbcsSafe(std::string_view s, std::size_t maxBytes)
{
    if (s.size() <= maxBytes) return s;
    std::size_t i = 0;
    while (i < maxBytes) {
        std::size_t step = IsLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
        // A pair that would straddle the limit is dropped whole. With bytes 41 83 61 and a limit
        // of 2, the cut falls after 41, so the result may be shorter than `maxBytes`.
        if (i + step > maxBytes) break;
        i += step;
    }
    return s.substr(0, i);
}

// Returns false for an unavailable conversion, which leaves `out` empty, or for malformed or
// truncated input, which leaves the part converted so far. Empty input succeeds.
static bool convert(const char* to, const char* from, std::string_view in, std::string& out)
{
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // iconv wants a pointer to non-const input, hence the private copy.
    std::string src(in);
    char* inPtr = src.data();
    std::size_t inLeft = src.size();
    bool ok = true;
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, sizeof buffer - outLeft);
        // E2BIG only means the buffer filled up. iconv has already advanced `inPtr` and `inLeft`,
        // so the next round continues from there with an empty buffer.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    return ok;
}

bool SjisToUtf8(std::string_view sjis, std::string& utf8) { return convert("UTF-8", "CP932", sjis, utf8); }
bool Utf8ToSjis(std::string_view utf8, std::string& sjis) { return convert("CP932", "UTF-8", utf8, sjis); }

// The text before the 0x01 byte is for double-byte mode, the text after it for the other.
// "AB\x01CD" gives "AB" or "CD". The result is a view into the caller's storage and must not
// outlive it.
std::string_view BilingualText(std::string_view text, bool dbcs)
{
    std::size_t cut = text.find('\x01');
    if (cut == std::string_view::npos) return text;
    return dbcs ? text.substr(0, cut) : text.substr(cut + 1);
}

std::string_view BilingualText(std::string_view text)
{
    return BilingualText(text, ts::kernel::DbcsEnabled());
}

} // namespace ts::text

BOOL IsDBCSLeadByte(BYTE b) { return ts::text::IsLeadByte(b) ? TRUE : FALSE; }

LPSTR AnsiUpper(LPSTR s)
{
    ts::text::forEachSingle(s, std::strlen(s), ts::text::upperAscii);
    return s;
}

LPSTR AnsiLower(LPSTR s)
{
    ts::text::forEachSingle(s, std::strlen(s), ts::text::lowerAscii);
    return s;
}

LPSTR AnsiNext(LPCSTR s)
{
    if (!*s) return const_cast<LPSTR>(s);
    // The check on `s[1]` keeps a lone lead byte at the end from carrying the pointer past the
    // NUL.
    if (ts::text::IsLeadByte(static_cast<unsigned char>(*s)) && s[1]) return const_cast<LPSTR>(s + 2);
    return const_cast<LPSTR>(s + 1);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR s)
{
    // Walk from the start: a trail byte can look like a lead byte.
    LPCSTR p = start, prev = start;
    // If `s` points at a trail byte, `p` jumps beyond it and `prev` is the start of that pair.
    // With `s` equal to `start`, the result is `start`.
    while (p < s) {
        prev = p;
        p = AnsiNext(p);
    }
    return const_cast<LPSTR>(prev);
}

LPSTR lstrcpy(LPSTR dst, LPCSTR src) { return std::strcpy(dst, src); }

LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int size)
{
    if (size <= 0) return dst;
    // `size` counts the NUL, so at most size - 1 bytes of text are copied, and the result is
    // terminated whenever `size` is positive.
    std::string_view cut = ts::text::CutDbcsSafe(src, static_cast<std::size_t>(size - 1));
    std::memcpy(dst, cut.data(), cut.size());
    dst[cut.size()] = 0;
    return dst;
}

LPSTR lstrcat(LPSTR dst, LPCSTR src) { return std::strcat(dst, src); }
int lstrlen(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }
int lstrcmp(LPCSTR a, LPCSTR b)
{
    int c = std::strcmp(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
int lstrcmpi(LPCSTR a, LPCSTR b) { return ts::text::CompareNoCase(a, b); }

// Conversions: %s %c %d %i %u %x %X with an optional "l" (a 32-bit LONG or
// DWORD argument; without it the int the argument was promoted to), flags
// "-" and "0", a width, and a precision for strings. Output stops at 1024
// bytes including the NUL.
int wvsprintf(LPSTR out, LPCSTR format, va_list args)
{
    constexpr std::size_t kMax = 1024;
    std::size_t n = 0;
    auto put = [&](const char* s, std::size_t len) {
        // The `n + 1` reserves the last byte for the NUL; excess text is dropped silently.
        for (std::size_t i = 0; i < len && n + 1 < kMax; ++i) out[n++] = s[i];
    };
    for (const char* f = format; *f; ++f) {
        if (*f != '%') {
            put(f, 1);
            continue;
        }
        const char* convStart = f++;
        // The conversion is rebuilt for snprintf without the "l", because long arguments are
        // fetched at their own type and then cast to int or unsigned.
        std::string conv = "%";
        while (*f == '-' || *f == '0' || *f == '#') conv += *f++;
        while (*f >= '0' && *f <= '9') conv += *f++;
        if (*f == '.') {
            conv += *f++;
            while (*f >= '0' && *f <= '9') conv += *f++;
        }
        bool isLong = false;
        if (*f == 'l') {
            isLong = true;
            ++f;
        }
        char buffer[512];
        int len = 0;
        switch (*f) {
        case 's': {
            const char* s = va_arg(args, const char*);
            len = std::snprintf(buffer, sizeof buffer, (conv + "s").c_str(), s ? s : "(null)");
            break;
        }
        case 'c':
            len = std::snprintf(buffer, sizeof buffer, (conv + "c").c_str(), va_arg(args, int));
            break;
        case 'd':
        case 'i':
            len = std::snprintf(buffer, sizeof buffer, (conv + "d").c_str(),
                                isLong ? static_cast<int>(va_arg(args, LONG)) : va_arg(args, int));
            break;
        case 'u':
        case 'x':
        case 'X':
            len = std::snprintf(buffer, sizeof buffer, (conv + *f).c_str(),
                                isLong ? static_cast<unsigned>(va_arg(args, DWORD)) : va_arg(args, unsigned));
            break;
        case '%':
            buffer[0] = '%';
            len = 1;
            break;
        default:  // not a conversion: copy it as it stands
            // Copies from the '%' through the unknown letter and consumes no argument: "%5q"
            // yields three bytes. If the format ends early, `f` steps back so that the loop's
            // increment lands on the NUL and stops.
            put(convStart, static_cast<std::size_t>(f - convStart) + (*f ? 1 : 0));
            if (!*f) --f;
            continue;
        }
        // snprintf returns the length it wanted, not what it stored. A 600-byte string leaves 511
        // bytes in `buffer`, so the count is capped there.
        if (len > 0) put(buffer, std::min<std::size_t>(static_cast<std::size_t>(len), sizeof buffer - 1));
    }
    out[n] = 0;
    return static_cast<int>(n);
}

int wsprintf(LPSTR out, LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    int n = wvsprintf(out, format, args);
    va_end(args);
    return n;
}
