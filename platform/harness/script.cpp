/*
 * Turns a text script into a list of actions and plays them one at a time as user input. Parsing
 * checks each line in full and stores key codes, coordinates and code page 932 text, so spelling
 * mistakes show up before anything is played. Running then takes the next action, settles the
 * session and calls the input functions. Errors from both stages carry the file name and line
 * number, and a failed step ends the script.
 */
#include "platform/harness/script.h"

#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "platform/gdi/surface_dc.h"
#include "platform/harness/input.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/text.h"
#include "platform/rc/vkeys.h"

namespace ts::harness {

namespace {

using Kind = ScriptAction::Kind;

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Words of a line; "..." keeps blanks inside one word.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error)
{
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string w;
        // Quotes count only at the start of a word, and there is no way to write a quote inside
        // them. An empty pair gives an empty word.
        if (line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "unterminated quoted name";
                return false;
            }
            w = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
        }
        words.push_back(w);
    }
    return true;
}

// Takes a whole decimal word in the signed 16-bit range of screen coordinates; "12x" and 40000 are
// refused. `out` is left alone on failure, so callers can use this to test whether a word is a
// number at all.
bool Number(const std::string& word, int& out)
{
    if (word.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (*end || v < -32768 || v > 32767) return false;
    out = int(v);
    return true;
}

// Tries the everyday names first, then single letters and digits, function keys, and last the
// names of the virtual-key table. Returns 0 for an unknown name, which callers take as failure.
int KeyOfName(const std::string& name)
{
    struct Alias {
        const char* name;
        int vk;
    };
    static const Alias aliases[] = {{"Enter", VK_RETURN}, {"Return", VK_RETURN}, {"Esc", VK_ESCAPE},
        {"Escape", VK_ESCAPE}, {"Tab", VK_TAB}, {"Space", VK_SPACE}, {"Backspace", VK_BACK}, {"BS", VK_BACK},
        {"Delete", VK_DELETE}, {"Del", VK_DELETE}, {"Insert", VK_INSERT}, {"Ins", VK_INSERT}, {"Home", VK_HOME},
        {"End", VK_END}, {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT}, {"Left", VK_LEFT}, {"Right", VK_RIGHT},
        {"Up", VK_UP}, {"Down", VK_DOWN}};
    for (const Alias& a : aliases)
        if (Same(name, a.name)) return a.vk;
    // The virtual-key codes of letters and digits are their upper-case ASCII codes, so "a" and "A"
    // both give 0x41.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int n = 0;
        // The codes of the function keys follow one another, so F12 is VK_F1 + 11. Numbers outside
        // 1 to 16 fall through to the table.
        if (Number(name.substr(1), n) && n >= 1 && n <= 16) return VK_F1 + n - 1;
    }
// The table is a macro that applies its argument to each key, so this unrolls into one name test
// per key.
#define TS_VKEY_NAME_(NAME, VALUE)                                                                                     \
    if (Same(name, #NAME)) return VALUE;
    TS_VIRTUAL_KEYS(TS_VKEY_NAME_)
#undef TS_VKEY_NAME_
    return 0;
}

// A key held around the action: Shift, Ctrl (Control) or Alt, which the
// menus' shortcut labels call GRPH.
bool AddModifier(const std::string& mod, ScriptAction& a, std::string& error)
{
    if (Same(mod, "Shift"))
        a.modifiers.push_back(VK_SHIFT);
    else if (Same(mod, "Ctrl") || Same(mod, "Control"))
        a.modifiers.push_back(VK_CONTROL);
    else if (Same(mod, "Alt") || Same(mod, "Grph"))
        a.modifiers.push_back(VK_MENU);
    else {
        error = "unknown modifier '" + mod + "'";
        return false;
    }
    return true;
}

// Everything before the last separating plus is a modifier, kept in the order written:
// "Ctrl+Shift+F5" holds VK_CONTROL, then VK_SHIFT, and presses VK_F5.
bool ParseKey(const std::string& combo, ScriptAction& a, std::string& error)
{
    std::string rest = combo;
    for (;;) {
        std::size_t plus = rest.find('+');
        // A plus at the very end separates nothing and stays part of the key name.
        if (plus == std::string::npos || plus + 1 >= rest.size()) break;
        if (!AddModifier(rest.substr(0, plus), a, error)) return false;
        rest = rest.substr(plus + 1);
    }
    a.vk = KeyOfName(rest);
    if (!a.vk) error = "unknown key '" + rest + "'";
    return a.vk != 0;
}

// Reads the optional button word at index `at`. When it is absent the action keeps its default
// button; when present it must be the last word, so stray words are reported rather than ignored.
bool ParseButton(const std::vector<std::string>& w, std::size_t at, ScriptAction& a, std::string& error)
{
    if (w.size() <= at) return true;
    if (w.size() > at + 1) {
        error = "too many words";
        return false;
    }
    // Keys held while the button is used come first: Shift+left, Ctrl+Shift+right.
    std::string name = w[at];
    for (std::size_t plus; (plus = name.find('+')) != std::string::npos && plus + 1 < name.size();) {
        if (!AddModifier(name.substr(0, plus), a, error)) return false;
        name = name.substr(plus + 1);
    }
    if (Same(name, "left"))
        a.button = user::Button::Left;
    else if (Same(name, "right"))
        a.button = user::Button::Right;
    else if (Same(name, "middle"))
        a.button = user::Button::Middle;
    else {
        error = "unknown button '" + name + "'";
        return false;
    }
    return true;
}

// Reads `count` coordinates after the verb into x0, y0, x1, y1 in that order, so `count` can be at
// most 4. Words beyond them are left for the caller to judge.
bool ParsePoints(const std::vector<std::string>& w, int count, ScriptAction& a, std::string& error)
{
    int* fields[] = {&a.x0, &a.y0, &a.x1, &a.y1};
    if (int(w.size()) < 1 + count) {
        error = "'" + w[0] + "' needs " + std::to_string(count) + " coordinates";
        return false;
    }
    for (int i = 0; i < count; ++i)
        if (!Number(w[std::size_t(1 + i)], *fields[i])) {
            error = "'" + w[std::size_t(1 + i)] + "' is not a coordinate";
            return false;
        }
    return true;
}

// The points of a drag after its first two, while the words are numbers,
// then its button.
bool ParsePath(const std::vector<std::string>& w, ScriptAction& a, std::string& error)
{
    // Words 0 to 4 are the verb and the first two points. For "drag 0 0 10 10 20 20 left", (20,
    // 20) goes into `then`, and "left", not being a number, ends the loop and is read as the
    // button.
    std::size_t at = 5;
    int x = 0, y = 0;
    while (at < w.size() && Number(w[at], x)) {
        if (at + 1 >= w.size() || !Number(w[at + 1], y)) {
            error = "'" + w[at] + "' has no y coordinate beside it";
            return false;
        }
        a.then.emplace_back(x, y);
        at += 2;
    }
    return ParseButton(w, at, a, error);
}

// Returns 0 for an unknown name, which is free to mean that because the listed ids are all
// nonzero.
int AnswerOfName(const std::string& name)
{
    static const struct {
        const char* name;
        int id;
    } answers[] = {{"IDOK", IDOK}, {"IDCANCEL", IDCANCEL}, {"IDABORT", IDABORT}, {"IDRETRY", IDRETRY},
        {"IDIGNORE", IDIGNORE}, {"IDYES", IDYES}, {"IDNO", IDNO}};
    for (const auto& a : answers)
        if (Same(name, a.name)) return a.id;
    return 0;
}

// The text after the verb and one blank, as written.
std::string RestOfLine(const std::string& line, const std::string& verb)
{
    // Only one blank after the verb is a separator; further blanks belong to the text, as do those
    // at the end of the line.
    std::size_t at = line.find_first_not_of(" \t");
    at += verb.size();
    if (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    return at < line.size() ? line.substr(at) : std::string();
}

// Fills in one action from one line. The line must hold at least one word, since `w[0]` is read
// unchecked; Parse ensures this by skipping blank lines.
bool ParseLine(const std::string& line, ScriptAction& a, std::string& error)
{
    std::vector<std::string> w;
    if (!SplitWords(line, w, error)) return false;
    const std::string& verb = w[0];
    // `n` counts the verb too, so the message names one less: exactly(2) reports "takes 1
    // argument".
    auto exactly = [&](std::size_t n) {
        if (w.size() == n) return true;
        error = "'" + verb + "' takes " + std::to_string(n - 1) + " argument" + (n == 2 ? "" : "s");
        return false;
    };
    if (Same(verb, "key")) {
        a.kind = Kind::Key;
        return exactly(2) && ParseKey(w[1], a, error);
    }
    if (Same(verb, "type")) {
        a.kind = Kind::Type;
        // The text is taken from the raw line, not from the split words, which would lose its
        // blanks and quotes.
        std::string utf8 = RestOfLine(line, verb);
        if (utf8.empty()) {
            error = "'type' needs a text";
            return false;
        }
        if (!text::Utf8ToSjis(utf8, a.text)) {
            error = "the text has characters code page 932 does not have";
            return false;
        }
        return true;
    }
    if (Same(verb, "click") || Same(verb, "dblclick")) {
        a.kind = Same(verb, "click") ? Kind::Click : Kind::DoubleClick;
        return ParsePoints(w, 2, a, error) && ParseButton(w, 3, a, error);
    }
    if (Same(verb, "drag")) {
        a.kind = Kind::Drag;
        return ParsePoints(w, 4, a, error) && ParsePath(w, a, error);
    }
    if (Same(verb, "drop")) {
        a.kind = Kind::Drop;
        if (!ParsePoints(w, 2, a, error)) return false;
        // ParsePoints has made sure of the verb and two coordinates, so `begin() + 3` is valid
        // even when no file follows.
        a.files.assign(w.begin() + 3, w.end());
        if (a.files.empty()) error = "'drop' needs at least one file";
        return !a.files.empty();
    }
    if (Same(verb, "answer")) {
        a.kind = Kind::Answer;
        if (!exactly(2)) return false;
        a.answer = AnswerOfName(w[1]);
        if (!a.answer) error = "unknown answer '" + w[1] + "'";
        return a.answer != 0;
    }
    if (Same(verb, "wait")) {
        a.kind = Kind::Wait;
        return exactly(1);
    }
    if (Same(verb, "screenshot")) {
        a.kind = Kind::Screenshot;
        if (!exactly(2)) return false;
        a.text = w[1];
        return true;
    }
    error = "unknown action '" + verb + "'";
    return false;
}

// Relative names are taken from the current directory, because the mapping to DOS names is given a
// full path. If the directory cannot be read, the name goes back unchanged.
std::string AbsoluteHostPath(const std::string& path)
{
    if (!path.empty() && path[0] == '/') return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

// A script is read through the platform's files like any file a user
// names: only a regular file opens, and one over 1 MiB is no script.
bool ReadScriptFile(const std::string& hostPath, std::string& text)
{
    constexpr LONG kLargest = 1 << 20;
    std::string dos;
    if (!kernel::HostToDosPath(AbsoluteHostPath(hostPath), dos)) return false;
    const HFILE h = _lopen(dos.c_str(), OF_READ);
    if (h == HFILE_ERROR) return false;
    // Seeking to the end gives the size, which is checked before any memory is set aside for the
    // text; the second seek goes back for reading.
    const LONG size = _llseek(h, 0, SEEK_END_);
    bool ok = size >= 0 && size <= kLargest && _llseek(h, 0, SEEK_BEGIN) == 0;
    if (ok) {
        text.resize(static_cast<std::size_t>(size));
        // A short read counts as failure, so a script cut off in the middle is never parsed.
        ok = _hread(h, text.data(), size) == size;
    }
    _lclose(h);
    return ok;
}

} // namespace

bool Script::Load(const std::string& hostPath, std::string& error)
{
    std::string text;
    if (!ReadScriptFile(hostPath, text)) {
        error = hostPath + ": cannot read the script";
        return false;
    }
    return Parse(hostPath, text, error);
}

// Replaces whatever was loaded before and starts again at the first action. It is all or nothing:
// one bad line empties the list, so no half of a script can run.
bool Script::Parse(const std::string& file, const std::string& text, std::string& error)
{
    file_ = file;
    actions_.clear();
    next_ = 0;
    // A byte-order mark, as some editors write at the start of UTF-8 files.
    const bool bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
    std::istringstream lines(bom ? text.substr(3) : text);
    std::string line;
    // Blank lines and comments are counted as well, so the number matches what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        // getline leaves the CR of a CR LF line end, which would otherwise become part of the last
        // word or of typed text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        ScriptAction a;
        a.line = number;
        std::string reason;
        if (!ParseLine(line, a, reason)) {
            error = file + ":" + std::to_string(number) + ": " + reason;
            actions_.clear();
            return false;
        }
        actions_.push_back(std::move(a));
    }
    return true;
}

// Runs one action per call and succeeds without doing anything once the script is done, so a
// caller can go on calling it.
bool Script::RunNext(std::string& error)
{
    if (Done()) return true;
    const ScriptAction& a = actions_[next_++];
    auto fail = [&](const std::string& reason) {
        error = file_ + ":" + std::to_string(a.line) + ": " + reason;
        // Moves past the last action, so the steps after a failed one, which may depend on it, are
        // not played.
        next_ = actions_.size();
        return false;
    };
    // What the program was still doing is finished first, so the action meets a settled screen.
    Settle();
    switch (a.kind) {
    case Kind::Key: PressKey(a.vk, a.modifiers); break;
    case Kind::Type: TypeSjis(a.text); break;
    case Kind::Click:
    case Kind::DoubleClick:
    case Kind::Drag:
        // Modifiers go down before the mouse action and up after it in reverse order, as PressKey
        // does for keys. A Ctrl+Shift click presses Ctrl, Shift, clicks, then releases Shift,
        // Ctrl.
        for (int m : a.modifiers) PressKeyDown(m);
        if (a.kind == Kind::Click)
            ClickAt(a.x0, a.y0, a.button);
        else if (a.kind == Kind::DoubleClick)
            DoubleClickAt(a.x0, a.y0, a.button);
        else if (a.then.empty())
            DragFromTo(a.x0, a.y0, a.x1, a.y1, a.button);
        else
            DragThrough(a.x0, a.y0, a.x1, a.y1, a.then, a.button);
        for (auto it = a.modifiers.rbegin(); it != a.modifiers.rend(); ++it) PressKeyUp(*it);
        break;
    case Kind::Drop: {
        // Every name is checked before anything is dropped.
        std::vector<std::string> dos;
        // Names become DOS names here, when the step runs, so a file made by an earlier step can
        // be dropped.
        for (const std::string& f : a.files) {
            std::string name;
            BYTE attributes = 0;
            if (!kernel::HostToDosPath(AbsoluteHostPath(f), name)) return fail("'" + f + "' has no DOS name");
            // A path can have a DOS name without a file behind it; a nonzero result here means its
            // attributes could not be read.
            if (DosGetAttributes(name.c_str(), &attributes) != 0) return fail("no such file '" + f + "'");
            dos.push_back(name);
        }
        if (!DropAt(dos, a.x0, a.y0)) return fail("no window takes dropped files there");
        break;
    }
    case Kind::Answer: user::ScriptMessageBoxAnswer(a.answer); break;
    case Kind::Wait: Settle(); break;
    case Kind::Screenshot:
        if (!gdi::WritePng(gdi::Screen(), a.text)) return fail("cannot write '" + a.text + "'");
        break;
    }
    return true;
}

} // namespace ts::harness
