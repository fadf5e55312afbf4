// enc: the encoder manager the viewer saves through.
#include <algorithm>

#include "platform/kernel/module.h"
#include "viewer/encoders/common/encode_result.h"
#include "viewer/encoders/enc/enc_entries.h"
#include "viewer/encoders/enc/format_chooser.h"
#include "viewer/encoders/enc/format_registry.h"

using ts::encmgr::Registry;

// The first call on any of these entries may load the encoder libraries, because Formats fills the
// list on demand.
std::int16_t ImgEncNum() { return static_cast<std::int16_t>(Registry().Formats().size()); }

// The string belongs to the encoder library that supplied it and goes away when the registry
// releases that library.
LPCSTR ImgEncExt(std::int16_t index)
{
    const auto& formats = Registry().Formats();
    // The sign is tested before the cast, since -1 as size_t would become a huge value.
    if (index < 0 || static_cast<std::size_t>(index) >= formats.size())
        return nullptr;
    return formats[index].extension;
}

std::int16_t ImgEncType(HWND hwnd, LPCSTR name, std::int16_t previous)
{
    const auto& formats = Registry().Formats();
    if (formats.empty())
        return -1;
    // A name whose extension no format writes is offered every format.
    std::vector<int> candidates = Registry().WithExtension(ts::encmgr::ExtensionOf(name ? name : ""));
    // Candidates are indices into the full list, so this fallback is simply 0 to n - 1.
    if (candidates.empty())
        for (std::size_t i = 0; i < formats.size(); ++i)
            candidates.push_back(static_cast<int>(i));
    // A single match needs no question, so the dialog is skipped; BMP, with its seven depths in
    // dibenc, does reach it.
    if (candidates.size() == 1)
        return static_cast<std::int16_t>(candidates.front());
    // The previous index may belong to another extension or be -1. It is preselected only if it is
    // among the candidates, otherwise the first candidate is.
    const bool previousFits = std::find(candidates.begin(), candidates.end(), previous) != candidates.end();
    const int chosen = ts::encmgr::ChooseFormat(hwnd, formats, candidates, previousFits ? previous : candidates.front());
    return static_cast<std::int16_t>(chosen);
}

std::int16_t ImgEncFunc(HWND hwnd, std::int16_t index, LPCSTR name, ENCODEGETPROC get, std::int16_t width,
                        std::int16_t height)
{
    const auto& formats = Registry().Formats();
    // The index must come from the current list; a bad one is refused before it can select a
    // procedure to call.
    if (index < 0 || static_cast<std::size_t>(index) >= formats.size() || name == nullptr || get == nullptr)
        return ts::enc::kEncodeRefused;
    return formats[index].encode(hwnd, name, get, width, height);
}

namespace {

int LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    // Stored at startup because the chooser later loads its dialog from this module's resources.
    ts::encmgr::SetChooserInstance(instance);
    return 1;
}

int WEP(int)
{
    // Unloads the encoder libraries, after which strings obtained from ImgEncExt are no longer
    // valid.
    Registry().Release();
    return 1;
}

const ts::ModuleExport kExports[] = {
    {"ImgEncNum", 1, reinterpret_cast<void*>(&ImgEncNum)},
    {"ImgEncExt", 2, reinterpret_cast<void*>(&ImgEncExt)},
    {"ImgEncType", 3, reinterpret_cast<void*>(&ImgEncType)},
    {"ImgEncFunc", 4, reinterpret_cast<void*>(&ImgEncFunc)},
    {"WEP", 5, reinterpret_cast<void*>(&WEP)},
};

} // namespace

TS_LIBRARY("ENC", kExports, LibMain, WEP)
