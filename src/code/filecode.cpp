#include "filecode.h"

#include "lexer.h"

#include "engine/sourceparts.h"
#include "platform/textrules.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;

namespace kivra::code {

namespace {

// The scope words in the order of Scope.
const std::array<QString, 7> kScopeWords = {QString(),   u"Public"_s, u"Private"_s, u"Friend"_s,
                                            u"Global"_s, u"Dim"_s,    u"Static"_s};

} // namespace

QString scopeText(Scope scope)
{
    return kScopeWords[size_t(scope)];
}

QString symbolKindText(SymbolKind kind)
{
    static const std::array<QString, 13> kTexts = {
        u"Sub"_s,      u"Function"_s, u"Property Get"_s, u"Property Let"_s, u"Property Set"_s, u"Declare"_s, u"Event"_s,
        u"Variable"_s, u"Constant"_s, u"Type"_s,         u"Enum"_s,         u"EnumMember"_s,   u"Control"_s,
    };
    return kTexts[size_t(kind)];
}

bool isProcedureKind(SymbolKind kind)
{
    return kind <= SymbolKind::PropertySet;
}

QString howText(How how)
{
    switch (how) {
    case How::Use:
        return u"use"_s;
    case How::AddressOf:
        return u"addressof"_s;
    case How::ByName:
        return u"byname"_s;
    case How::LateBound:
        return u"latebound"_s;
    }
    return {};
}

namespace {

// The reserved words of the language: never a name of the project.
bool isKeyword(const Token& t)
{
    static const std::vector<QString> kWords = [] {
        std::vector<QString> words{
            u"ADDRESSOF"_s,
            u"AND"_s,
            u"AS"_s,
            u"BYREF"_s,
            u"BYVAL"_s,
            u"CALL"_s,
            u"CASE"_s,
            u"CONST"_s,
            u"DECLARE"_s,
            u"DIM"_s,
            u"DO"_s,
            u"EACH"_s,
            u"ELSE"_s,
            u"ELSEIF"_s,
            u"EMPTY"_s,
            u"END"_s,
            u"ENUM"_s,
            u"EQV"_s,
            u"ERASE"_s,
            u"EVENT"_s,
            u"EXIT"_s,
            u"FALSE"_s,
            u"FOR"_s,
            u"FRIEND"_s,
            u"FUNCTION"_s,
            u"GET"_s,
            u"GLOBAL"_s,
            u"GOSUB"_s,
            u"GOTO"_s,
            u"IF"_s,
            u"IMP"_s,
            u"IMPLEMENTS"_s,
            u"IN"_s,
            u"IS"_s,
            u"LET"_s,
            u"LIKE"_s,
            u"LOOP"_s,
            u"ME"_s,
            u"MOD"_s,
            u"NEW"_s,
            u"NEXT"_s,
            u"NOT"_s,
            u"NOTHING"_s,
            u"NULL"_s,
            u"ON"_s,
            u"OPTION"_s,
            u"OPTIONAL"_s,
            u"OR"_s,
            u"PARAMARRAY"_s,
            u"PRESERVE"_s,
            u"PRIVATE"_s,
            u"PROPERTY"_s,
            u"PUBLIC"_s,
            u"RAISEEVENT"_s,
            u"REDIM"_s,
            u"RESUME"_s,
            u"RETURN"_s,
            u"SELECT"_s,
            u"SET"_s,
            u"STATIC"_s,
            u"STEP"_s,
            u"STOP"_s,
            u"SUB"_s,
            u"THEN"_s,
            u"TO"_s,
            u"TRUE"_s,
            u"TYPE"_s,
            u"TYPEOF"_s,
            u"UNTIL"_s,
            u"WEND"_s,
            u"WHILE"_s,
            u"WITH"_s,
            u"WITHEVENTS"_s,
            u"XOR"_s,
            // The built-in types: never a name of the project either.
            u"ANY"_s,
            u"BOOLEAN"_s,
            u"BYTE"_s,
            u"CURRENCY"_s,
            u"DATE"_s,
            u"DECIMAL"_s,
            u"DOUBLE"_s,
            u"INTEGER"_s,
            u"LONG"_s,
            u"OBJECT"_s,
            u"SINGLE"_s,
            u"STRING"_s,
            u"VARIANT"_s,
        };
        std::sort(words.begin(), words.end());
        return words;
    }();
    if (t.bracketed || t.text.size() < 2 || t.text.size() > 10)
        return false;
    const auto less = [](const QString& word, QStringView text) {
        for (qsizetype i = 0; i < std::min(word.size(), text.size()); ++i) {
            const char16_t a = word[i].unicode();
            const char16_t b = upperChar(text[i].unicode());
            if (a != b)
                return a < b;
        }
        return word.size() < text.size();
    };
    const auto at = std::lower_bound(kWords.begin(), kWords.end(), t.text, less);
    return at != kWords.end() && sameName(*at, t.text);
}

// An identifier that names something ("[]" names nothing).
bool isName(const Token& t)
{
    return t.kind == TokenKind::Identifier && !t.text.isEmpty();
}

bool isScopeWord(const Token& t)
{
    return t.isWord(u"Public") || t.isWord(u"Private") || t.isWord(u"Global") || t.isWord(u"Friend") ||
           t.isWord(u"Dim") || t.isWord(u"Static");
}

// A scope word as the language spells it, whatever the file's letter case ("PRIVATE" is Private).
QString scopeText(const Token& t)
{
    for (const QString& word : kScopeWords)
        if (!word.isEmpty() && t.isWord(word))
            return word;
    return t.text.toString();
}

Scope scopeOf(const QString& word)
{
    for (size_t i = 1; i < kScopeWords.size(); ++i)
        if (word == kScopeWords[i])
            return Scope(i);
    return Scope::None;
}

// A string literal's value that could be a procedure's name.
bool isNameLike(QStringView v)
{
    if (v.isEmpty() || v.size() > 255)
        return false;
    for (QChar c : v)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    return true;
}

// The texts of a file's names, each kept once: the same few names and types (i, s, Integer,
// String) stand in procedure after procedure, and copies of one QString share its characters.
class Texts
{
public:
    QString operator()(QStringView text)
    {
        const std::u16string_view key(text.utf16(), size_t(text.size()));
        const auto found = m_texts.find(key);
        if (found != m_texts.end())
            return found->second;
        QString kept = text.toString();
        // The key views the kept text's own characters, which never move while it is held here.
        m_texts.emplace(std::u16string_view(reinterpret_cast<const char16_t*>(kept.utf16()), size_t(kept.size())),
                        kept);
        return kept;
    }

private:
    std::unordered_map<std::u16string_view, QString> m_texts;
};

// "C:\dir", "c:\", "\\server\share": a path that names one machine's disk or share.
bool isAbsolutePath(QStringView v)
{
    const auto letter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (v.size() >= 3 && letter(v[0]) && v[1] == u':' && v[2] == u'\\')
        return true;
    // A UNC path names a server and then a share. A currency format such as "\\#,##0" (a
    // backslash is the yen sign in code page 932) starts the same way and is no path.
    if (v.size() < 5 || v[0] != u'\\' || v[1] != u'\\')
        return false;
    const auto serverChar = [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.' || c == u'$';
    };
    qsizetype i = 2;
    while (i < v.size() && serverChar(v[i]))
        ++i;
    return i > 2 && i + 1 < v.size() && v[i] == u'\\' && serverChar(v[i + 1]);
}

class Reader
{
public:
    Reader(FileCode& out, const std::vector<Token>& statement) : m_out(out), m_t(statement) {}

