#pragma once

#include <QStringView>

#include <cstdint>
#include <vector>

namespace kivra::code {

enum class TokenKind : std::uint8_t {
    Identifier, ///< a name or keyword; text without brackets or type character
    Number,     ///< 12, 1.5E3, &HFF, &O17, 10&
    String,     ///< text with its quotes, doubled quotes as written
    Date,       ///< #1/2/1999#, with its #
    Operator,   ///< one character, or <> <= >= :=
    Label,      ///< a line label ("Retry:") or line number at the start of a line
    End,        ///< the end of a statement: a line end (not continued) or ":"
};

/// A token of VB code: a view into the text it was read from, and where it starts.
struct Token
{
    QStringView text;
    int line = 0;   ///< from 1
    int column = 0; ///< from 1, in characters
    TokenKind kind = TokenKind::End;
    char16_t typeChar = 0; ///< % & ! # @ $ after an identifier or number, 0 when none
    bool bracketed = false;

    bool is(TokenKind k) const { return kind == k; }
    /// An identifier spelled word in any letter case (word: ASCII).
    template <qsizetype N> bool isWord(const char16_t (&word)[N]) const
    {
        // Most tokens differ in length: only those of the same length are compared.
        return text.size() == N - 1 && kind == TokenKind::Identifier && isWord(QStringView(word, N - 1));
    }
    bool isWord(QStringView word) const;
    /// An operator token spelled op.
    bool isOp(char16_t op) const { return kind == TokenKind::Operator && text.size() == 1 && text[0] == op; }
};

/// A comment: "' text" or "Rem text".
struct Comment
{
    QStringView text; ///< after the apostrophe or Rem
    int line = 0;
    /// Nothing but blanks before it on its line (and the line goes on no statement).
    bool wholeLine = false;
    bool rem = false; ///< written "Rem", not with an apostrophe
};

/// Reads code statement by statement, so that only one statement's tokens stand at a time.
class Lexer
{
public:
    /// code: the code part of a source file; firstLine: the number of its first line.
    Lexer(QStringView code, int firstLine = 1);
    ~Lexer();
    Lexer(const Lexer&) = delete;
    Lexer& operator=(const Lexer&) = delete;

    /// The tokens of the next statement, its End token last; false at the end of the code.
    bool next(std::vector<Token>& statement);
    /// The number of the last line read.
    int lastLine() const { return m_lineNo; }
    /// Where the comments of the lines read from now on go, in their order (none: nowhere).
    void keepComments(std::vector<Comment>* comments);

private:
    struct State;
    State* m_state;
    int m_lineNo = 0;
};

/// Reads the code part of a source file (its text after a form's description block) into tokens.
/// firstLine is the number of its first line in the file. Comments ("'" and Rem) and directive
/// lines (#If, #ElseIf, #Else, #End If, #Const) give no tokens, so every branch of a #If is read;
/// a line that ends in " _" goes on in the next one; every statement ends with an End token.
std::vector<Token> lex(QStringView code, int firstLine = 1);

/// The value of a String token: without its quotes, doubled quotes as one.
QString stringValue(const Token& token);

} // namespace kivra::code
