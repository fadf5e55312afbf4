// Tokens of a resource script, with the preprocessing the scripts use:
// `#include "file"` (relative to the including file), `#define NAME value`,
// line comments (`//`) and block comments.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rc/compile_error.h"

namespace ts::rc {

enum class TokenKind { End, Ident, Number, String, Punct };

// A piece of a string literal: UTF-8 text to convert, or bytes written as
// escapes (\x08, \a, \x01...) that go through unchanged.
struct StringPiece {
    bool raw = false;
    std::string bytes;
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // identifier, punctuation, or the literal's UTF-8 text
    std::int64_t number = 0;
    std::vector<StringPiece> pieces;  // strings
    SourcePos pos;

    bool is(TokenKind k) const { return kind == k; }
    bool isPunct(char c) const { return kind == TokenKind::Punct && text.size() == 1 && text[0] == c; }
    // An identifier equal to `word` without regard to case.
    bool isWord(const char* word) const;
};

// The directory part of a path ("." when there is none).
std::string DirectoryOf(const std::string& path);

// Reads tokens from a script and the files it includes.
class TokenStream {
public:
    explicit TokenStream(const std::string& path);
    ~TokenStream();

    const Token& peek();
    Token next();
    const SourcePos& pos() { return peek().pos; }

private:
    struct File;
    Token lex();
    Token lexRaw();
    void directive(File& f);
    void open(const std::string& path, const SourcePos& from);

    std::vector<std::unique_ptr<File>> files_;
    std::map<std::string, std::vector<Token>> defines_;
    std::vector<Token> pending_;  // expanded define tokens, in reverse order
    Token peeked_;
    bool hasPeeked_ = false;
    SourcePos lastEnd_;
};

} // namespace ts::rc