    /// Reads the statement now in the vector given at construction.
    void read() { statement(0, m_t.size() - 1); }
    /// After the last statement: a procedure never ended ends with the file.
    void finish(int lastLine)
    {
        if (m_proc >= 0) {
            m_out.procedures[size_t(m_proc)].lastLine = lastLine;
            endProcedure();
        }
    }

private:
    // ---- statements ----

    void statement(size_t b, size_t e)
    {
        while (b < e && m_t[b].kind == TokenKind::Label)
            ++b;
        if (b >= e)
            return;
        const Token& first = m_t[b];
        if (first.isWord(u"Attribute")) {
            // What stands before the attributes is a class's header, not its code.
            m_out.firstCodeLine = 0;
            attribute(b + 1, e);
            return;
        }
        if (first.isWord(u"Option")) {
            m_out.optionExplicit = m_out.optionExplicit || (b + 1 < e && m_t[b + 1].isWord(u"Explicit"));
        } else if (m_out.firstCodeLine == 0) {
            m_out.firstCodeLine = first.line;
        }
        m_statementLine = first.line;
        if (first.isWord(u"End") && b + 1 < e && endOfBlock(m_t[b + 1]))
            return;
        if (m_block == Block::Type) {
            typeMember(b, e);
            return;
        }
        if (m_block == Block::Enum) {
            enumMember(b, e);
            return;
        }
        if (m_proc >= 0) {
            ++procedure().statements;
            flow(b, e);
        }
        size_t k = b;
        QString scope;
        if (isScopeWord(first)) {
            scope = scopeText(first);
            ++k;
        }
        bool isStatic = first.isWord(u"Static");
        if (k < e && m_t[k].isWord(u"Static") && !scope.isEmpty()) {
            isStatic = true;
            ++k;
        }
        if (k >= e) {
            return;
        }
        const Token& word = m_t[k];
        if (word.isWord(u"Sub") || word.isWord(u"Function") || word.isWord(u"Property")) {
            header(k, e, first.isWord(u"Static") && scope == u"Static"_s ? QString() : scope, isStatic);
        } else if (word.isWord(u"Declare")) {
            declare(k + 1, e, !sameName(scope, u"Private"));
        } else if (word.isWord(u"Event")) {
            if (k + 1 < e && isName(m_t[k + 1])) {
                addSymbol(m_t[k + 1], SymbolKind::Event, true);
                parameters(k + 2, e, false);
            }
        } else if (word.isWord(u"Const")) {
            declarators(k + 1, e, true, isPublicScope(scope));
        } else if (word.isWord(u"Type") && m_proc < 0 && k + 1 < e && isName(m_t[k + 1])) {
            m_type = int(m_out.symbols.size());
            addSymbol(m_t[k + 1], SymbolKind::Type, !sameName(scope, u"Private"));
            m_block = Block::Type;
        } else if (word.isWord(u"Enum") && m_proc < 0 && k + 1 < e && isName(m_t[k + 1])) {
            m_enum = int(m_out.symbols.size());
            m_enumPublic = !sameName(scope, u"Private");
            addSymbol(m_t[k + 1], SymbolKind::Enum, m_enumPublic);
            m_block = Block::Enum;
        } else if (!scope.isEmpty() && !sameName(scope, u"Friend")) {
            declarators(k, e, false, isPublicScope(scope));
        } else if (word.isWord(u"Implements") && k + 1 < e) {
            m_out.implements.append(m_text(m_t[e - 1].text));
            uses(k + 1, e);
        } else if (word.isWord(u"Option")) {
            return;
        } else if (word.isWord(u"DefInt") || word.isWord(u"DefLng") || word.isWord(u"DefSng") ||
                   word.isWord(u"DefDbl") || word.isWord(u"DefCur") || word.isWord(u"DefStr") ||
                   word.isWord(u"DefBool") || word.isWord(u"DefByte") || word.isWord(u"DefDate") ||
                   word.isWord(u"DefObj") || word.isWord(u"DefVar") || word.isWord(u"DefDec")) {
            defLetters(k + 1, e);
            return;
        } else if (m_proc < 0 && m_lastProc >= 0) {
            // Code after a procedure's End, as in two branches of a #If that each end it: the
            // procedure's own, so that what it calls stays alive.
            m_proc = m_lastProc;
            uses(b, e);
            handoffs(b, e);
            m_proc = -1;
        } else {
            uses(b, e);
            if (m_proc >= 0)
                handoffs(b, e);
        }
    }

    // ---- objects handed to calls ----

    // The objects [b, e) hands to calls: where a statement starts (also after Then and Else of a
    // one-line If: "Call", a call without parentheses, "Set"), and in every "name(...)".
    void handoffs(size_t b, size_t e)
    {
        // Most statements are assignments without a call in parentheses or a one-line If: only
        // their start is looked at.
        bool parentheses = false;
        bool branches = false;
        for (size_t k = b; k < e; ++k) {
            parentheses = parentheses || m_t[k].isOp(u'(');
            branches = branches || m_t[k].isWord(u"Then") || m_t[k].isWord(u"Else");
        }
        // For each "(" and "," the next "," or ")" at its depth, and for each token the next
        // Then or Else: each call's arguments are found without reading the calls inside them or
        // the statements after them again, so a statement is read in linear time.
        if (parentheses) {
            m_next.assign(e + 1, e);
            m_open.clear();
        }
        for (size_t k = b; parentheses && k < e; ++k) {
            if (m_t[k].isOp(u'(')) {
                m_open.push_back(k);
            } else if (!m_open.empty() && (m_t[k].isOp(u',') || m_t[k].isOp(u')'))) {
                m_next[m_open.back()] = k;
                if (m_t[k].isOp(u','))
                    m_open.back() = k;
                else
                    m_open.pop_back();
            }
        }
        if (!branches) {
            statementCall(b, e);
        } else {
            m_segment.assign(e + 1, e);
            for (size_t k = e; k-- > b;)
                m_segment[k] = m_t[k].isWord(u"Then") || m_t[k].isWord(u"Else") ? k : m_segment[k + 1];
            for (size_t k = b; k < e; ++k)
                if (k == b || m_t[k - 1].isWord(u"Then") || m_t[k - 1].isWord(u"Else"))
                    statementCall(k, m_segment[k]);
        }
        for (size_t k = b + 1; parentheses && k < e; ++k) {
            if (m_t[k].isOp(u'(') && isName(m_t[k - 1]) && !isKeyword(m_t[k - 1])) {
                const Chain callee = chainBefore(k - 1, b);
                int place = 0;
                for (size_t at = k; at < e && (at == k || m_t[at].isOp(u',')); at = m_next[at])
                    argument(callee, place++, at + 1, m_next[at]);
            }
        }
    }

