// The GIF decoder's entry points (exported by gifdec as IMAGEDECODE and WEP).
#pragma once

#include "viewer/decoders/decode_contract.h"

std::int16_t IMAGEDECODE(HWND hwnd, LPCSTR path, std::int16_t mode, void FAR* arg);
int WEP(int exitType);
