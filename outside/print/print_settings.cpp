/*
 * Keeps the print settings in an INI file and computes where a picture goes on the page. One table
 * ties each paper to its name, used in the dialog and the file, and to its printer code. Loading
 * replaces missing or unusable entries with usable values, so callers need no checks of their own.
 */
#include "outside/print/print_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/text.h"

namespace printsrv {

namespace {

constexpr const char* kFile = "PRINT.INI";
constexpr const char* kSection = "setup";

struct PaperEntry {
    Paper paper;
    const char* name;
    std::int16_t code;
};

// Indexed directly by the value of Paper, so the rows must keep the order of that enum.
constexpr PaperEntry kPapers[kPaperCount] = {
    {Paper::A4, "A4", DMPAPER_A4},
    {Paper::A3, "A3", DMPAPER_A3},
    {Paper::A5, "A5", DMPAPER_A5},
    {Paper::B4, "B4", DMPAPER_B4},
    {Paper::B5, "B5", DMPAPER_B5},
    {Paper::Letter, "Letter", DMPAPER_LETTER},
    {Paper::Legal, "Legal", DMPAPER_LEGAL},
};

const PaperEntry& Entry(Paper p) { return kPapers[static_cast<int>(p)]; }

} // namespace

std::string Sjis(const char* utf8)
{
    std::string out;
    ts::text::Utf8ToSjis(utf8, out);
    return out;
}

const char* PaperName(Paper p) { return Entry(p).name; }
std::int16_t PaperCode(Paper p) { return Entry(p).code; }

PrintSettings LoadSettings()
{
    PrintSettings s;
    char paper[16] = {};
    GetPrivateProfileString(kSection, "paper", "A4", paper, sizeof paper, kFile);
    // Letter case is ignored, and an unknown name leaves the A4 that PrintSettings starts with.
    for (const PaperEntry& e : kPapers)
        if (strcasecmp(paper, e.name) == 0) s.paper = e.paper;
    s.landscape = GetPrivateProfileInt(kSection, "landscape", 0, kFile) != 0;
    s.fit = GetPrivateProfileInt(kSection, "fit", 1, kFile) != 0;
    int copies = static_cast<int>(GetPrivateProfileInt(kSection, "copies", 1, kFile));
    // 0 becomes 1 and 500 becomes 99.
    s.copies = std::clamp(copies, 1, kMaxCopies);
    return s;
}

bool SaveSettings(const PrintSettings& s)
{
    char copies[8];
    std::snprintf(copies, sizeof copies, "%d", std::clamp(s.copies, 1, kMaxCopies));
    // Writing stops at the first failure, so false can still leave earlier keys changed.
    return WritePrivateProfileString(kSection, "paper", PaperName(s.paper), kFile) &&
        WritePrivateProfileString(kSection, "landscape", s.landscape ? "1" : "0", kFile) &&
        WritePrivateProfileString(kSection, "fit", s.fit ? "1" : "0", kFile) &&
        WritePrivateProfileString(kSection, "copies", copies, kFile);
}

// The fitted branch divides by w and h, so both must be above 0; ReadPicture ensures that for
// PrintDib.
Placement PlacePicture(int w, int h, long pixelsPerMetre, int pageW, int pageH, int dpi, bool fit)
{
    // 10 mm in device pixels, about 118 at 300 dpi. Only the fitted branch uses the margins.
    const double margin = dpi * 10.0 / 25.4;
    const double areaW = std::max(1.0, pageW - 2 * margin), areaH = std::max(1.0, pageH - 2 * margin);
    double outW = 0, outH = 0;
    if (fit) {
        // The smaller ratio keeps both sides inside. On 2480 x 3508 at 300 dpi, 640 x 480 scales
        // by about 3.506 to 2244 x 1683, placed at 118, 912.
        const double scale = std::min(areaW / w, areaH / h);
        outW = w * scale;
        outH = h * scale;
    } else {
        // An inch is 0.0254 m. At 72 per inch and 300 dpi, 720 pixels become 3000.
        const double perInch = pixelsPerMetre > 0 ? pixelsPerMetre * 0.0254 : 72.0;
        outW = w * dpi / perInch;
        outH = h * dpi / perInch;
    }
    Placement p;
    p.width = std::max(1, static_cast<int>(outW + 0.5));
    p.height = std::max(1, static_cast<int>(outH + 0.5));
    // Negative when the picture is wider than the page: 3000 on 2480 gives -260, which shows its
    // middle.
    p.x = (pageW - p.width) / 2;
    p.y = (pageH - p.height) / 2;
    return p;
}

} // namespace printsrv