    // A chain of names that names what is called or set: "Foo", "a.b", ".b" in a With block,
    // "m_libs(0).Register" and "Me.Controls(\"sc\").AddObject" (expressions: their object's type
    // is not known here).
    struct Chain
    {
        size_t first = 0; ///< its first token
        size_t end = 0;   ///< the token after it (first: no chain)
        size_t last = 0;  ///< its last name, the member called
        bool expression = false;
    };

    // The ")" of the "(" at open, or the statement's end.
    size_t closeOf(size_t open) const
    {
        size_t at = open;
        do
            at = m_next[at];
        while (at < m_next.size() - 1 && m_t[at].isOp(u','));
        return at;
    }

    static bool isDot(const Token& t) { return t.isOp(u'.') || t.isOp(u'!'); }

    Chain chainAt(size_t k, size_t s) const
    {
        Chain c{k, k, k, false};
        size_t n = k;
        if (n < s && isDot(m_t[n])) {
            c.expression = true; // ".Method" in a With block
            ++n;
        }
        if (n >= s || !isName(m_t[n]) || (isKeyword(m_t[n]) && !m_t[n].isWord(u"Me")))
            return c;
        c.last = n++;
        while (n < s) {
            if (isDot(m_t[n]) && n + 1 < s && isName(m_t[n + 1])) {
                c.last = n + 1;
                n += 2;
                continue;
            }
            if (m_t[n].isOp(u'(')) {
                const size_t close = closeOf(n);
                if (close + 2 < s && isDot(m_t[close + 1]) && isName(m_t[close + 2])) {
                    c.expression = true;
                    c.last = close + 2;
                    n = close + 3;
                    continue;
                }
            }
            break;
        }
        c.end = n;
        return c;
    }

    // The chain of names that ends with the name at last ("a.b.Foo" of "a.b.Foo(").
    Chain chainBefore(size_t last, size_t b) const
    {
        Chain c{last, last + 1, last, false};
        while (c.first >= b + 2 && isDot(m_t[c.first - 1]) && isName(m_t[c.first - 2]))
            c.first -= 2;
        if (c.first > b && isDot(m_t[c.first - 1])) {
            --c.first; // ".Method(" in a With block, or "f(x).Method("
            c.expression = true;
        }
        return c;
    }

    // A statement [k, s) that may hand objects on without parentheses: "Foo a, b",
    // "obj.Method a", "Call Foo(a)", "lib.Register (\"x\"), Me", "Set a.b = value".
    void statementCall(size_t k, size_t s)
    {
        if (k >= s)
            return;
        if (m_t[k].isWord(u"Set")) {
            setStatement(k + 1, s);
            return;
        }
        const Chain callee = chainAt(m_t[k].isWord(u"Call") ? k + 1 : k, s);
        if (callee.end == callee.first || callee.end >= s || m_t[callee.end].isOp(u'=') ||
            (callee.end > callee.first + 1 && isDot(m_t[callee.end])))
            return;
        if (m_t[callee.end].isOp(u'(')) {
            // "Foo(a)" is read with the other calls in parentheses; "Foo (a), b" has more arguments.
            const size_t close = closeOf(callee.end);
            if (close + 1 >= s || !m_t[close + 1].isOp(u','))
                return;
        }
        int place = 0;
        for (const auto& [pb, pe] : commaParts(callee.end, s))
            argument(callee, place++, pb, pe);
    }

    // "Set a.b = value", "Set a.b(i) = value": a property of another object set to the value;
    // "Set x = New C" and "Set x = Me": what x may hold.
    void setStatement(size_t k, size_t s)
    {
        size_t eq = k;
        while (eq < s && !m_t[eq].isOp(u'='))
            ++eq;
        if (eq >= s)
            return;
        Chain target = chainAt(k, eq);
        if (target.end < eq && m_t[target.end].isOp(u'(') && closeOf(target.end) + 1 == eq)
            target.end = eq; // an indexed property: "Set lib.Clients(1) = Me"
        if (target.end != eq || target.end == target.first)
            return;
        if (target.last == k && !target.expression) {
            const size_t v = eq + 1;
            const QString variable = m_text(m_t[k].text);
            using V = Handoff::Value;
            if (v + 1 < s && m_t[v].isWord(u"New") && isName(m_t[s - 1]))
                m_out.made.push_back({variable, m_text(m_t[s - 1].text), V::New});
            else if (v + 1 == s && m_t[v].isWord(u"Me"))
                m_out.made.push_back({variable, QString(), V::Me});
            else if (isName(m_t[v]) && !isKeyword(m_t[v]) &&
                     (v + 1 == s || (m_t[v + 1].isOp(u'(') && closeOf(v + 1) + 1 == s)))
                m_out.made.push_back({variable, m_text(m_t[v].text), v + 1 == s ? V::Name : V::Result});
            if (target.end == target.last + 1)
                return; // "Set x = ...": a variable of the project's
        }
        value(target, -1, eq + 1, s);
    }

    // The argument [pb, pe) at place of the call named by callee.
    void argument(const Chain& callee, int place, size_t pb, size_t pe)
    {
        // "(Me)": one argument in parentheses of its own
        while (pe > pb + 2 && m_t[pb].isOp(u'(') && m_next[pb] == pe - 1 && m_t[pe - 1].isOp(u')')) {
            ++pb;
            --pe;
        }
        if (pb + 2 < pe && isName(m_t[pb]) && namesParameter(pb, pe)) {
            pb += 2; // a named argument: its place is not known here
            place = -1;
        }
        if (pb < pe && (m_t[pb].isWord(u"ByVal") || m_t[pb].isWord(u"ByRef")))
            ++pb;
        value(callee, place, pb, pe);
    }

