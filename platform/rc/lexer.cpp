// The tokenizer and preprocessor of resource scripts.
#include "platform/rc/lexer.h"
#include "platform/rc/inputs.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace ts::rc {

namespace {

// Turns a script into tokens while handling includes and defines. peek and next share a one-token
// buffer filled by lex, which replaces defined names by pushing their tokens on a pending stack
// and calls lexRaw when that stack is empty. lexRaw reads from the top of a stack of files and
// passes a # at line start to directive, which opens another file on the stack or records a
// define. Errors leave as CompileError.
constexpr int kMaxIncludeDepth = 32;
constexpr int kMaxDefineExpansions = 100000;

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string DirectoryOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Only the token's letters are raised to upper case, so word must be given in upper case. The
// final length test keeps a longer token from matching its prefix.
bool Token::isWord(const char* word) const
{
    if (kind != TokenKind::Ident) return false;
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (i >= text.size() || std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
    }
    return i == text.size();
}

struct TokenStream::File {
    std::string path;
    std::string text;
    std::size_t pos = 0;
    int line = 1;
    bool atLineStart = true;
    bool stopAtEnd = false;  // the body of a #define: ends the token run

    SourcePos here() const { return {path, line}; }
    bool done() const { return pos >= text.size(); }
    char cur() const { return pos < text.size() ? text[pos] : '\0'; }
    // Past the end this gives NUL, so lookahead needs no bounds check of its own.
    char ahead(std::size_t n) const { return pos + n < text.size() ? text[pos + n] : '\0'; }
};

TokenStream::TokenStream(const std::string& path) { open(path, {path, 0}); }
TokenStream::~TokenStream() = default;

void TokenStream::open(const std::string& path, const SourcePos& from)
{
    // The depth limit also ends a file that includes itself.
    if (static_cast<int>(files_.size()) >= kMaxIncludeDepth) throw CompileError(from, "includes nested too deeply: " + path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CompileError(from, "cannot open file \"" + path + "\"");
    NoteInput(path);
    std::ostringstream ss;
    ss << in.rdbuf();
    auto f = std::make_unique<File>();
    f->path = path;
    f->text = ss.str();
    if (f->text.compare(0, 3, "\xEF\xBB\xBF") == 0) f->pos = 3;  // a UTF-8 byte order mark
    files_.push_back(std::move(f));
}

// The reference shows the buffered token, which next() moves away, so copy what must outlive that
// call.
const Token& TokenStream::peek()
{
    if (!hasPeeked_) {
        peeked_ = lex();
        hasPeeked_ = true;
    }
    return peeked_;
}

Token TokenStream::next()
{
    peek();
    hasPeeked_ = false;
    return std::move(peeked_);
}

Token TokenStream::lex()
{
    static thread_local int expansions = 0;
    for (;;) {
        Token t;
        if (!pending_.empty()) {
            t = std::move(pending_.back());
            pending_.pop_back();
        } else {
            t = lexRaw();
            // The pending stack ran dry, so the last expansion ended and the count starts again.
            // Only an unbroken chain of replacements can reach the limit.
            expansions = 0;
        }
        if (t.kind == TokenKind::Ident) {
            auto it = defines_.find(t.text);
            if (it != defines_.end()) {
                if (++expansions > kMaxDefineExpansions) throw CompileError(t.pos, "a #define refers to itself: " + t.text);
                // Pushed in reverse because the stack pops from its end: a body of 1 + 2 goes in
                // as 2, +, 1 and comes out in order. The tokens return through the lookup above,
                // so names inside a body are expanded too.
                for (auto r = it->second.rbegin(); r != it->second.rend(); ++r) {
                    Token copy = *r;
                    // Errors then point to the place of use, not to the #define.
                    copy.pos = t.pos;
                    pending_.push_back(std::move(copy));
                }
                continue;
            }
        }
        return t;
    }
}

Token TokenStream::lexRaw()
{
    while (!files_.empty()) {
        File& f = *files_.back();
        // Blanks, line ends and comments.
        char c = f.cur();
        if (f.done()) {
            // Remembered for the End token, which is made after the files are gone.
            lastEnd_ = f.here();
            // Copied first, because pop_back destroys the File that f refers to.
            bool stop = f.stopAtEnd;
            files_.pop_back();
            // The end of a define body must yield End here; going on would read the enclosing file
            // into the definition. An included file just continues with its includer.
            if (stop) break;
            continue;
        }
        if (c == '\n') {
            ++f.line;
            ++f.pos;
            f.atLineStart = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++f.pos;
            continue;
        }
        if (c == '/' && f.ahead(1) == '/') {
            while (!f.done() && f.cur() != '\n') ++f.pos;
            continue;
        }
        if (c == '/' && f.ahead(1) == '*') {
            SourcePos start = f.here();
            f.pos += 2;
            while (!f.done() && !(f.cur() == '*' && f.ahead(1) == '/')) {
                if (f.cur() == '\n') ++f.line;
                ++f.pos;
            }
            if (f.done()) throw CompileError(start, "unterminated comment");
            f.pos += 2;
            continue;
        }
        // Blanks and comments leave atLineStart set, so a directive may follow them. After a token
        // on the same line, # is an unexpected character.
        if (c == '#' && f.atLineStart) {
            directive(f);
            continue;
        }
        f.atLineStart = false;

        Token t;
        t.pos = f.here();
        if (IsIdentStart(c)) {
            std::size_t start = f.pos;
            while (IsIdentChar(f.cur())) ++f.pos;
            t.kind = TokenKind::Ident;
            t.text = f.text.substr(start, f.pos - start);
            return t;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t start = f.pos;
            // A leading zero does not mean octal: 010 is ten.
            int base = 10;
            if (c == '0' && (f.ahead(1) == 'x' || f.ahead(1) == 'X')) {
                base = 16;
                f.pos += 2;
            }
            std::int64_t v = 0;
            int digits = 0;
            for (;; ++f.pos, ++digits) {
                int d = base == 16 ? HexValue(f.cur()) : (std::isdigit(static_cast<unsigned char>(f.cur())) ? f.cur() - '0' : -1);
                if (d < 0) break;
                v = v * base + d;
                // Tested after each digit, so v stays within 32 bits before the next
                // multiplication and cannot overflow its 64.
                if (v > 0xFFFFFFFFll) throw CompileError(t.pos, "number too large");
            }
            if (digits == 0) throw CompileError(t.pos, "malformed number");
            while (f.cur() == 'L' || f.cur() == 'l' || f.cur() == 'U' || f.cur() == 'u') ++f.pos;
            // Refuses a number that runs into a word, such as 12ab, instead of splitting it in
            // two.
            if (IsIdentChar(f.cur())) throw CompileError(t.pos, "malformed number \"" + f.text.substr(start, f.pos + 1 - start) + "\"");
            t.kind = TokenKind::Number;
            t.number = v;
            t.text = f.text.substr(start, f.pos - start);
            return t;
        }
        if (c == '"') {
            t.kind = TokenKind::String;
            ++f.pos;
            // Neighbouring characters of one kind share a piece. For a\tb the pieces are plain a,
            // raw tab and plain b, while text holds only ab.
            auto add = [&](bool raw, char ch) {
                if (t.pieces.empty() || t.pieces.back().raw != raw) t.pieces.push_back({raw, {}});
                t.pieces.back().bytes.push_back(ch);
                if (!raw) t.text.push_back(ch);
            };
            for (;;) {
                if (f.done() || f.cur() == '\n') throw CompileError(t.pos, "unterminated string");
                char ch = f.text[f.pos++];
                if (ch == '"') {
                    if (f.cur() == '"') {  // "" stands for one quote
                        ++f.pos;
                        add(false, '"');
                        continue;
                    }
                    break;
                }
                if (ch != '\\') {
                    add(false, ch);
                    continue;
                }
                if (f.done()) throw CompileError(t.pos, "unterminated string");
                char e = f.text[f.pos++];
                switch (e) {
                case 'n': add(true, '\n'); break;
                case 'r': add(true, '\r'); break;
                case 't': add(true, '\t'); break;
                case 'a': add(true, '\x08'); break;  // right-aligns a menu label
                case '0': add(true, '\0'); break;
                case '\\': add(false, '\\'); break;
                case '"': add(false, '"'); break;
                case 'x': {
                    // Exactly two digits are taken, so \x414 is byte 0x41 followed by the
                    // character 4.
                    int hi = HexValue(f.cur()), lo = HexValue(f.ahead(1));
                    if (hi < 0 || lo < 0) throw CompileError(t.pos, "\\x needs two hexadecimal digits");
                    f.pos += 2;
                    add(true, static_cast<char>(hi * 16 + lo));
                    break;
                }
                default: throw CompileError(t.pos, std::string("unknown escape \\") + e);
                }
            }
            return t;
        }
        if (std::string_view(",|(){}+-=~&").find(c) != std::string_view::npos) {
            ++f.pos;
            t.kind = TokenKind::Punct;
            t.text = std::string(1, c);
            return t;
        }
        throw CompileError(t.pos, std::string("unexpected character '") + c + "'");
    }
    // Once the stack is empty, further calls keep returning End at the same position.
    Token end;
    end.kind = TokenKind::End;
    end.pos = lastEnd_;
    return end;
}

void TokenStream::directive(File& f)
{
    SourcePos at = f.here();
    std::size_t end = f.text.find('\n', f.pos);
    if (end == std::string::npos) end = f.text.size();
    std::string line = f.text.substr(f.pos + 1, end - f.pos - 1);
    // Moved before anything is opened, so reading resumes at the line break, which lexRaw then
    // counts.
    f.pos = end;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipBlanks();
    std::size_t wordStart = i;
    while (i < line.size() && IsIdentChar(line[i])) ++i;
    std::string word = line.substr(wordStart, i - wordStart);
    skipBlanks();

    if (word == "include") {
        char close = i < line.size() && line[i] == '<' ? '>' : '"';
        if (i >= line.size() || (line[i] != '"' && line[i] != '<')) throw CompileError(at, "#include needs a quoted file name");
        std::size_t stop = line.find(close, i + 1);
        if (stop == std::string::npos) throw CompileError(at, "unterminated file name in #include");
        std::string name = line.substr(i + 1, stop - i - 1);
        // A relative name is resolved against the directory of the including file, in both the
        // quoted and the angle form.
        std::string path = !name.empty() && name[0] == '/' ? name : DirectoryOf(f.path) + "/" + name;
        open(path, at);
        return;
    }
    if (word == "define") {
        std::size_t nameStart = i;
        while (i < line.size() && IsIdentChar(line[i])) ++i;
        std::string name = line.substr(nameStart, i - nameStart);
        if (name.empty() || !IsIdentStart(name[0])) throw CompileError(at, "#define needs a name");
        // Only a parenthesis that touches the name is caught here. After a blank it belongs to the
        // body.
        if (i < line.size() && line[i] == '(') throw CompileError(at, "#define with parameters is not supported");
        // The rest of the line becomes a small file of its own, so lexRaw can tokenize it. With
        // atLineStart false, a # in it is not taken as a directive.
        auto body = std::make_unique<File>();
        body->path = f.path;
        body->text = line.substr(i);
        body->line = at.line;
        body->atLineStart = false;
        body->stopAtEnd = true;
        files_.push_back(std::move(body));
        std::vector<Token> tokens;
        for (;;) {
            // lexRaw leaves names unexpanded, so a body may use a name defined later; the lookup
            // happens at each use.
            Token t = lexRaw();
            if (t.kind == TokenKind::End) break;
            tokens.push_back(std::move(t));
        }
        // A repeated #define replaces the earlier one for tokens read from here on. An empty body
        // makes the name vanish.
        defines_[name] = std::move(tokens);
        return;
    }
    if (word == "pragma") return;  // "#pragma once" in shared headers
    throw CompileError(at, "unknown directive #" + word);
}

} // namespace ts::rc
