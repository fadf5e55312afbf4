// The raw DDE messages (WM_DDE_INITIATE ... WM_DDE_EXECUTE, in messages.h)
// carry atoms and shareable global blocks between tasks: atoms from
// GlobalAddAtom, blocks from GlobalAlloc with GMEM_DDESHARE. These are the
// bit layouts of the words the messages and blocks hold.
//
// WM_DDE_ACK: LOWORD(lParam) is the status word (DDE_FACK, DDE_FBUSY, the
// low byte the application's code); for an initiate it is the application
// atom, HIWORD the topic atom. A POKE block starts with a WORD of flags
// (DDE_FRELEASE: the receiver frees the block), then the clipboard format
// (short), then the data.
#pragma once

#include "platform/user/user.h"

constexpr WORD DDE_FACK = 0x8000;
constexpr WORD DDE_FBUSY = 0x4000;
constexpr WORD DDE_FDEFERUPD = 0x4000;
constexpr WORD DDE_FACKREQ = 0x8000;
constexpr WORD DDE_FRELEASE = 0x2000;
constexpr WORD DDE_FREQUESTED = 0x1000;
constexpr WORD DDE_FAPPSTATUS = 0x00FF;

struct DDEPOKE {
    WORD flags;  // DDE_FRELEASE
    std::int16_t cfFormat;
    BYTE Value[1];
};

struct DDEDATA {
    WORD flags;  // DDE_FRESPONSE (DDE_FREQUESTED), DDE_FRELEASE, DDE_FACKREQ
    std::int16_t cfFormat;
    BYTE Value[1];
};

struct DDEADVISE {
    WORD flags;  // DDE_FDEFERUPD, DDE_FACKREQ
    std::int16_t cfFormat;
};