    // The value [b, e) given to callee at place: recorded when it may be an object.
    void value(const Chain& callee, int place, size_t b, size_t e)
    {
        Handoff h;
        h.argument = place;
        if (e == b + 1 && m_t[b].isWord(u"Me")) {
            h.value = Handoff::Value::Me;
        } else if (e == b + 1 && isName(m_t[b]) && !isKeyword(m_t[b]) && m_t[b].typeChar == 0) {
            h.value = Handoff::Value::Name;
            h.name = m_text(m_t[b].text);
            if (const LocalName* l = findLocal(m_t[b].text)) {
                if (isScalarType(typeOf(l)))
                    return;
                h.isLocal = true;
                h.localType = typeOf(l);
                const std::vector<LocalName>& params = procedure().params;
                for (size_t i = 0; i < params.size(); ++i)
                    if (&params[i] == l)
                        h.parameter = int(i);
            }
        } else if (e >= b + 2 && m_t[b].isWord(u"New") && isName(m_t[e - 1])) {
            h.value = Handoff::Value::New;
            h.name = m_text(m_t[e - 1].text);
        } else if (e >= b + 3 && isName(m_t[b]) && !isKeyword(m_t[b]) && m_t[b + 1].isOp(u'(') &&
                   closeOf(b + 1) + 1 == e) {
            h.value = Handoff::Value::Result; // "Make()", "items(i)"
            h.name = m_text(m_t[b].text);
            if (const LocalName* l = findLocal(m_t[b].text)) {
                h.isLocal = true; // an element of an array of the procedure's
                h.localType = typeOf(l);
            }
        } else {
            return;
        }
        Use& c = h.callee;
        c.name = m_text(m_t[callee.last].text);
        c.line = m_t[b].line;
        c.column = m_t[b].column;
        c.procedure = m_proc;
        const size_t names = (callee.last - callee.first) / 2 + 1; // "a.b.c": three
        if (callee.expression || names > 3) {
            c.qualifier = u"?"_s;
        } else if (names == 3) {
            qualify(c, m_t[callee.first + 2], &m_t[callee.first]);
        } else if (names == 2) {
            qualify(c, m_t[callee.first]);
        } else if (findLocal(m_t[callee.last].text)) {
            h.calleeIsLocal = true; // an array of the procedure's, indexed
        }
        m_out.handoffs.push_back(std::move(h));
    }

    // A type whose values are never objects.
    static bool isScalarType(QStringView type)
    {
        for (const char16_t* word : {u"Long", u"Integer", u"String", u"Boolean", u"Double", u"Single", u"Byte", u"Date",
                                     u"Currency", u"Decimal", u"LongLong", u"LongPtr"})
            if (sameName(type, QStringView(word)))
                return true;
        return false;
    }

    static bool isPublicScope(const QString& scope) { return sameName(scope, u"Public") || sameName(scope, u"Global"); }

    bool endOfBlock(const Token& what)
    {
        if (what.isWord(u"Type") || what.isWord(u"Enum")) {
            if (m_block == Block::None)
                return false;
            m_block = Block::None;
            return true;
        }
        if ((what.isWord(u"Sub") || what.isWord(u"Function") || what.isWord(u"Property")) && m_proc >= 0) {
            procedure().lastLine = what.line;
            endProcedure();
            m_lastProc = m_proc;
            m_proc = -1;
            return true;
        }
        return false;
    }

    // What a procedure leaves when it ends: its "On Error Resume Next" that nothing undid.
    void endProcedure()
    {
        for (Mark& m : m_resumeNext)
            m_out.marks.push_back(std::move(m));
        m_resumeNext.clear();
        m_depth = 0;
    }

    // ---- flow: the metrics and the statements checks look for ----

    void flow(size_t b, size_t e)
    {
        const Token& first = m_t[b];
        Metrics& m = procedure().metrics;
        if (first.isWord(u"If")) {
            if (m_t[e - 1].isWord(u"Then")) // a block If: nothing after Then
                open();
        } else if (first.isWord(u"ElseIf")) {
            ++m.complexity;
        } else if (first.isWord(u"Case")) {
            if (!(b + 1 < e && m_t[b + 1].isWord(u"Else")))
                ++m.complexity;
        } else if (first.isWord(u"For") || first.isWord(u"Do") || first.isWord(u"While")) {
            ++m.complexity;
            open();
        } else if (first.isWord(u"Select") || first.isWord(u"With")) {
            open();
        } else if (first.isWord(u"End") && b + 1 < e &&
                   (m_t[b + 1].isWord(u"If") || m_t[b + 1].isWord(u"Select") || m_t[b + 1].isWord(u"With"))) {
            close(1);
        } else if (first.isWord(u"Loop") || first.isWord(u"Wend")) {
            close(1);
        } else if (first.isWord(u"Next")) {
            // "Next i, j" ends two loops.
            int loops = 1;
            for (size_t k = b + 1; k < e; ++k)
                loops += m_t[k].isOp(u',') ? 1 : 0;
            close(loops);
        }
        for (size_t k = b; k < e; ++k) {
            const Token& t = m_t[k];
            if (k > b && (m_t[k - 1].isOp(u'.') || m_t[k - 1].isOp(u'!')))
                continue; // a member of that name
            // Where a statement starts, also after Then and Else of a one-line If.
            const bool starts = k == b || m_t[k - 1].isWord(u"Then") || m_t[k - 1].isWord(u"Else");
            // "On Error" and its old synonym "On Local Error" just before k.
            const bool onError =
                k >= 2 && m_t[k - 1].isWord(u"Error") &&
                (m_t[k - 2].isWord(u"On") || (k >= 3 && m_t[k - 2].isWord(u"Local") && m_t[k - 3].isWord(u"On")));
            if (starts && t.isWord(u"If")) {
                ++m.complexity; // "If a Then x Else If b Then y" decides twice
            } else if ((t.isWord(u"GoTo") || t.isWord(u"GoSub")) && !onError) {
                mark(MarkKind::GoTo, t);
            } else if (t.isWord(u"GoTo") && onError) {
                m_resumeNext.clear(); // the errors are handled again from here
            } else if (starts && t.isWord(u"Stop") && (k + 1 == e || m_t[k + 1].isWord(u"Else"))) {
                mark(MarkKind::Stop, t);
            } else if (starts && t.isWord(u"On")) {
                const size_t error = k + 1 < e && m_t[k + 1].isWord(u"Local") ? k + 2 : k + 1;
                if (error + 2 < e && m_t[error].isWord(u"Error") && m_t[error + 1].isWord(u"Resume") &&
                    m_t[error + 2].isWord(u"Next"))
                    m_resumeNext.push_back({MarkKind::ResumeNext, t.line, t.column, m_proc, QString()});
            }
        }
    }

