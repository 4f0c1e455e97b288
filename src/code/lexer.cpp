/*
 * Splits source code into tokens, one statement at a time. LineLexer reads one physical line at a
 * time into the shared pending vector. Lexer::next keeps pulling lines through it until an End
 * token closes a statement, then hands that statement out. End tokens come from colons, from line
 * ends not continued by " _", and from a label's colon. Comments and Rem lines make no tokens, but
 * keepComments can collect them. Conditional-compilation lines are dropped whole. lex joins all
 * statements into one vector, with the End tokens left between them.
 */
#include "lexer.h"

#include "platform/textfile.h"
#include "platform/textrules.h"

#include <QString>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;

namespace kivra::code {

// A case-insensitive match on an unbracketed identifier only, so "[Rem]" or a string never passes
// for a keyword. A type character is kept apart from text, so "Left$" matches "Left".
bool Token::isWord(QStringView word) const
{
    if (kind != TokenKind::Identifier || bracketed || text.size() != word.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i)
        if (upperChar(text[i].unicode()) != upperChar(word[i].unicode()))
            return false;
    return true;
}

// Strips one quote from each end, each only if present, so an unterminated string still yields its
// text. Each doubled quote then becomes one: "a""b" gives a"b.
QString stringValue(const Token& token)
{
    QStringView v = token.text;
    if (v.startsWith(u'"'))
        v = v.sliced(1);
    if (v.endsWith(u'"'))
        v.chop(1);
    QString out = v.toString();
    out.replace(u"\"\""_s, u"\""_s);
    return out;
}

namespace {

bool isBlank(char16_t c)
{
    // U+3000, the full-width ideographic space, separates tokens just as a space does.
    return c == u' ' || c == u'\t' || c == 0x3000;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Letters of any script start a name (Japanese names are common in these projects).
bool isNameStart(char16_t c)
{
    // Any unit from U+0080 up starts a name, except the ideographic space and U+FEFF, so a byte
    // order mark never joins the name after it.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0x80 && c != 0x3000 && c != 0xFEFF);
}

bool isNamePart(char16_t c)
{
    return isNameStart(c) || isDigit(c) || c == u'_';
}

bool isTypeChar(char16_t c)
{
    // The language's type suffixes: % Integer, & Long, ! Single, # Double, @ Currency, $ String.
    return c == u'%' || c == u'&' || c == u'!' || c == u'#' || c == u'@' || c == u'$';
}

bool isHexDigit(char16_t c)
{
    return isDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

class LineLexer
{
public:
    // Appends to out, which it does not own; Lexer::State binds it to its pending vector.
    LineLexer(std::vector<Token>& out) : m_out(out) {}

    // Where read records each comment; null drops them.
    std::vector<Comment>* comments = nullptr;

    /// Reads one physical line; true when it goes on in the next line.
    bool read(QStringView line, int lineNo, bool lineStart)
    {
        m_line = line;
        m_lineNo = lineNo;
        // Tokens made before this line. A comment is marked whole-line only when the line begins a
        // statement and no token has been added since this point.
        const size_t before = m_out.size();
        const auto comment = [&](qsizetype at, bool rem) {
            if (comments)
                comments->push_back({line.sliced(at), lineNo, lineStart && m_out.size() == before, rem});
        };
        qsizetype i = 0;
        bool first = lineStart; // the first token of a physical line that begins a statement
        while (i < line.size()) {
            const char16_t c = line[i].unicode();
            if (isBlank(c)) {
                ++i;
                continue;
            }
            // The apostrophe's text is recorded and the line ends uncontinued, so nothing after a
            // comment carries on.
            if (c == u'\'') {
                comment(i + 1, false);
                return false;
            }
            // A continuation "_" needs a blank or the line start before it and only blanks after.
            // "a_" never gets here, because a name takes its underscores.
            if (c == u'_' && restIsBlank(i + 1) && (i == 0 || isBlank(line[i - 1].unicode())))
                return true;
            // #If, #ElseIf, #Else, #End and #Const lines at a statement start are dropped with no
            // tokens, so code under every branch is read.
            if (c == u'#' && atStatementStart() && isDirective(i + 1))
                return false;
            const bool wasFirst = first;
            first = false;
            if (c == u'"') {
                i = string(i);
            } else if (c == u'[') {
                i = bracketed(i);
            } else if (isNameStart(c) || c == u'_') {
                const bool statementStart = atStatementStart();
                const qsizetype end = name(i);
                const Token& t = m_out.back();
                // Rem is a comment only as a statement's first word. Its text starts right after
                // the word, blank included. On a continued line, or inside an expression, it stays
                // a name.
                if (statementStart && t.isWord(u"Rem")) {
                    m_out.pop_back();
                    comment(end, true);
                    return false;
                }
                // A name that opens a statement's line, followed by ":" but not ":=", is a label.
                // "Retry: x = 1" gives Label Retry, an End at the colon, then x = 1 as the next
                // statement.
                if (wasFirst && isLabelColon(end)) {
                    m_out.back().kind = TokenKind::Label;
                    i = skipBlanks(end) + 1;
                    push(TokenKind::End, i - 1, 1);
                    continue;
                }
                i = end;
            } else if (isDigit(c) ||
                       (c == u'.' && i + 1 < line.size() && isDigit(line[i + 1].unicode()) && !afterOperand())) {
                i = number(i);
                // A number opening such a line is a line number. "10 Print x" gives Label 10 with
                // Print x in the same statement, with no End between them.
                if (wasFirst)
                    m_out.back().kind = TokenKind::Label; // a line number
            } else if (c == u'&' && i + 1 < line.size() &&
                       (line[i + 1] == u'H' || line[i + 1] == u'h' || line[i + 1] == u'O' || line[i + 1] == u'o')) {
                // Both &H and &O scan hex digits. "&HFF&" gives Number "&HFF" with the Long type
                // character &.
                i = radixNumber(i);
            } else if (c == u'#' && dateEnd(i) > i) {
                const qsizetype end = dateEnd(i);
                push(TokenKind::Date, i, end - i);
                i = end;
            } else if (c == u':') {
                // ":=" is a named argument's operator, not a statement end.
                if (i + 1 < line.size() && line[i + 1] == u'=') {
                    push(TokenKind::Operator, i, 2);
                    i += 2;
                } else {
                    push(TokenKind::End, i, 1);
                    ++i;
                }
            } else if ((c == u'<' || c == u'>') && i + 1 < line.size() &&
                       (line[i + 1] == u'=' || (c == u'<' && line[i + 1] == u'>'))) {
                // Only <=, >= and <> pair up; "=<" stays two tokens.
                push(TokenKind::Operator, i, 2);
                i += 2;
            } else {
                // Every other unit is a one-unit operator, including ".", "!" and a "&" that is no
                // type character.
                push(TokenKind::Operator, i, 1);
                ++i;
            }
        }
        return false;
    }

private:
    void push(TokenKind kind, qsizetype at, qsizetype length)
    {
        // Made where it stays: a token copied in just after it was made waits for its own stores.
        Token& t = m_out.emplace_back();
        t.kind = kind;
        t.text = m_line.sliced(at, length);
        t.line = m_lineNo;
        t.column = int(at) + 1;
    }

    // m_out still holds earlier statements' tokens that are not yet handed out, so its last token
    // is an End when a new statement begins. On a continued line, it is the previous line's last
    // token instead.
    bool atStatementStart() const { return m_out.empty() || m_out.back().kind == TokenKind::End; }

    // A value just before: "x.5" is no number, ").5" neither.
    bool afterOperand() const
    {
        if (m_out.empty())
            return false;
        const Token& t = m_out.back();
        return t.kind == TokenKind::Identifier || t.kind == TokenKind::Number || t.isOp(u')');
    }

    bool restIsBlank(qsizetype from) const
    {
        for (qsizetype k = from; k < m_line.size(); ++k)
            if (!isBlank(m_line[k].unicode()))
                return false;
        return true;
    }

    qsizetype skipBlanks(qsizetype from) const
    {
        while (from < m_line.size() && isBlank(m_line[from].unicode()))
            ++from;
        return from;
    }

    bool isLabelColon(qsizetype from) const
    {
        const qsizetype k = skipBlanks(from);
        return k < m_line.size() && m_line[k] == u':' && (k + 1 >= m_line.size() || m_line[k + 1] != u'=');
    }

    bool isDirective(qsizetype from) const
    {
        const QStringView rest = m_line.sliced(from);
        for (const char16_t* word : {u"IF", u"ELSEIF", u"ELSE", u"END", u"CONST"}) {
            const QStringView w(word);
            // The word must end where the name ends, so "#Constant" is not a directive.
            if (startsWithUpper(rest, w) && (rest.size() == w.size() || !isNamePart(rest[w.size()].unicode())))
                return true;
        }
        return false;
    }

    qsizetype string(qsizetype at)
    {
        // Scans to the closing quote, stepping over doubled quotes. Without one, the string runs
        // to the line end.
        qsizetype k = at + 1;
        while (k < m_line.size()) {
            if (m_line[k] == u'"') {
                if (k + 1 < m_line.size() && m_line[k + 1] == u'"') {
                    k += 2;
                    continue;
                }
                ++k;
                break;
            }
            ++k;
        }
        push(TokenKind::String, at, k - at);
        return k;
    }

    qsizetype bracketed(qsizetype at)
    {
        qsizetype k = at + 1;
        while (k < m_line.size() && m_line[k] != u']')
            ++k;
        // The text leaves out the brackets, but the column is the "[" one. An unclosed bracket
        // takes the rest of the line.
        push(TokenKind::Identifier, at + 1, k - at - 1);
        m_out.back().bracketed = true;
        m_out.back().column = int(at) + 1;
        return typeCharAt(k < m_line.size() ? k + 1 : k);
    }

    qsizetype name(qsizetype at)
    {
        qsizetype k = at + 1;
        while (k < m_line.size() && isNamePart(m_line[k].unicode()))
            ++k;
        push(TokenKind::Identifier, at, k - at);
        return typeCharAt(k);
    }

    // A type character right after a name or number, unless it begins something else: "Form1!ctl"
    // is a bang, "a&b" a concatenation.
    qsizetype typeCharAt(qsizetype k)
    {
        if (k < m_line.size() && isTypeChar(m_line[k].unicode())) {
            const bool followedByName =
                k + 1 < m_line.size() &&
                (isNameStart(m_line[k + 1].unicode()) || m_line[k + 1] == u'[' || isDigit(m_line[k + 1].unicode()));
            // "x% = 1" sets % on x. "a&H10" leaves &H10 for a radix number.
            if (!followedByName) {
                m_out.back().typeChar = m_line[k].unicode();
                return k + 1;
            }
        }
        return k;
    }

    qsizetype number(qsizetype at)
    {
        qsizetype k = at;
        while (k < m_line.size() && isDigit(m_line[k].unicode()))
            ++k;
        if (k < m_line.size() && m_line[k] == u'.') {
            ++k;
            while (k < m_line.size() && isDigit(m_line[k].unicode()))
                ++k;
        }
        // An exponent E or D, with an optional sign, counts only when a digit follows: "1.5E+3" is
        // one token. Otherwise the number ends before the E, which starts a name.
        if (k + 1 < m_line.size() &&
            (m_line[k] == u'E' || m_line[k] == u'e' || m_line[k] == u'D' || m_line[k] == u'd')) {
            qsizetype e = k + 1;
            if (e < m_line.size() && (m_line[e] == u'+' || m_line[e] == u'-'))
                ++e;
            if (e < m_line.size() && isDigit(m_line[e].unicode())) {
                k = e;
                while (k < m_line.size() && isDigit(m_line[k].unicode()))
                    ++k;
            }
        }
        push(TokenKind::Number, at, k - at);
        return typeCharAt(k);
    }

    qsizetype radixNumber(qsizetype at)
    {
        qsizetype k = at + 2;
        while (k < m_line.size() && isHexDigit(m_line[k].unicode()))
            ++k;
        push(TokenKind::Number, at, k - at);
        return typeCharAt(k);
    }

    // "#1/2/1999#", "#12:30:00 PM#": the end after the closing #, or at when this # is no date
    // ("Print #1, x" numbers a file). Only digits, blanks, / - : . and AM/PM may stand inside.
    qsizetype dateEnd(qsizetype at) const
    {
        bool digit = false;
        bool separator = false;
        for (qsizetype k = at + 1; k < m_line.size(); ++k) {
            const char16_t c = m_line[k].unicode();
            if (c == u'#')
                return digit && separator ? k + 1 : at;
            if (isDigit(c)) {
                digit = true;
            } else if (c == u'/' || c == u'-' || c == u':' || c == u'.') {
                separator = true;
            } else if (c == u'A' || c == u'P' || c == u'a' || c == u'p' || c == u'M' || c == u'm') {
                continue;
            } else if (!isBlank(c)) {
                return at;
            }
        }
        return at;
    }

    std::vector<Token>& m_out;
    QStringView m_line;
    int m_lineNo = 0;
};

} // namespace

struct Lexer::State
{
    // The line lexer keeps a reference to pending itself, which stays valid because next only
    // swaps its contents.
    State(QStringView code) : lines(code), lexer(pending) {}
    LineCursor lines;
    // The tokens read and not yet handed out start at `start`: a line of many statements is
    // handed out statement by statement without moving the rest each time.
    std::vector<Token> pending;
    size_t start = 0;
    LineLexer lexer;
    // The last line read ended in "_", so the next physical line does not begin a statement.
    bool continued = false;

    // The first statement end at or after from, or pending.size().
    size_t endFrom(size_t from) const
    {
        for (size_t k = from; k < pending.size(); ++k)
            if (pending[k].kind == TokenKind::End)
                return k;
        return pending.size();
    }
};

// Counts from firstLine - 1, so the first line read gets firstLine.
Lexer::Lexer(QStringView code, int firstLine) : m_state(new State(code)), m_lineNo(firstLine - 1) {}

Lexer::~Lexer()
{
    delete m_state;
}

void Lexer::keepComments(std::vector<Comment>* comments)
{
    // Comments are collected only from lines read after this call; null stops collecting. The
    // vector is not owned.
    m_state->lexer.comments = comments;
}

bool Lexer::next(std::vector<Token>& statement)
{
    State& s = *m_state;
    // Statements left from a line of several are handed out before any new line is read.
    size_t end = s.endFrom(s.start);
    QStringView line;
    while (end == s.pending.size() && s.lines.next(line)) {
        ++m_lineNo;
        // Only the tokens of the new line are looked through for an end: a statement continued
        // over many lines is read in time linear in its length.
        const size_t before = s.pending.size();
        s.continued = s.lexer.read(line, m_lineNo, !s.continued);
        // A line ending without "_" closes what is pending with an empty End at column length + 1.
        // A blank or comment-only line with nothing pending adds none, so it gives no empty
        // statement.
        if (!s.continued && s.pending.size() > s.start && s.pending.back().kind != TokenKind::End) {
            Token t;
            t.kind = TokenKind::End;
            t.text = line.sliced(line.size());
            t.line = m_lineNo;
            t.column = int(line.size()) + 1;
            s.pending.push_back(t);
        }
        end = s.endFrom(before);
    }
    if (end == s.pending.size()) {
        // The code ended in a continued line: its statement ends with the code.
        if (s.pending.size() == s.start)
            return false;
        // The closing End takes the last token's line and column, with an empty text at that
        // token's end.
        Token t = s.pending.back();
        t.kind = TokenKind::End;
        t.text = t.text.sliced(t.text.size());
        s.pending.push_back(t);
        end = s.pending.size() - 1;
    }
    if (s.start == 0 && end + 1 == s.pending.size()) {
        // The usual case, one statement on its line: no tokens moved.
        statement.swap(s.pending);
        s.pending.clear();
    } else {
        // Otherwise the statement is copied out and start moves past its End. Once everything is
        // handed out, pending empties so it does not keep growing.
        statement.assign(s.pending.begin() + qsizetype(s.start), s.pending.begin() + qsizetype(end) + 1);
        s.start = end + 1;
        if (s.start == s.pending.size()) {
            s.pending.clear();
            s.start = 0;
        }
    }
    return true;
}

std::vector<Token> lex(QStringView code, int firstLine)
{
    // Empty code gives an empty vector. The texts still view the lines read, which must outlive
    // the result.
    std::vector<Token> out;
    std::vector<Token> statement;
    Lexer lexer(code, firstLine);
    while (lexer.next(statement))
        out.insert(out.end(), statement.begin(), statement.end());
    return out;
}

} // namespace kivra::code
