// The top level of resource scripts: resource names and types, expressions,
// texts, string tables and raw data.
#include "platform/rc/script_parser.h"
#include "platform/rc/inputs.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/kernel/resource.h"
#include "platform/rc/codepage.h"
#include "platform/rc/styles.h"
#include "platform/rc/vkeys.h"

namespace ts::rc {

namespace {

// Compiles a script in one pass: run() calls statement() until the end token, and statement()
// reads a name and a type, picks the parser for the body and passes the result to add(). The body
// parsers and the small helpers share the token stream ts_, deciding by a peek and consuming only
// what they accept. add() is the single way into out_ and refuses duplicates there. Errors leave
// through fail(), which throws, so no caller has to test for failure.
constexpr std::size_t kMaxDataFile = 16u << 20;

// Names a script may use where a number is expected.
const std::map<std::string, std::int64_t>& Constants()
{
    // Built once, on the first call, and shared by later ones. Keys are compared with regard to
    // case.
    static const std::map<std::string, std::int64_t> table = [] {
        std::map<std::string, std::int64_t> m;
// The name is turned into the key text, so a word added to one of these lists in styles.h becomes
// usable in scripts without a change here. Values widen from unsigned to 64 bits, so WS_POPUP
// stays the positive 0x80000000.
#define TS_ADD_CONSTANT_(NAME, VALUE) m[#NAME] = VALUE;
        TS_WINDOW_STYLES(TS_ADD_CONSTANT_)
        TS_DIALOG_STYLES(TS_ADD_CONSTANT_)
        TS_CONTROL_STYLES(TS_ADD_CONSTANT_)
        TS_MENU_FLAGS(TS_ADD_CONSTANT_)
        TS_VIRTUAL_KEYS(TS_ADD_CONSTANT_)
#undef TS_ADD_CONSTANT_
        // Dialog results, used as control ids.
        m["IDOK"] = 1;
        m["IDCANCEL"] = 2;
        m["IDABORT"] = 3;
        m["IDRETRY"] = 4;
        m["IDIGNORE"] = 5;
        m["IDYES"] = 6;
        m["IDNO"] = 7;
        return m;
    }();
    return table;
}

// Upper-cases ASCII letters, leaving both bytes of a double-byte character.
std::string UpperName(const std::string& s)
{
    std::string u = s;
    for (std::size_t i = 0; i < u.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(u[i]);
        // A trail byte can have the value of an ASCII letter: upper-casing the pair 0x83 0x61
        // would give 0x83 0x41, a different character. A lead byte at the very end just ends the
        // loop.
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            ++i;
            continue;
        }
        u[i] = static_cast<char>(std::toupper(c));
    }
    return u;
}

} // namespace

std::vector<CompiledResource> CompileScript(const std::string& path)
{
    ScriptParser parser(path);
    return parser.run();
}

// Moves the results out, so a parser serves for one run. An empty script gives an empty list.
std::vector<CompiledResource> ScriptParser::run()
{
    while (!ts_.peek().is(TokenKind::End)) statement();
    return std::move(out_);
}

void ScriptParser::fail(const SourcePos& pos, const std::string& message) const { throw CompileError(pos, message); }

// Describes the next token without consuming it, so call it before moving past the offending
// token.
void ScriptParser::unexpected(const std::string& wanted)
{
    const Token& t = ts_.peek();
    std::string got = t.is(TokenKind::End) ? "the end of the file" : "\"" + t.text + "\"";
    fail(t.pos, "expected " + wanted + ", found " + got);
}

void ScriptParser::expectPunct(char c)
{
    if (!acceptPunct(c)) unexpected(std::string("'") + c + "'");
}

// Consumes the token only on a match. After false the stream has not moved, which lets callers try
// one alternative after another.
bool ScriptParser::acceptPunct(char c)
{
    if (!ts_.peek().isPunct(c)) return false;
    ts_.next();
    return true;
}

bool ScriptParser::acceptWord(const char* word)
{
    if (!ts_.peek().isWord(word)) return false;
    ts_.next();
    return true;
}

void ScriptParser::beginBlock()
{
    if (!acceptWord("BEGIN") && !acceptPunct('{')) unexpected("BEGIN");
}