    void open()
    {
        Metrics& m = procedure().metrics;
        m.nesting = std::max(m.nesting, ++m_depth);
    }
    void close(int blocks) { m_depth = std::max(0, m_depth - blocks); }

    void mark(MarkKind kind, const Token& t, const QString& text = {})
    {
        m_out.marks.push_back({kind, t.line, t.column, m_proc, text});
    }

    // "DefInt A-Z", "DefLng I-N, X": the letters whose names get that type.
    void defLetters(size_t k, size_t e)
    {
        const auto letter = [](const Token& t) {
            const char16_t c = t.text.isEmpty() ? 0 : upperChar(t.text[0].unicode());
            return t.text.size() == 1 && c >= u'A' && c <= u'Z' ? int(c - u'A') : -1;
        };
        for (const auto& [b, end] : commaParts(k, e)) {
            const int from = b < end ? letter(m_t[b]) : -1;
            const int to = b + 2 < end && m_t[b + 1].isOp(u'-') ? letter(m_t[b + 2]) : from;
            for (int c = from; c >= 0 && c <= to; ++c)
                m_out.defTyped[size_t(c)] = true;
        }
    }

    void attribute(size_t k, size_t e)
    {
        if (k >= e || !isName(m_t[k]))
            return;
        if (m_t[k].isWord(u"VB_Name")) {
            for (size_t s = k + 1; s < e; ++s)
                if (m_t[s].is(TokenKind::String))
                    m_out.objectName = stringValue(m_t[s]);
            return;
        }
        if (m_t[k].isWord(u"VB_Exposed")) {
            for (size_t n = k + 1; n < e; ++n)
                if (m_t[n].isWord(u"True"))
                    m_out.exposed = true;
            return;
        }
        // "Attribute Item.VB_UserMemId = 0": Item is the default member.
        if (k + 2 < e && m_t[k + 1].isOp(u'.') && m_t[k + 2].isWord(u"VB_UserMemId"))
            m_userMemIds.append(m_text(m_t[k].text));
    }

    // ---- declarations ----

    void header(size_t k, size_t e, const QString& scope, bool isStatic)
    {
        Procedure p;
        p.scope = scopeOf(scope);
        p.isStatic = isStatic;
        if (m_t[k].isWord(u"Sub")) {
            p.kind = SymbolKind::Sub;
        } else if (m_t[k].isWord(u"Function")) {
            p.kind = SymbolKind::Function;
        } else {
            ++k;
            if (k >= e)
                return;
            if (m_t[k].isWord(u"Get"))
                p.kind = SymbolKind::PropertyGet;
            else if (m_t[k].isWord(u"Let"))
                p.kind = SymbolKind::PropertyLet;
            else if (m_t[k].isWord(u"Set"))
                p.kind = SymbolKind::PropertySet;
            else
                return;
        }
        ++k;
        if (k >= e || !isName(m_t[k]))
            return;
        p.name = m_text(m_t[k].text);
        p.line = m_t[k].line;
        p.column = m_t[k].column;
        p.lastLine = p.line;
        p.metrics.firstLine = m_statementLine;
        if (p.kind == SymbolKind::Function || p.kind == SymbolKind::PropertyGet) {
            const size_t close = k + 1 < e && m_t[k + 1].isOp(u'(') ? matching(k + 1, e) : k;
            p.typed = m_t[k].typeChar != 0 || (close + 1 < e && m_t[close + 1].isWord(u"As"));
            if (close + 1 < e && m_t[close + 1].isWord(u"As"))
                p.returnType = typeAfter(close + 1, e);
        }
        if (m_proc >= 0) { // a header before the last one ended (two branches of a #If)
            procedure().lastLine = m_t[k].line - 1;
            endProcedure();
        }
        m_out.procedures.push_back(std::move(p));
        m_proc = int(m_out.procedures.size()) - 1;
        m_paramTypes.clear();
        m_localTypes.clear();
        parameters(k + 1, e, true);
    }

    // "(a As Long, Optional ByVal b As T = X) As R" after a procedure's or Declare's name.
    void parameters(size_t k, size_t e, bool asLocals)
    {
        if (k < e && m_t[k].isOp(u'(')) {
            const size_t close = matching(k, e);
            const auto parts = commaParts(k + 1, close);
            if (asLocals)
                procedure().params.reserve(parts.size());
            for (const auto& [b, end] : parts) {
                size_t n = b;
                bool paramArray = false;
                while (n < end && (m_t[n].isWord(u"Optional") || m_t[n].isWord(u"ByVal") || m_t[n].isWord(u"ByRef") ||
                                   m_t[n].isWord(u"ParamArray"))) {
                    paramArray = paramArray || m_t[n].isWord(u"ParamArray");
                    ++n;
                }
                if (n >= end || !isName(m_t[n]))
                    continue;
                if (asLocals) {
                    procedure().params.push_back(local(m_t[n], typeAfter(n + 1, end), false, true));
                    procedure().params.back().typed = procedure().params.back().typed || paramArray;
                    procedure().params.back().paramArray = paramArray;
                }
                uses(n + 1, end);
            }
            k = close + 1;
        }
        uses(k, e);
    }

    void declare(size_t k, size_t e, bool isPublic)
    {
        if (k < e && m_t[k].isWord(u"PtrSafe")) // "Declare PtrSafe Function": VBA7's mark, no name
            ++k;
        if (k < e && (m_t[k].isWord(u"Sub") || m_t[k].isWord(u"Function")))
            ++k;
        if (k >= e || !isName(m_t[k]))
            return;
        addSymbol(m_t[k], SymbolKind::Declare, isPublic);
        ++k;
        while (k < e && !m_t[k].isOp(u'('))
            ++k; // Lib "x" Alias "y"
        parameters(k, e, false);
    }

    // "a As Long, b(MAX) As T" or, for constants, "A = 1, B As Long = A + 1".
    void declarators(size_t k, size_t e, bool constants, bool isPublic)
    {
        for (const auto& [b, end] : commaParts(k, e)) {
            size_t n = b;
            bool withEvents = false;
            if (n < end && m_t[n].isWord(u"WithEvents")) {
                withEvents = true;
                ++n;
            }
            if (n >= end || !isName(m_t[n]))
                continue;
            const Token& name = m_t[n];
            const QString type = typeAfter(n + 1, end);
            if (m_proc >= 0) {
                procedure().locals.push_back(local(name, type, constants, false));
            } else {
                addSymbol(name, constants ? SymbolKind::Constant : SymbolKind::Variable, isPublic);
                m_out.symbols.back().type = type;
                m_out.symbols.back().withEvents = withEvents;
                m_out.symbols.back().typed = constants || !type.isEmpty() || name.typeChar != 0;
            }
            uses(n + 1, end);
        }
    }

