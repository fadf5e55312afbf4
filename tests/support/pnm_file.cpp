/*
 * Turns the bytes of a binary PPM or PGM into an RGB picture. ParsePnm takes the header word by
 * word with Token, which moves one shared position along, and checks the numbers through Number
 * before it touches the samples.
 */
#include "tests/support/pnm_file.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace tstest {

namespace {

// The next blank-separated header word; a '#' starts a comment to the end
// of its line.
std::string Token(const std::vector<std::uint8_t>& data, std::size_t& pos)
{
    std::string t;
    while (pos < data.size()) {
        const char c = static_cast<char>(data[pos]);
        // Inside a word a '#' is an ordinary character.
        if (c == '#' && t.empty()) {
            while (pos < data.size() && data[pos] != '\n') ++pos;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            // The position stays on the blank that ended the word; ParsePnm counts on that.
            if (!t.empty()) break;
            ++pos;
        } else {
            t += c;
            ++pos;
        }
    }
    return t;
}

int Number(const std::string& token)
{
    // Six digits at most keep std::stoi from overflowing; -1 stands for anything unusable.
    if (token.empty() || token.size() > 6) return -1;
    for (char c : token)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return std::stoi(token);
}

} // namespace

std::vector<std::uint8_t> PnmPicture::Bgr() const
{
    std::vector<std::uint8_t> bgr(rgb.size());
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        bgr[i] = rgb[i + 2];
        bgr[i + 1] = rgb[i + 1];
        bgr[i + 2] = rgb[i];
    }
    return bgr;
}

bool ParsePnm(const std::vector<std::uint8_t>& data, PnmPicture& out)
{
    std::size_t pos = 0;
    const std::string magic = Token(data, pos);
    const int width = Number(Token(data, pos)), height = Number(Token(data, pos));
    const int maxval = Number(Token(data, pos));
    // Just one is skipped, because a sample may have the value of a blank.
    ++pos; // the one blank before the samples
    if ((magic != "P6" && magic != "P5") || width <= 0 || height <= 0 || maxval != 255) return false;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const bool grey = magic == "P5";
    // When the header uses up the data, pos is one past its size; the first test keeps the
    // subtraction from wrapping.
    if (data.size() < pos || data.size() - pos < n * (grey ? 1 : 3)) return false;
    // Nothing in out changes before this point, so a refused file leaves it as it was.
    out.width = width;
    out.height = height;
    if (!grey) {
        out.rgb.assign(
            data.begin() + static_cast<std::ptrdiff_t>(pos), data.begin() + static_cast<std::ptrdiff_t>(pos + n * 3));
        return true;
    }
    out.rgb.resize(n * 3);
    for (std::size_t i = 0; i < n; ++i) out.rgb[i * 3] = out.rgb[i * 3 + 1] = out.rgb[i * 3 + 2] = data[pos + i];
    return true;
}

bool ReadPnm(const std::string& hostPath, PnmPicture& out)
{
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return false;
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParsePnm(data, out);
}

} // namespace tstest
