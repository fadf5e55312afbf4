// Binding the decoder, the encoder and the image store from the program
// directory, and the callbacks they call back.
#pragma once

#include "viewer/tools/iconembed/embed_state.h"

namespace iconembed {

// Shows the message of the first library or entry missing; false then.
bool BindLibraries();
void ReleaseLibraries();
// Reads section jpeg of tesview.ini in the program directory.
void ReadSettings();
// Shows a message in the box titled "Error".
void ShowError(const char* sjis);

std::int16_t DECODEPUT(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                       BYTE FAR* bits);
std::int16_t ENCODEGET(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                       BYTE FAR* bits);
std::int16_t ENCODESAVE(std::int16_t count, BYTE FAR* bytes);

} // namespace iconembed
