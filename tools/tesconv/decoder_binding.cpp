/*
 * Maps a file's extension to a decode function and keeps in the binding what must be released
 * later. The INI is asked first; tesconv's own PNM reader steps in only when no library is named
 * there. BindDecoder overwrites the library handle without freeing it, so a binding in use must go
 * through UnbindDecoder before it is bound again.
 */
#include "tools/tesconv/decoder_binding.h"

#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "tools/tesconv/pnm_decode.h"

std::string ExtensionOf(const std::string& dosPath)
{
    const std::size_t nameStart = dosPath.find_last_of("\\/:");
    const std::size_t dot = dosPath.rfind('.');
    // In "C:\a.b\photo" the dot at 4 lies before the last separator at 6, so the name has no
    // extension.
    if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart))
        return "";
    return dosPath.substr(dot + 1);
}

namespace {

std::string FirstWord(const std::string& value)
{
    const std::size_t start = value.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    // Without a blank after the word the search yields npos, and the huge count left makes substr
    // take the rest.
    return value.substr(start, value.find_first_of(" \t", start) - start);
}

} // namespace

bool BindDecoder(const std::string& dosInputPath, const std::string& iniPath, DecoderBinding& binding)
{
    const std::string ext = ExtensionOf(dosInputPath);
    char value[256] = {};
    if (!ext.empty())
        GetPrivateProfileString("dec", ext.c_str(), "", value, sizeof value, iniPath.c_str());
    binding.libraryName = FirstWord(value);
    if (binding.libraryName.empty() && IsPnmExtension(ext)) {
        binding.decode = PnmDecode; // tesconv's own reader, unless the INI names a library
        binding.decodeRows = PnmDecodeInto;
        return true;
    }
    if (binding.libraryName.empty()) {
        binding.error = "Unknown format";
        return false;
    }
    binding.library = LoadLibrary(binding.libraryName.c_str());
    // Handles below 32 are error codes; resetting to 0 keeps UnbindDecoder from freeing one.
    if (binding.library < 32) {
        binding.error = "cannot load the decoder " + binding.libraryName;
        binding.library = 0;
        return false;
    }
    binding.decode = ts::ProcAs<IMAGEDECODEPROC>(GetProcAddress(binding.library, "ImageDecode"));
    if (binding.decode == nullptr) {
        binding.error = "ImageDecode not found.";
        UnbindDecoder(binding);
        return false;
    }
    return true;
}

void UnbindDecoder(DecoderBinding& binding)
{
    if (binding.library != 0) FreeLibrary(binding.library);
    binding.library = 0;
    binding.decode = nullptr;
    binding.decodeRows = nullptr;
}