// Serves as the loop condition of the block readers. The end of the file is tested first, so an
// unclosed block is reported as such and not as a bad item. BEGIN and { are not paired with their
// closers: either closer ends either block.
bool ScriptParser::endBlock()
{
    if (ts_.peek().is(TokenKind::End)) fail(ts_.pos(), "missing END");
    return acceptWord("END") || acceptPunct('}');
}

// Accepts the words in any order and number, and discards them. Passes repeat until one finds
// nothing: for PURE DISCARDABLE the first takes PURE, the second DISCARDABLE, and the third ends
// the loop.
void ScriptParser::skipMemoryFlags()
{
    static const char* const kFlags[] = {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD", "LOADONCALL", "SHARED", "NONSHARED"};
    for (bool again = true; again;) {
        again = false;
        for (const char* f : kFlags) {
            if (acceptWord(f)) again = true;
        }
    }
}

// Reads one operand with its prefix operators, which therefore bind tighter than the binary ones:
// -1 + 3 is 2. The token reference t is still current in the later tests, because a failed accept
// does not advance the stream.
std::int64_t ScriptParser::primary()
{
    const Token& t = ts_.peek();
    if (t.is(TokenKind::Number)) return ts_.next().number;
    if (acceptPunct('(')) {
        std::int64_t v = expression();
        expectPunct(')');
        return v;
    }
    if (acceptPunct('-')) return -primary();
    // The mask keeps the complement a positive 32-bit value: ~0 is 0xFFFFFFFF, not -1. word()
    // therefore refuses ~0 although it accepts -1.
    if (acceptPunct('~') || acceptWord("NOT")) return ~primary() & 0xFFFFFFFFll;
    if (t.is(TokenKind::Ident)) {
        auto it = Constants().find(t.text);
        if (it == Constants().end()) fail(t.pos, "unknown name \"" + t.text + "\"");
        ts_.next();
        return it->second;
    }
    unexpected("a number");
}

// The four operators have equal rank and apply from left to right: 1 | 2 & 4 is (1 | 2) & 4 = 0,
// where C would give 1. Parentheses group otherwise.
std::int64_t ScriptParser::expression()
{
    std::int64_t v = primary();
    for (;;) {
        if (acceptPunct('|'))
            v |= primary();
        else if (acceptPunct('&'))
            v &= primary();
        else if (acceptPunct('+'))
            v += primary();
        else if (acceptPunct('-'))
            v -= primary();
        else
            return v;
    }
}

// Uses primary() and not expression(), which would swallow the '|' and lose the split between set
// and cleared bits. NOT is taken here before primary() can read it as a complement. WS_CHILD | NOT
// WS_VISIBLE gives set 0x40000000 and clear 0x10000000; apply() clears last, so the order of the
// words does not matter.
StyleBits ScriptParser::styles()
{
    StyleBits bits;
    // Tells a written style of 0 from no style at all.
    bits.given = true;
    do {
        if (acceptWord("NOT"))
            bits.clear |= static_cast<std::uint32_t>(primary());
        else
            bits.set |= static_cast<std::uint32_t>(primary());
    } while (acceptPunct('|'));
    return bits;
}

std::int16_t ScriptParser::coordinate()
{
    SourcePos at = ts_.pos();
    std::int64_t v = expression();
    if (v < -32768 || v > 32767) fail(at, "coordinate " + std::to_string(v) + " out of range");
    return static_cast<std::int16_t>(v);
}

std::uint16_t ScriptParser::word(const char* what)
{
    SourcePos at = ts_.pos();
    std::int64_t v = expression();
    // -1 is accepted as a spelling of 0xFFFF; other negative values fail below.
    if (v == -1) return 0xFFFF;
    if (v < 0 || v > 0xFFFF) fail(at, std::string(what) + " " + std::to_string(v) + " out of range");
    return static_cast<std::uint16_t>(v);
}

std::uint32_t ScriptParser::color()
{
    SourcePos at = ts_.pos();
    std::int64_t v = expression();
    if (v < 0 || v > 0xFFFFFF) fail(at, "a colour is 0xRRGGBB");
    return static_cast<std::uint32_t>(v);
}

std::string ScriptParser::text(const Token& t)
{
    std::string out;
    for (const StringPiece& piece : t.pieces) {
        // Raw pieces come from escapes and are already final bytes, so they bypass the conversion.
        // The remaining pieces are UTF-8 and are converted one by one, keeping their order.
        if (piece.raw) {
            out += piece.bytes;
            continue;
        }
        std::string converted, error;
        if (!Utf8ToCp932(piece.bytes, converted, error)) fail(t.pos, "text \"" + t.text + "\": " + error);
        out += converted;
    }
    return out;
}

std::string ScriptParser::textToken()
{
    if (!ts_.peek().is(TokenKind::String)) unexpected("a quoted text");
    return text(ts_.next());
}

// The quotes decide: "12" is a name, 12 an id.
NameOrId ScriptParser::textOrId()
{
    if (ts_.peek().is(TokenKind::String)) return NameOrId::Name(textToken());
    return NameOrId::Id(word("id"));
}

// Resolves against the directory of the file the token stands in. It uses the token's text as is,
// without the code page conversion that text() applies.
std::string ScriptParser::hostPath(const Token& t)
{
    for (const StringPiece& piece : t.pieces) {
        if (piece.raw) fail(t.pos, "escapes are not allowed in file names");
    }
    if (!t.text.empty() && t.text[0] == '/') return t.text;
    return DirectoryOf(t.pos.file) + "/" + t.text;
}

Bytes ScriptParser::readFile(const Token& nameToken, std::size_t limit)
{
    std::string path = hostPath(nameToken);
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(nameToken.pos, "cannot open file \"" + nameToken.text + "\"");
    NoteInput(path);
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // Checked before the buffer is allocated. A failed tellg() gives -1 and ends here too; a size
    // equal to the limit passes.
    if (size < 0 || static_cast<std::uint64_t>(size) > limit) fail(nameToken.pos, "file \"" + nameToken.text + "\" is too large");
    in.seekg(0);
    Bytes bytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) fail(nameToken.pos, "cannot read file \"" + nameToken.text + "\"");
    return bytes;
}

