// Printing one picture handed to the print server: a packed DIB of 8 (grey
// or indexed), 24 or 32 bits (inks, converted through the ink library)
// printed on the printer of WIN.INI's [windows] Device (the virtual
// printer's pages, PDF and `lp` device, see platform/user/printing.h) with
// the server's paper, orientation, size and copies.
#pragma once

#include "outside/print/print_settings.h"
#include "platform/kernel/types.h"

namespace printsrv {

enum class PrintResult { Printed, BadPicture, NoPrinter, Failed, Cancelled };

PrintResult PrintDib(HGLOBAL dib, const char* docName, const PrintSettings& settings);

} // namespace printsrv