    void typeMember(size_t b, size_t e)
    {
        if (!isName(m_t[b]))
            return;
        m_out.typeMembers.push_back({m_text(m_t[b].text), m_t[b].line, m_t[b].column, m_type});
        uses(b + 1, e);
    }

    void enumMember(size_t b, size_t e)
    {
        if (!isName(m_t[b]))
            return;
        addSymbol(m_t[b], SymbolKind::EnumMember, m_enumPublic);
        m_out.symbols.back().enumIndex = m_enum;
        uses(b + 1, e);
    }

    void addSymbol(const Token& name, SymbolKind kind, bool isPublic)
    {
        ModuleSymbol s;
        s.name = m_text(name.text);
        s.kind = kind;
        s.isPublic = isPublic;
        s.line = name.line;
        s.column = name.column;
        m_out.symbols.push_back(std::move(s));
    }

    // A local or parameter of the procedure being read; its type is the reader's to know, for the
    // file's reading only.
    LocalName local(const Token& name, const QString& type, bool isConst, bool parameter)
    {
        LocalName l;
        l.name = m_text(name.text);
        (parameter ? m_paramTypes : m_localTypes).push_back(type);
        l.typed = isConst || !type.isEmpty() || name.typeChar != 0;
        l.line = name.line;
        l.column = name.column;
        l.isConst = isConst;
        return l;
    }

    // The type after "As" ("Class1", "Project1.Class1"; "New" left out) in [k, e), as one of the
    // file's kept texts: most types are one word that many declarations share.
    QString typeAfter(size_t k, size_t e)
    {
        for (; k < e; ++k) {
            if (!m_t[k].isWord(u"As"))
                continue;
            ++k;
            if (k < e && m_t[k].isWord(u"New"))
                ++k;
            if (k >= e || !m_t[k].is(TokenKind::Identifier))
                return {};
            if (k + 1 >= e || !m_t[k + 1].isOp(u'.'))
                return m_text(m_t[k].text);
            QString type;
            while (k < e && m_t[k].is(TokenKind::Identifier)) {
                type += m_t[k].text;
                if (k + 1 < e && m_t[k + 1].isOp(u'.')) {
                    type += u'.';
                    k += 2;
                } else {
                    break;
                }
            }
            return m_text(type);
        }
        return {};
    }

    // ---- uses ----

    // The names that [b, e) uses (a declaration's own names stand before b).
    void uses(size_t b, size_t e)
    {
        bool addressOf = false;
        for (size_t k = b; k < e; ++k) {
            const Token& t = m_t[k];
            if (t.kind == TokenKind::String) {
                stringName(t);
                continue;
            }
            if (!isName(t))
                continue;
            const bool member = k > b && (m_t[k - 1].isOp(u'.') || m_t[k - 1].isOp(u'!'));
            if (!member && isKeyword(t)) { // after "." a member may be named [Type]
                addressOf = t.isWord(u"AddressOf");
                continue;
            }
            const bool wasAddressOf = addressOf;
            // "AddressOf Module1.Proc": the address is of the last name.
            addressOf = wasAddressOf && k + 1 < e && m_t[k + 1].isOp(u'.');
            if (namesParameter(k, e))
                continue; // a named argument: the callee's parameter
            if (member) {
                qualified(k, b, wasAddressOf);
                continue;
            }
            if (t.isWord(u"CallByName"))
                callByName(k + 1, e);
            if (countLocal(t.text))
                continue;
            if (m_proc >= 0 && returnsValue(procedure().kind) && sameName(procedure().name, t.text) && !wasAddressOf)
                continue; // the function's own name: its return value
            addUse(t, wasAddressOf && !addressOf ? How::AddressOf : How::Use);
        }
    }

    // A string that could be a procedure's name: kept by the key of its text.
    void stringName(const Token& t)
    {
        QStringView v = t.text.sliced(1); // a quote starts every string
        if (v.endsWith(u'"'))
            v.chop(1);
        if (isAbsolutePath(v))
            mark(MarkKind::Path, t, v.toString());
        if (!isNameLike(v)) // a doubled quote inside is no name either
            return;
        m_out.names[nameKey(v)].push_back({t.line, t.column, m_proc});
    }

    void qualified(size_t k, size_t b, bool addressOf)
    {
        Use u;
        const size_t dot = k - 1;
        // "A.B.Name": B is the qualifier, A its own ("Project1.Module1.Proc").
        const bool chained = dot > b && isName(m_t[dot - 1]) && dot - 1 > b && isDot(m_t[dot - 2]);
        if (chained && dot - 2 > b && isName(m_t[dot - 3]) && !(dot - 3 > b && isDot(m_t[dot - 4]))) {
            qualify(u, m_t[dot - 1], &m_t[dot - 3]);
        } else if (dot > b && isName(m_t[dot - 1]) && !chained) {
            qualify(u, m_t[dot - 1]);
        } else {
            u.qualifier = u"?"_s; // an expression, or ".Name" in a With block
        }
        addUse(m_t[k], addressOf ? How::AddressOf : How::Use, std::move(u));
    }

    // u's qualifier: q alone ("Me", a local with its type, another name), or q after outer
    // ("A.B.Name").
    void qualify(Use& u, const Token& q, const Token* outer = nullptr)
    {
        if (outer) {
            u.qualifier = m_text(q.text);
            u.outerQualifier = m_text(outer->text);
        } else if (q.isWord(u"Me")) {
            u.qualifier = u"Me"_s;
        } else {
            u.qualifier = m_text(q.text);
            if (const LocalName* l = findLocal(q.text)) {
                u.qualifierIsLocal = true;
                u.qualifierType = typeOf(l);
            }
        }
    }

    // "name:=": the token at k names the callee's parameter.
    bool namesParameter(size_t k, size_t e) const
    {
        return k + 1 < e && m_t[k + 1].kind == TokenKind::Operator && m_t[k + 1].text == u":=";
    }

    // u: the qualifier's part, filled by the caller.
    void addUse(const Token& t, How how, Use u = {})
    {
        u.name = m_text(t.text);
        u.line = t.line;
        u.column = t.column;
        u.procedure = m_proc;
        u.how = how;
        m_out.uses.push_back(std::move(u));
    }