// Two entries clash when their types agree and either the id or the name does, so 5 "Main" MENU
// followed by MAIN MENU is refused. The same id under another type is fine.
void ScriptParser::add(CompiledResource r)
{
    const std::string upper = UpperName(r.name);
    const std::string upperType = UpperName(r.typeName);
    for (const CompiledResource& o : out_) {
        if (o.typeId != r.typeId || UpperName(o.typeName) != upperType) continue;
        // Id 0 and an empty name mean "not given"; without these tests, two resources that only
        // have names would clash on id 0.
        bool sameId = r.id != 0 && o.id == r.id;
        bool sameName = !r.name.empty() && UpperName(o.name) == upper;
        if (sameId || sameName)
            fail(r.pos, "duplicate resource " + (sameId ? std::to_string(r.id) : "\"" + r.name + "\"") + " (first at line " +
                            std::to_string(o.pos.line) + ")");
    }
    out_.push_back(std::move(r));
}

void ScriptParser::statement()
{
    // Handled first because a string table has no name before its keyword and adds one resource
    // per string, not a single one.
    if (ts_.peek().isWord("STRINGTABLE")) {
        ts_.next();
        stringTable();
        return;
    }
    CompiledResource r;
    r.pos = ts_.pos();
    Token first = ts_.next();
    if (first.is(TokenKind::Number)) {
        // 0 is refused because it stands for "no id" in a CompiledResource.
        if (first.number <= 0 || first.number > 0xFFFF) fail(first.pos, "resource id " + first.text + " out of range (1-65535)");
        r.id = static_cast<std::uint16_t>(first.number);
        // A quoted text is not accepted as a type, so a string after the number can only be the
        // name.
        if (ts_.peek().is(TokenKind::String)) r.name = text(ts_.next());  // a number and a name
    } else if (first.is(TokenKind::Ident)) {
        r.name = first.text;
    } else if (first.is(TokenKind::String)) {
        r.name = text(first);
        if (r.name.empty()) fail(first.pos, "empty resource name");
    } else {
        fail(first.pos, "expected a resource name or a statement, found \"" + first.text + "\"");
    }

    Token type = ts_.next();
    struct Kind {
        const char* word;
        std::uint16_t type;
        Bytes (ScriptParser::*parse)();
    };
    // Parsers listed here take no argument and return the bytes of the whole body. CURSOR and ICON
    // are handled below because they share one parser that needs a flag.
    static const Kind kKinds[] = {
        {"DIALOG", RT_DIALOG, &ScriptParser::dialog},
        {"MENU", RT_MENU, &ScriptParser::menu},
        {"ACCELERATORS", RT_ACCELERATOR, &ScriptParser::accelerators},
        {"BITMAP", RT_BITMAP, &ScriptParser::bitmap},
        {"RCDATA", RT_RCDATA, &ScriptParser::data},
    };
    for (const Kind& k : kKinds) {
        if (type.isWord(k.word)) {
            r.typeId = k.type;
            r.data = (this->*k.parse)();
            add(std::move(r));
            return;
        }
    }
    if (type.isWord("CURSOR") || type.isWord("ICON")) {
        bool icon = type.isWord("ICON");
        r.typeId = icon ? RT_ICON : RT_CURSOR;
        r.data = cursor(icon);
        add(std::move(r));
        return;
    }
    if (type.is(TokenKind::Number)) {
        if (type.number <= 0 || type.number > 0xFFFF) fail(type.pos, "resource type " + type.text + " out of range (1-65535)");
        // The body of a numbered type is read as plain data, even when the number equals that of a
        // built-in type.
        r.typeId = static_cast<std::uint16_t>(type.number);
    } else if (type.is(TokenKind::Ident)) {
        // One of these words in the type's place suggests that the first word was a misspelt
        // keyword: STRNGTABLE BEGIN is reported as unknown keyword "STRNGTABLE", not as a type
        // named BEGIN.
        static const char* const kReserved[] = {"BEGIN", "END", "STRINGTABLE", "MENUITEM", "POPUP", "CONTROL", "STYLE", "CAPTION"};
        for (const char* w : kReserved) {
            if (type.isWord(w)) fail(first.pos, "unknown keyword \"" + first.text + "\"");
        }
        // A custom type by name must be followed by its data, which tells it
        // from a misspelt keyword such as "DIALOGG".
        if (!ts_.peek().is(TokenKind::String) && !ts_.peek().isWord("BEGIN") && !ts_.peek().isPunct('{'))
            fail(type.pos, "unknown resource type or keyword \"" + type.text + "\"");
        r.typeName = type.text;
    } else {
        fail(type.pos, "expected a resource type after \"" + first.text + "\"");
    }
    r.data = data();
    add(std::move(r));
}

