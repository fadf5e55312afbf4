// A program for the dialog tests, using the encoder manager as the viewer
// does. Its command line:
//   "INDEX PATH"       saves a 40 x 30 gradient in format INDEX to PATH
//   "fail INDEX PATH"  the same with an ENCODEGET that answers 77
//   "type PREV PATH"   asks ImgEncType for PATH with the previous index PREV
// and writes the result to C:\ENCSAVE.RES.
#include <cstdlib>
#include <string>

#include "platform/kernel/kernel.h"
#include "viewer/encoders/enc/enc_entries.h"

namespace {

constexpr int kWidth = 40, kHeight = 30;
bool g_failGet = false;

std::int16_t Get(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes, BYTE* bits)
{
    if (g_failGet)
        return 77;
    for (int line = 0; line < h && y + line < kHeight; ++line)
        for (int col = 0; col < w && x + col < kWidth; ++col) {
            BYTE* p = bits + line * lineBytes + col * 3;
            p[0] = static_cast<BYTE>(4 * (x + col));
            p[1] = static_cast<BYTE>(8 * (y + line));
            p[2] = 128;
        }
    return 0;
}

int WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int)
{
    std::string command = cmdLine ? cmdLine : "";
    g_failGet = command.rfind("fail ", 0) == 0;
    if (g_failGet)
        command.erase(0, 5);
    const std::size_t space = command.find(' ');
    if (space == std::string::npos)
        return 1;
    const HINSTANCE enc = LoadLibrary("enc.dll");
    if (enc < 32)
        return 1;
    std::string path;
    int result = -100;
    if (command.rfind("type ", 0) == 0) {
        const std::size_t second = command.find(' ', 5);
        const int previous = std::atoi(command.substr(5, second - 5).c_str());
        path = command.substr(second + 1);
        const auto type = ts::ProcAs<IMGENCTYPEPROC>(GetProcAddress(enc, "ImgEncType"));
        if (type)
            result = type(0, path.c_str(), static_cast<std::int16_t>(previous));
    } else {
        const int index = std::atoi(command.substr(0, space).c_str());
        path = command.substr(space + 1);
        const auto func = ts::ProcAs<IMGENCFUNCPROC>(GetProcAddress(enc, "ImgEncFunc"));
        if (func)
            result = func(0, static_cast<std::int16_t>(index), path.c_str(), Get, kWidth, kHeight);
    }
    FreeLibrary(enc);
    const std::string text = std::to_string(result);
    const HFILE f = _lcreat("C:\\ENCSAVE.RES", 0);
    if (f == HFILE_ERROR)
        return 1;
    _lwrite(f, text.data(), static_cast<UINT>(text.size()));
    _lclose(f);
    return 0;
}

} // namespace

TS_PROGRAM_NO_EXPORTS("ENCSAVE", WinMain)
