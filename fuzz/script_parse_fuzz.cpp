// The session-script parser on arbitrary text: a script is either refused
// with "FILE:LINE: reason" for a line of the text and nothing left to run, or
// every action it gives is one the session can take.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/harness/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    ts::harness::Script script;
    std::string error;
    if (!script.Parse("fuzz.txt", text, error)) {
        if (error.rfind("fuzz.txt:", 0) != 0 || !script.Done()) std::abort();
        const long line = std::strtol(error.c_str() + 9, nullptr, 10);
        if (line < 1 || std::size_t(line) > lines) std::abort();
        return 0;
    }
    using Kind = ts::harness::ScriptAction::Kind;
    for (const ts::harness::ScriptAction& a : script.Actions()) {
        if (a.line < 1 || std::size_t(a.line) > lines) std::abort();
        if (a.kind == Kind::Key && (a.vk <= 0 || a.vk > 0xFF)) std::abort();
        if (a.kind == Kind::Type && a.text.empty()) std::abort();
        if (a.kind == Kind::Drop && a.files.empty()) std::abort();
        if (a.kind == Kind::Answer && a.answer == 0) std::abort();
        if (a.kind == Kind::Screenshot && a.text.empty()) std::abort();
        for (int v : {a.x0, a.y0, a.x1, a.y1})
            if (v < -32768 || v > 32767) std::abort();
        if (a.kind != Kind::Drag && !a.then.empty()) std::abort();
        for (const auto& [x, y] : a.then)
            if (x < -32768 || x > 32767 || y < -32768 || y > 32767) std::abort();
    }
    return 0;
}