    static bool returnsValue(SymbolKind kind)
    {
        return kind == SymbolKind::Function || kind == SymbolKind::PropertyGet;
    }

    // A use of a local counts for every local of that name: two branches of a #If may each
    // declare it.
    bool countLocal(QStringView name)
    {
        if (m_proc < 0)
            return false;
        bool found = false;
        for (std::vector<LocalName>* list : {&procedure().params, &procedure().locals})
            for (LocalName& l : *list)
                if (sameName(l.name, name)) {
                    ++l.uses;
                    found = true;
                }
        return found;
    }

    // "CallByName obj, \"Name\", ...": a name that is not one string is made at run time, and then
    // any member may be the one called.
    void callByName(size_t k, size_t e)
    {
        const bool parenthesized = k < e && m_t[k].isOp(u'(');
        int depth = 0;
        int comma = 0;
        size_t first = 0;
        size_t count = 0;
        for (size_t n = k; n < e; ++n) {
            if (m_t[n].isOp(u'('))
                ++depth;
            else if (m_t[n].isOp(u')'))
                --depth;
            if (depth == (parenthesized ? 1 : 0) && m_t[n].isOp(u',')) {
                if (++comma == 2)
                    break;
                continue;
            }
            if (comma == 1 && count++ == 0)
                first = n;
        }
        if (count != 1 || !m_t[first].is(TokenKind::String))
            m_out.dynamicNames = true;
    }

    // A local's or parameter's type as written after As, empty when none.
    QString typeOf(const LocalName* l) const
    {
        const Procedure& p = m_out.procedures[size_t(m_proc)];
        if (!p.params.empty() && l >= p.params.data() && l < p.params.data() + p.params.size())
            return m_paramTypes[size_t(l - p.params.data())];
        return m_localTypes[size_t(l - p.locals.data())];
    }

    LocalName* findLocal(QStringView name)
    {
        if (m_proc < 0)
            return nullptr;
        Procedure& p = procedure();
        for (LocalName& l : p.params)
            if (sameName(l.name, name))
                return &l;
        for (LocalName& l : p.locals)
            if (sameName(l.name, name))
                return &l;
        return nullptr;
    }

    // ---- helpers ----

    Procedure& procedure() { return m_out.procedures[size_t(m_proc)]; }

    size_t matching(size_t open, size_t e) const
    {
        int depth = 0;
        for (size_t k = open; k < e; ++k) {
            if (m_t[k].isOp(u'('))
                ++depth;
            else if (m_t[k].isOp(u')') && --depth == 0)
                return k;
        }
        return e;
    }

