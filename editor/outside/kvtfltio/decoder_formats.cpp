// The file types the decoders read, as section [dec] of tesview.ini lists
// them, and the open dialog's filter made from them.
#include <algorithm>
#include <cctype>

#include "editor/outside/kvtfltio/kvtfltio.h"
#include "platform/kernel/profile.h"

namespace ts::kvtfltio {

namespace {

// Turns the [dec] section, whose keys are extensions and whose values start with a library name,
// into a list grouped by library, and that list into a common dialog's filter string. A single
// file name can also be looked up directly, without the list. Both ways cut the library out of the
// value with the same helper, so the dialog and the later decode agree on it.
std::string Upper(std::string s)
{
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Blanks before the word are skipped, and a blank, tab or comma ends it: " a.dll, x" gives
// "a.dll". Without an end mark the count is huge and substr stops at the end of the value. A value
// that starts with a comma gives "".
std::string FirstWord(const std::string& value)
{
    const std::size_t start = value.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    return value.substr(start, value.find_first_of(" \t,", start) - start);
}

std::string Patterns(const std::vector<std::string>& extensions)
{
    std::string p;
    for (const std::string& e : extensions) p += (p.empty() ? "*." : ";*.") + e;
    return p;
}

// The NULs are appended as single characters, because appending "\0" as a C string would add
// nothing.
void Pair(std::string& filter, const std::string& name, const std::string& pattern)
{
    filter += name;
    filter += '\0';
    filter += pattern;
    filter += '\0';
}

} // namespace

std::vector<DecoderFormat> DecoderFormats(const std::string& iniPath)
{
    std::vector<char> keys(4096);
    // A null key name asks for the names of all keys, each ending in NUL, which the loop below
    // steps through by length plus one.
    const int n = GetPrivateProfileString("dec", nullptr, "", keys.data(), int(keys.size()), iniPath.c_str());
    std::vector<DecoderFormat> formats;
    for (int at = 0; at < n && keys[std::size_t(at)];) {
        const std::string key = keys.data() + at;
        at += int(key.size()) + 1;
        char value[128] = {};
        GetPrivateProfileString("dec", key.c_str(), "", value, sizeof value, iniPath.c_str());
        const std::string library = FirstWord(value);
        const std::string extension = Upper(key);
        // These characters would change the meaning of a pattern such as "*.JPG;*.JPE", so a key
        // that holds one is left out.
        if (library.empty() || extension.empty() || extension.find_first_of("*?;.") != std::string::npos) continue;
        auto same = [&](const DecoderFormat& f) { return Upper(f.library) == Upper(library); };
        auto it = std::find_if(formats.begin(), formats.end(), same);
        // The first spelling of a library is kept. A new entry gets its extension just below, so
        // none is returned empty, and OpenFilter relies on that when it calls front().
        if (it == formats.end()) it = formats.insert(formats.end(), DecoderFormat{library, {}});
        if (std::find(it->extensions.begin(), it->extensions.end(), extension) == it->extensions.end())
            it->extensions.push_back(extension);
    }
    return formats;
}

std::string OpenFilter(const std::vector<DecoderFormat>& formats, bool japanese)
{
    std::vector<std::string> all;
    for (const auto& f : formats) all.insert(all.end(), f.extensions.begin(), f.extensions.end());
    std::string filter;
    if (!all.empty()) {
        // 読み込める画像 / Readable pictures
        const std::string name =
            japanese ? "\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xe9\x89\xe6\x91\x9c" : "Readable pictures";
        Pair(filter, name + " (" + Patterns(all) + ")", Patterns(all));
    }
    for (const auto& f : formats) {
        const std::string p = Patterns(f.extensions);
        Pair(filter, f.extensions.front() + (japanese ? " \x83\x74\x83\x40\x83\x43\x83\x8b (" : " files (") + p + ")",
            p); // ファイル
    }
    // すべてのﾌｧｲﾙ / All files
    Pair(filter, japanese ? "\x82\xb7\x82\xd7\x82\xc4\x82\xcc\xcc\xa7\xb2\xd9 (*.*)" : "All files (*.*)", "*.*");
    filter += '\0';
    return filter;
}

std::string DecoderFor(const std::string& dosPath, const std::string& iniPath)
{
    const std::size_t nameStart = dosPath.find_last_of("\\/:");
    const std::size_t dot = dosPath.rfind('.');
    // A dot before the last separator belongs to a folder: "C:\A.B\FILE" has no extension.
    if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart)) return "";
    const std::string extension = dosPath.substr(dot + 1);
    if (extension.empty()) return "";
    char value[128] = {};
    GetPrivateProfileString("dec", extension.c_str(), "", value, sizeof value, iniPath.c_str());
    return FirstWord(value);
}

} // namespace ts::kvtfltio