// Makes a resource of its own from every string, so add() also catches an id repeated in a later
// table.
void ScriptParser::stringTable()
{
    skipMemoryFlags();
    beginBlock();
    while (!endBlock()) {
        CompiledResource r;
        r.pos = ts_.pos();
        r.typeId = RT_STRING;
        r.id = word("string id");
        // 0 would mean "no id", and 0xFFFF is also what word() returns for -1.
        if (r.id == 0 || r.id == 0xFFFF) fail(r.pos, "string id out of range (1-65534)");
        acceptPunct(',');
        std::string s = textToken();
        r.data.assign(s.begin(), s.end());
        add(std::move(r));
    }
}

// Takes either a file name directly after the flags, limited to 16 MiB, or a block of numbers and
// texts.
Bytes ScriptParser::data()
{
    skipMemoryFlags();
    if (ts_.peek().is(TokenKind::String)) return readFile(ts_.next(), kMaxDataFile);
    beginBlock();
    Bytes out;
    bool first = true;
    while (!endBlock()) {
        // Items need a comma between them, and one before END is an error because a value must
        // follow it.
        if (!first) expectPunct(',');
        first = false;
        if (ts_.peek().is(TokenKind::String)) {
            std::string s = textToken();
            // Only the text's own bytes are added, with no terminating NUL.
            out.insert(out.end(), s.begin(), s.end());
            continue;
        }
        // Numbers are 16-bit words, 32 bits with an L suffix (little-endian).
        const Token& t = ts_.peek();
        // Width and position are taken from the first token before expression() moves the stream
        // on.
        bool isLong = t.is(TokenKind::Number) && !t.text.empty() && (t.text.back() == 'L' || t.text.back() == 'l');
        SourcePos at = t.pos;
        std::int64_t v = expression();
        // Signed and unsigned spellings both fit: -1 and 0xFFFF each store the bytes FF FF.
        if (v < -0x80000000ll || v > 0xFFFFFFFFll || (!isLong && (v < -32768 || v > 0xFFFF))) fail(at, "number out of range");
        int bytes = isLong ? 4 : 2;
        // Low byte first: 0x1234 is stored as 34 12.
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
    }
    return out;
}

} // namespace ts::rc