    std::vector<std::pair<size_t, size_t>> commaParts(size_t b, size_t e) const
    {
        std::vector<std::pair<size_t, size_t>> parts;
        int depth = 0;
        size_t start = b;
        for (size_t k = b; k < e; ++k) {
            if (m_t[k].isOp(u'('))
                ++depth;
            else if (m_t[k].isOp(u')'))
                depth = std::max(0, depth - 1);
            else if (m_t[k].isOp(u',') && depth == 0) {
                parts.emplace_back(start, k);
                start = k + 1;
            }
        }
        parts.emplace_back(start, e);
        return parts;
    }

public:
    QStringList m_userMemIds;

private:
    enum class Block { None, Type, Enum };
    FileCode& m_out;
    Texts m_text;
    const std::vector<Token>& m_t;
    int m_proc = -1;
    int m_lastProc = -1; // the procedure that ended last
    // Per procedure: the types of its parameters and of its locals, in their order.
    // The types of the parameters and locals of the procedure being read (the only one whose
    // names are looked up), in their order; emptied, not freed, for the next procedure.
    std::vector<QString> m_paramTypes;
    std::vector<QString> m_localTypes;
    int m_statementLine = 0;        // the first line of the statement being read
    int m_depth = 0;                // the blocks open in the procedure
    std::vector<Mark> m_resumeNext; // "On Error Resume Next" of the procedure, not undone yet
    std::vector<size_t> m_next;     // per "(" or "," of the statement: the next "," or ")" at its depth
    std::vector<size_t> m_segment;  // per token of the statement: the next Then or Else
    std::vector<size_t> m_open;     // the "(" or last "," of each parenthesis open while m_next is made
    Block m_block = Block::None;
    int m_enum = -1;
    int m_type = -1;
    bool m_enumPublic = true;
};

// The keys of the file's controls' and WithEvents variables' names. Two names of one key
// bind a procedure to an object that may not be there: it is called live, never dead.
struct EventObjects
{
    // Sorted: a form has hundreds of controls, and a node for each would cost more than a search.
    std::vector<NameKey> controls;
    std::vector<NameKey> withEvents;
};

// How an event-shaped name is bound, as the analysis takes it (the Binding returned) and as the
// report shows it (Procedure::event, eventCut, knownEvent): by its object part, a control or
// WithEvents variable of the file whatever the event, the file itself for its own events; a known
// event without its object is an orphan. The two differ in two places: a member of an implemented
// interface is bound for the analysis and no event for the report, and so is every
// "object_Event" name of a designer, whose objects (connections, commands, ...) are not all
// controls read from it.
Binding bindEvent(Procedure& p, const FileCode& file, const FileContext& context, const EventObjects& objects)
{
    const bool formLike = context.kind == FileKind::FormLike;
    const bool isClass = context.kind == FileKind::Class;
    if (!formLike && !isClass)
        return Binding::None; // in a code module "Save_Click" is just a name
    const auto shown = [&](EventBound how, qsizetype cut, bool known) {
        p.event = how;
        p.eventCut = int(cut);
        p.knownEvent = known;
    };
    // The object part may hold "_" ("my_button_Click"), and so may a class's event or an
    // interface's member ("IPlugin_Get_Name"): every cut is tried for the objects the file
    // declares, the last one for the rest.
    for (qsizetype cut = p.name.indexOf(u'_'); cut > 0 && cut + 1 < p.name.size();
         cut = p.name.indexOf(u'_', cut + 1)) {
        const QStringView object = QStringView(p.name).first(cut);
        for (const QString& iface : file.implements)
            if (sameName(QStringView(iface).sliced(iface.lastIndexOf(u'.') + 1), object))
                return Binding::Implements;
        const NameKey key = nameKey(object);
        const bool control = std::binary_search(objects.controls.begin(), objects.controls.end(), key);
        if (control || std::binary_search(objects.withEvents.begin(), objects.withEvents.end(), key)) {
            shown(control ? EventBound::Control : EventBound::WithEvents, cut,
                  engine::isAcceptedEventName(QStringView(p.name).sliced(cut + 1)));
            return control ? Binding::Control : Binding::WithEvents;
        }
    }
    const qsizetype cut = p.name.lastIndexOf(u'_');
    if (cut <= 0 || cut + 1 >= p.name.size())
        return Binding::None;
    Binding binding = Binding::None;
    if (engine::isAcceptedEventName(QStringView(p.name).sliced(cut + 1))) {
        // "Form_Refresh" is no event of the form: a plain name.
        const bool own = engine::isOwnEventObject(QStringView(p.name).first(cut), formLike, isClass, file.mdiForm);
        shown(own ? EventBound::Self : EventBound::Orphan, cut, true);
        binding = own ? Binding::Self : Binding::Orphan;
    }
    return context.designer ? Binding::Self : binding;
}

// The rules a "kivra-ignore" comment names: "RULE, RULE" after the word.
QStringList ruleList(QStringView rest)
{
    QStringList rules;
    for (QStringView part : rest.split(u',')) {
        part = part.trimmed();
        // A rule name ends at a blank: what follows is the reason.
        const qsizetype blank = part.indexOf(u' ');
        if (blank >= 0)
            part = part.first(blank);
        if (!part.isEmpty())
            rules.append(part.toString().toLower());
    }
    return rules;
}

// The comments' part: the whole-line comments inside each procedure, and the rules that
// "kivra-ignore" comments silence.
void readComments(const std::vector<Comment>& comments, FileCode& out)
{
    std::vector<int> wholeLines;
    for (const Comment& c : comments) {
        if (c.wholeLine)
            wholeLines.push_back(c.line);
        const QStringView t = c.text.trimmed();
        if (!t.startsWith(u"kivra-ignore", Qt::CaseInsensitive))
            continue;
        if (t.startsWith(u"kivra-ignore-file", Qt::CaseInsensitive))
            out.ignoredInFile.append(ruleList(t.sliced(17)));
        else if (t.size() == 12 || t[12].isSpace())
            out.ignored[c.line].append(ruleList(t.sliced(12)));
    }
    for (Procedure& p : out.procedures) {
        const auto from = std::upper_bound(wholeLines.begin(), wholeLines.end(), p.metrics.firstLine);
        const auto to = std::lower_bound(from, wholeLines.end(), p.lastLine);
        p.metrics.commentLines = int(to - from);
    }
}

// The comment lines the report shows with each procedure: the block of apostrophe comments on
// the lines right above its header (a blank line, a statement or a Rem line ends the block), then
// the apostrophe comments that stand alone on lines of its body.
void keepReportComments(const std::vector<Comment>& comments, FileCode& out)
{
    const auto isLine = [](const Comment& c) { return c.wholeLine && !c.rem; };
    const auto keep = [&](int level, QStringView text) {
        out.commentLines.push_back({level, int(out.commentText.size()), int(text.size())});
        out.commentText += text;
    };
    // Room for every comment that can be a procedure's at once: no growing, no copy at the end
    // but when most of it went unused.
    qsizetype room = 0;
    size_t lines = 0;
    for (const Comment& c : comments) {
        if (isLine(c)) {
            room += c.text.size();
            ++lines;
        }
    }
    out.commentText.reserve(room);
    out.commentLines.reserve(lines);
    size_t next = 0; // the first comment after the last procedure's lines
    int previousEnd = 0;
    for (Procedure& p : out.procedures) {
        const int first = p.metrics.firstLine;
        p.firstComment = int(out.commentLines.size());
        // The comments before the header, and how many of them stand right above it.
        size_t at = next;
        while (at < comments.size() && comments[at].line < first)
            ++at;
        size_t above = at;
        while (above > next && isLine(comments[above - 1]) && comments[above - 1].line == first - int(at - above) - 1 &&
               comments[above - 1].line > previousEnd)
            --above;
        for (size_t c = above; c < at; ++c) {
            QStringView text = comments[c].text;
            while (text.startsWith(u'\''))
                text = text.sliced(1);
            keep(0, platform::trimmedView(text));
        }
        for (; at < comments.size() && comments[at].line < p.lastLine; ++at) {
            const Comment& c = comments[at];
            if (!isLine(c) || c.line <= first)
                continue;
            QStringView text = c.text;
            int level = 1;
            while (text.startsWith(u'\'')) {
                text = text.sliced(1);
                ++level;
            }
            qsizetype end = text.size();
            while (end > 0 && platform::isTrimBlank(text[end - 1].unicode()))
                --end;
            keep(level, text.first(end));
        }
        p.commentCount = int(out.commentLines.size()) - p.firstComment;
        next = at;
        previousEnd = std::max(previousEnd, p.lastLine);
    }
    if (out.commentLines.size() < lines / 2)
        out.commentLines.shrink_to_fit();
    if (out.commentText.size() < room / 2)
        out.commentText.squeeze();
}

} // namespace

FileCode readFileCode(QStringView text, const FileContext& context)
{
    FileCode out;
    engine::DesignPart design;
    if (context.kind == FileKind::FormLike)
        design = engine::formDesignPart(text);
    out.mdiForm = design.mdiForm;
    Lexer lexer(text.sliced(design.end), int(design.lines) + 1);
    std::vector<Comment> comments;
    lexer.keepComments(&comments);
    std::vector<Token> statement;
    Reader reader(out, statement);
    while (lexer.next(statement))
        reader.read();
    reader.finish(lexer.lastLine());
    readComments(comments, out);
    if (context.forReport)
        keepReportComments(comments, out);
    for (const QString& name : reader.m_userMemIds)
        for (Procedure& p : out.procedures)
            if (sameName(p.name, name))
                p.userMemId = true;
    EventObjects objects;
    objects.controls.reserve(size_t(context.controls.size()));
    for (const QString& c : context.controls)
        objects.controls.push_back(nameKey(c));
    std::sort(objects.controls.begin(), objects.controls.end());
    for (const ModuleSymbol& s : out.symbols)
        if (s.withEvents)
            objects.withEvents.push_back(nameKey(s.name));
    std::sort(objects.withEvents.begin(), objects.withEvents.end());
    out.bindings.reserve(out.procedures.size());
    for (Procedure& p : out.procedures) {
        out.bindings.push_back(bindEvent(p, out, context, objects));
        p.indexed = !p.params.empty() && sameName(p.params.front().name, u"Index");
    }
    // A project's files all stand in memory until it is resolved: no room kept for growth.
    out.procedures.shrink_to_fit();
    out.uses.shrink_to_fit();
    out.symbols.shrink_to_fit();
    for (auto& [key, places] : out.names)
        places.shrink_to_fit();
    return out;
}

} // namespace kivra::code
