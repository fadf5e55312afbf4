// Pictures on the X11 clipboard, beside the text SDL2 exchanges: when the
// SDL2 backend runs on X11, a connection of our own owns the CLIPBOARD
// selection for a picture a program put on the session's clipboard and
// offers it as image/png and image/bmp (large ones by the INCR protocol),
// and fetches the picture another X client offers (image/png preferred,
// image/bmp else) when the user comes back to our window.
//
// Everything runs on the system thread. What comes from other clients is
// checked: a picture wider or taller than 32767 pixels, or one whose data
// does not hold what its header claims, is refused.
#pragma once

#include <cstdint>
#include <vector>

namespace ts::backend::x11clip {

// Opens the connection; `sdlWindow` is the X window SDL2 shows the screen
// in (its text ownership is not another client's picture). False when
// there is no X display.
bool Start(unsigned long sdlWindow);
void Stop();
// Owns the clipboard for this packed DIB.
void Offer(const std::vector<std::uint8_t>& dib);
// Answers what other clients asked meanwhile.
void Pump();
// The picture another client offers now, as a packed 24-bit DIB; false when
// none does (or it is ours, or it cannot be read within a second).
bool Fetch(std::vector<std::uint8_t>& dib);

// The conversions, for the tests: a packed DIB (1, 4, 8, 24 or 32 bits,
// uncompressed) as R, G, B rows from the top; PNG and BMP files of those
// rows and back. False for what does not hold a picture.
bool DibToRgb(const std::vector<std::uint8_t>& dib, int& w, int& h, std::vector<std::uint8_t>& rgb);
std::vector<std::uint8_t> RgbToDib(int w, int h, const std::vector<std::uint8_t>& rgb);
std::vector<std::uint8_t> EncodePng(int w, int h, const std::vector<std::uint8_t>& rgb);
bool DecodePng(const std::vector<std::uint8_t>& png, int& w, int& h, std::vector<std::uint8_t>& rgb);
std::vector<std::uint8_t> BmpFile(const std::vector<std::uint8_t>& dib);
bool BmpToDib(const std::vector<std::uint8_t>& bmp, std::vector<std::uint8_t>& dib);

} // namespace ts::backend::x11clip
