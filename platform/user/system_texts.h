// Texts the window system shows itself, as code page 932 bytes: the
// Japanese half when double-byte characters are on, else the English one.
#pragma once

namespace ts::user {

struct SystemText {
    const char* japanese;
    const char* english;
};

constexpr SystemText kTextYes{"\x82\xCD\x82\xA2(&Y)", "&Yes"};
constexpr SystemText kTextNo{"\x82\xA2\x82\xA2\x82\xA6(&N)", "&No"};
constexpr SystemText kTextCancel{"\xB7\xAC\xDD\xBE\xD9", "Cancel"};
constexpr SystemText kTextAbort{"\x92\x86\x8E~(&A)", "&Abort"};
constexpr SystemText kTextRetry{"\x8D\xC4\x8E\x8E\x8Ds(&R)", "&Retry"};
constexpr SystemText kTextIgnore{"\x96\xB3\x8E\x8B(&I)", "&Ignore"};
constexpr SystemText kTextRestore{"\x8C\xB3\x82\xCC\x83T\x83" "C\x83Y\x82\xC9\x96\xDF\x82\xB7(&R)", "&Restore"};
constexpr SystemText kTextMove{"\x88\xDA\x93\xAE(&M)", "&Move"};
constexpr SystemText kTextSize{"\x83T\x83" "C\x83Y\x95\xCF\x8DX(&S)", "&Size"};
constexpr SystemText kTextMinimize{"\x83" "A\x83" "C\x83R\x83\x93\x89\xBB(&N)", "Mi&nimize"};
constexpr SystemText kTextMaximize{"\x8D\xC5\x91\xE5\x89\xBB(&X)", "Ma&ximize"};
constexpr SystemText kTextClose{"\x95\xC2\x82\xB6\x82\xE9(&C)\x08" "Alt+F4", "&Close\x08" "Alt+F4"};

inline const char* Pick(const SystemText& t, bool dbcs) { return dbcs ? t.japanese : t.english; }

} // namespace ts::user
