// tesconv's own reader of the portable pixmap and greymap files (PPM, PGM;
// plain and raw, samples up to 65535), as the peer command-line tools read
// them. It keeps the decoders' contract (IMAGEDECODE), so tesconv handles it
// as it handles a library.
#pragma once

#include <string>

#include "tools/tesconv/row_target.h"
#include "viewer/decoders/decode_contract.h"

// True for the extensions it reads (PPM, PGM, PNM; any case).
bool IsPnmExtension(const std::string& extension);

std::int16_t PnmDecode(HWND hwnd, LPCSTR path, std::int16_t mode, void FAR* arg);
// The same pixels filled straight into `target`'s rows (a ROWDECODEPROC):
// the raw colour files' strips are read into the rows and turned to B, G, R
// there.
std::int16_t PnmDecodeInto(LPCSTR path, RowTarget& target);
