// The editor's start, in one session, best of several runs each and taken
// in turn: from starting tsedit to the settled frame with a 12-megapixel
// JPEG (4000 x 3000, made by cjpeg from a generated picture) imported through
// File Import and drawn, against the decode alone (jpegdec delivering its
// bands to a callback that keeps nothing); and from starting tsedit to its
// settled empty frame, against the viewer's start on a small BMP. Prints the
// times and the ratios.
//
//   tsedit_bench [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/harness/harness.h"
#include "viewer/decoders/decode_contract.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::int16_t DropBand(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, BYTE FAR*) { return 0; }

// A generated picture written as PPM, then as JPEG by cjpeg; and a small
// 24-bit BMP of 64 x 48.
bool MakePictures(const fs::path& dir)
{
    const int w = 4000, h = 3000;
    fs::path ppm = dir / "big.ppm";
    {
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << w << " " << h << "\n255\n";
        std::string row(static_cast<std::size_t>(w) * 3, '\0');
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                row[3 * x] = static_cast<char>((x * 255) / w);
                row[3 * x + 1] = static_cast<char>((y * 255) / h);
                row[3 * x + 2] = static_cast<char>(((x * 7919u + y * 104729u) * 2654435761u) >> 24);
            }
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
    }
    std::string cmd = "cjpeg -quality 90 -outfile '" + (dir / "BIG.JPG").string() + "' '" + ppm.string() + "'";
    bool ok = std::system(cmd.c_str()) == 0;
    fs::remove(ppm);
    cmd = "convert -size 64x48 gradient:red-blue -type TrueColor BMP3:'" + (dir / "SMALL.BMP").string() + "'";
    return ok && std::system(cmd.c_str()) == 0;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Ends the program the way a user does, until no task is left; an imported
// picture is not saved.
void Quit(ts::harness::Session& s, const char* frameClass)
{
    s.AnswerMessageBox(IDNO);
    ts::user::WindowInfo w;
    if (s.FindWindow(frameClass, w)) PostMessage(w.hwnd, WM_CLOSE, 0, 0);
    s.Run();
    if (s.LiveTasks() != 0) {
        std::fprintf(stderr, "%s did not end\n", frameClass);
        for (const auto& x : s.Windows())
            if (x.depth == 0) std::fprintf(stderr, "  %s '%s'\n", x.className.c_str(), x.text.c_str());
        for (const auto& b : s.MessageBoxes()) std::fprintf(stderr, "  box %s\n", b.text.c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    ts::harness::Options o;
    o.dbcs = 0;
    ts::harness::Session s(o);
    if (!s.ok()) return 1;
    if (!MakePictures(s.userRoot())) {
        std::fprintf(stderr, "cjpeg or convert failed\n");
        return 1;
    }
    HINSTANCE dec = LoadLibrary("jpegdec.dll");
    auto decode = dec >= 32 ? reinterpret_cast<IMAGEDECODEPROC>(GetProcAddress(dec, "ImageDecode")) : nullptr;
    if (!decode) return 1;
    double decodeBest = 1e30, importBest = 1e30, frameBest = 1e30, viewerBest = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        DECODESIZE size{};
        decode(0, "C:\\BIG.JPG", DECODE_INFO, &size);
        if (decode(0, "C:\\BIG.JPG", DECODE_PIXELS, reinterpret_cast<void*>(&DropBand)) != 0) return 1;
        decodeBest = std::min(decodeBest, Ms(Clock::now() - t0));

        const std::size_t boxes = s.MessageBoxes().size();
        t0 = Clock::now();
        s.Start("tsedit");
        s.Key('F', {VK_MENU});
        s.Key('I');
        s.TypeText("C:\\BIG.JPG");
        s.Key(VK_RETURN);
        importBest = std::min(importBest, Ms(Clock::now() - t0));
        ts::user::WindowInfo doc;
        if (!s.FindWindow("KVTCHILD", doc) || s.MessageBoxes().size() != boxes) {
            std::fprintf(stderr, "the editor did not show the imported picture\n");
            return 1;
        }
        Quit(s, "KVTAPP");

        t0 = Clock::now();
        s.Start("tsedit");
        frameBest = std::min(frameBest, Ms(Clock::now() - t0));
        Quit(s, "KVTAPP");

        t0 = Clock::now();
        s.Start("tesview C:\\SMALL.BMP");
        viewerBest = std::min(viewerBest, Ms(Clock::now() - t0));
        Quit(s, "imgTesView");
        if (s.LiveTasks() != 0) {
            std::fprintf(stderr, "a program did not end\n");
            return 1;
        }
    }
    FreeLibrary(dec);
    std::printf("12-megapixel JPEG: decode alone %.1f ms, editor start to the imported picture drawn %.1f ms, "
                "ratio %.2f (goal 1.5)\n",
        decodeBest, importBest, importBest / decodeBest);
    std::printf("empty frame: editor start %.1f ms, viewer start on a small BMP %.1f ms, ratio %.2f (goal 3)\n",
        frameBest, viewerBest, frameBest / viewerBest);
    return 0;
}
