/*
 * Loads the encoder libraries once and joins their tables into one list, where a format's position
 * is its number. Lookups go through Formats(), so the first one triggers the loading. Entries keep
 * pointers into the libraries' own data and code, so they are usable only until Release().
 */
#include "viewer/encoders/enc/format_registry.h"

#include "platform/kernel/module.h"
#include "platform/kernel/text.h"

namespace ts::encmgr {

namespace {
// The formats of the suite's first three libraries keep their numbers; the
// later ones follow them.
constexpr const char* kLibraries[] = {"jpegenc.dll", "dibenc.dll", "rgbenc.dll", "pngenc.dll", "webpenc.dll"};
} // namespace

const std::vector<Format>& FormatRegistry::Formats()
{
    if (loaded_)
        return formats_;
    // Set before the loop, so that even an empty result is kept and not searched for again until
    // Release().
    loaded_ = true;
    for (const char* name : kLibraries) {
        const HINSTANCE h = LoadLibrary(name);
        // Values below 32 are LoadLibrary error codes, not handles to free.
        if (h < 32)
            continue;
        const auto tableProc = ProcAs<IMAGEENCODETBLPROC>(GetProcAddress(h, "IMAGEENCODETBL"));
        const ENCODETABLE* table = tableProc ? tableProc() : nullptr;
        if (table == nullptr || table->count <= 0 || table->formats == nullptr) {
            FreeLibrary(h);
            continue;
        }
        libraries_.push_back(h);
        for (int i = 0; i < table->count; ++i) {
            const ENCODEFORMAT& f = table->formats[i];
            // A skipped entry takes no number: the formats after it move up by one.
            if (f.extension != nullptr && f.encode != nullptr)
                formats_.push_back({f.extension, f.name ? f.name : f.extension, f.encode});
        }
    }
    return formats_;
}

void FormatRegistry::Release()
{
    for (HINSTANCE h : libraries_)
        FreeLibrary(h);
    libraries_.clear();
    formats_.clear();
    loaded_ = false;
}

std::vector<int> FormatRegistry::WithExtension(std::string_view extension)
{
    std::vector<int> out;
    const std::vector<Format>& formats = Formats();
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (ts::text::EqualNoCase(formats[i].extension, extension))
            out.push_back(static_cast<int>(i));
    return out;
}

FormatRegistry& Registry()
{
    static FormatRegistry registry;
    return registry;
}

std::string_view ExtensionOf(std::string_view name)
{
    // Cutting at the last separator first keeps a directory's dot out: "C:\my.dir\pic" leaves
    // "pic", which has no extension.
    const std::size_t slash = name.find_last_of("\\/:");
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::size_t dot = last.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : last.substr(dot + 1);
}

} // namespace ts::encmgr
