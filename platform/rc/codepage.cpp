// UTF-8 to code page 932 through iconv, with the failing character named.
#include "platform/rc/codepage.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace ts::rc {

namespace {

// The code point starting at `s`, or -1 when the bytes are not valid UTF-8.
long DecodeOne(std::string_view s)
{
    if (s.empty()) return -1;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = b(0);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || len > s.size()) return -1;
    if (len == 1) return c;
    long v = c & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        if ((b(i) & 0xC0) != 0x80) return -1;
        v = (v << 6) | (b(i) & 0x3F);
    }
    return v;
}

std::string Describe(std::string_view rest)
{
    long cp = DecodeOne(rest);
    if (cp < 0) return "the text is not valid UTF-8";
    char buf[64];
    std::snprintf(buf, sizeof buf, "U+%04lX", cp);
    return std::string("character ") + buf + " '" + std::string(rest.substr(0, cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4)) +
           "' has no code page 932 form";
}

class Converter {
public:
    Converter() : cd_(iconv_open("CP932", "UTF-8")) {}
    ~Converter()
    {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

} // namespace

bool Utf8ToCp932(std::string_view utf8, std::string& out, std::string& error)
{
    out.clear();
    if (utf8.empty()) return true;
    static thread_local Converter converter;
    if (!converter.ok()) {
        error = "iconv has no CP932 converter";
        return false;
    }
    iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    std::string buffer(utf8.size() * 2 + 8, '\0');
    char* dst = buffer.data();
    std::size_t outLeft = buffer.size();
    // Every code page 932 character is at most two bytes and every UTF-8
    // character at least one, so the buffer cannot run out.
    if (iconv(converter.get(), &in, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) {
        error = errno == EILSEQ || errno == EINVAL ? Describe(std::string_view(in, inLeft)) : "text conversion failed";
        return false;
    }
    buffer.resize(buffer.size() - outLeft);
    out = std::move(buffer);
    return true;
}

} // namespace ts::rc
