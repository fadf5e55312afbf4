// The entries of the file-operation library, as its callers bind them by
// name ("InputPath", "InputName", "InputRename", "FileCopy").
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// One entry of an extension list: bit 0 of wFlags marks the type as checked
// in the type list. A null lpExt ends the list; "*" stands for all files.
struct FILEEXT {
    WORD wFlags;
    LPCSTR lpExt;
};
constexpr WORD FILEEXT_CHECKED = 0x0001;

// The buffers of the next-pair procedure hold full file names of up to
// FILEOPS_PATHSIZE bytes with the terminating NUL.
constexpr int FILEOPS_PATHSIZE = 128;
// Request 1: write the next pair into the buffers; answer 0 (a pair),
// -1 (no more files) or any other value (stop with it).
// Request 0: the pair given last has been handled.
using FILEPAIRPROC = std::int16_t (*)(std::int16_t request, LPSTR source, LPSTR destination);
constexpr std::int16_t FILEPAIR_NEXT = 1;
constexpr std::int16_t FILEPAIR_DONE = 0;

// Results
constexpr std::int16_t FILEOPS_OK = 0;
constexpr std::int16_t FILEOPS_CANCEL = 1;
constexpr std::int16_t FILEOPS_NOMEMORY = 8;
constexpr std::int16_t FILEOPS_STOPPED = 100;
constexpr std::int16_t FILEOPS_FILEERROR = 111;
constexpr std::int16_t FILEOPS_NOTIMER = 115;

// The path and name buffers of INPUTPATH and INPUTNAME hold 80 characters
// and the NUL.
constexpr int FILEOPS_NAMESIZE = 81;
// INPUTRENAME gives back at most 15 bytes and the NUL.
constexpr int FILEOPS_RENAMESIZE = 16;

std::int16_t INPUTPATH(HWND owner, LPCSTR title, LPSTR path, FILEEXT FAR* list);
std::int16_t INPUTNAME(HWND owner, LPCSTR title, LPSTR name, FILEEXT FAR* list);
std::int16_t INPUTRENAME(HWND owner, LPSTR name);
std::int16_t FILECOPY(HWND owner, std::int16_t move, FILEPAIRPROC next);
