#pragma once

#include "platform/textrules.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace kivra::code {

/// A name as the analysis compares names: a 64-bit hash of its upper-cased text, made without a
/// copy of the text. Two different names of a project share a key by a chance of about one in
/// ten billion, and then a use of either counts for both: more code live, never less.
using NameKey = quint64;

inline NameKey nameKey(QStringView name)
{
    NameKey h = 14695981039346656037ULL; // FNV-1a over the upper-cased units
    for (const QChar c : name) {
        h ^= platform::upperChar(c.unicode());
        h *= 1099511628211ULL;
    }
    // The last units' bits spread over the whole key.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

/// Whether two names are the same name, as VB compares names: without case.
inline bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && platform::upperChar(a[i].unicode()) != platform::upperChar(b[i].unicode()))
            return false;
    return true;
}

/// A name key is its own hash: its bits are spread already.
struct NameKeyHash
{
    size_t operator()(NameKey key) const noexcept { return size_t(key); }
};

/// What a declared name is. The first eleven are what cross-references point at.
enum class SymbolKind : std::uint8_t {
    Sub,
    Function,
    PropertyGet,
    PropertyLet,
    PropertySet,
    Declare,
    Event,
    Variable,
    Constant,
    Type,
    Enum,
    EnumMember,
    Control,
};

/// "Sub", "Function", "Property Get", ..., "EnumMember", "Control".
QString symbolKindText(SymbolKind kind);
bool isProcedureKind(SymbolKind kind);

/// The kind of source file, as far as its code is concerned.
enum class FileKind : std::uint8_t {
    Module,   ///< a standard module: its Public members are the project's
    Class,    ///< a class module
    FormLike, ///< a form, MDI form, user control, property page, user document or designer
};

/// A local variable, constant or parameter of a procedure, and how often its body names it.
struct LocalName
{
    QString name;
    int line = 0;
    int column = 0;
    int uses = 0;
    bool isConst = false;
    /// Given a type: "As ...", a type character, or ParamArray (always Variant); constants count
    /// as typed.
    bool typed = true;
    bool paramArray = false; ///< a ParamArray parameter: it takes every argument from its place on
};

/// How big and tangled a procedure is.
struct Metrics
{
    int firstLine = 0;    ///< of the statement that begins it
    int complexity = 1;   ///< 1 + each If, ElseIf, Case (not Case Else), For, Do and While
    int nesting = 0;      ///< the deepest nesting of block If, Select Case, For, Do, While and With
    int commentLines = 0; ///< whole-line comments inside the body
};

/// A comment line the report shows with a procedure: a line of the comment block right above its
/// header (level 0, its text trimmed), or a whole-line comment inside its body (level: the number
/// of apostrophes it starts with; its text after them as written).
struct CommentLine
{
    int level = 0;
    int start = 0; ///< of its text in FileCode::commentText
    int size = 0;
};

/// How the report shows an "object_Event" name bound. Control and WithEvents: the object part
/// names a control of the file (arrays included) or a WithEvents variable of it, whatever the
/// event part. Self: the object part names the file itself ("Form", "UserControl", "Class", ...)
/// and the event part is one of its events. Orphan: the event part is a known event but the
/// object is none of these (its control was deleted). None: none of these, a member of an
/// implemented interface, or a name in a code module.
enum class EventBound : std::uint8_t { None, Control, Self, WithEvents, Orphan };

/// The scope word a declaration starts with.
enum class Scope : std::uint8_t { None, Public, Private, Friend, Global, Dim, Static };
/// "Public", "Private", ... as the language spells it; empty for None.
QString scopeText(Scope scope);

// A project holds tens of thousands of procedures: the small members stand together.
struct Procedure
{
    QString name;
    Scope scope = Scope::None; ///< Public, Private, Friend, Global or none
    SymbolKind kind = SymbolKind::Sub;
    bool isStatic = false;
    /// "Attribute Name.VB_UserMemId": the object's default member or enumerator, used unnamed.
    bool userMemId = false;
    /// A Function or Property Get given the type of its value ("As ..." or a type character).
    bool typed = true;
    int line = 0; ///< of its name
    int column = 0;
    int lastLine = 0;   ///< of its End line, or the file's last line
    int statements = 0; ///< statements of the body
    std::vector<LocalName> params;
    std::vector<LocalName> locals;
    QString returnType; ///< a Function's or Property Get's "As ..." type, empty when none
    Metrics metrics;

    // What the report shows of it beyond its declaration.
    int firstComment = 0; ///< its comment lines: FileCode::commentLines[firstComment, + commentCount)
    int commentCount = 0;
    int eventCut = -1; ///< a bound name's "_" between its object and its event
    EventBound event = EventBound::None;
    /// The event part is an event the object raises, as far as Kivra knows: one of the accepted
    /// event names, or for a WithEvents variable of a class of the project one of its Event lines.
    bool knownEvent = false;
    bool indexed = false; ///< its first parameter is "Index": it serves a control array

    /// The line its header starts on.
    int firstLine() const { return metrics.firstLine; }
    int lineCount() const { return lastLine - metrics.firstLine + 1; }
    /// A bound name's object part ("cmdOK", "Form", a variable) and event part; empty when unbound.
    QStringView eventObject() const { return eventCut < 0 ? QStringView() : QStringView(name).first(eventCut); }
    QStringView eventName() const { return eventCut < 0 ? QStringView() : QStringView(name).sliced(eventCut + 1); }
    bool isPrivate() const { return scope == Scope::Private; }
};

/// A name declared at module level other than a procedure.
struct ModuleSymbol
{
    QString name;
    SymbolKind kind = SymbolKind::Variable;
    bool isPublic = false;
    QString type; ///< a variable's or constant's type as written
    int line = 0;
    int column = 0;
    int enumIndex = -1; ///< an enum member: the index of its Enum among the symbols
    bool withEvents = false;
    bool typed = true; ///< a variable given a type ("As ..." or a type character)
};

/// A statement or literal of the code that a check reports.
enum class MarkKind : std::uint8_t {
    ResumeNext, ///< "On Error Resume Next" with no later "On Error GoTo" in its procedure
    GoTo,       ///< GoTo or GoSub, but in "On Error"
    Stop,
    Path, ///< a string that is an absolute Windows or UNC path
};

struct Mark
{
    MarkKind kind = MarkKind::Stop;
    int line = 0;
    int column = 0;
    int procedure = -1; ///< -1 in the declarations
    QString text;       ///< a path's text
};

enum class How : std::uint8_t { Use, AddressOf, ByName, LateBound };
QString howText(How how);

/// A name used outside the procedure's own locals, still to be resolved against the file and
/// the project.
struct Use
{
    QString name;
    /// Empty: unqualified. "Me": the file itself. "?": an expression or a With block, whose type
    /// is not known. Otherwise the name before "." or "!".
    QString qualifier;
    /// When the qualifier is a local or parameter: its type as written ("" when it has none).
    QString qualifierType;
    bool qualifierIsLocal = false;
    /// "A" of "A.B.Name" (the qualifier is "B" then); empty when the qualifier stands alone.
    QString outerQualifier;
    int line = 0;
    int column = 0;
    int procedure = -1; ///< index in FileCode::procedures, -1 in the declarations
    How how = How::Use;
};

/// An object given to a call as one of its arguments ("sc.AddObject \"Cmds\", Cmds, True",
/// "Subclass Me", "ObjPtr(Me)"), or set into another object's property ("Set x.Owner = Me"):
/// where the call goes decides whether code outside the project gets the object.
struct Handoff
{
    enum class Value : std::uint8_t {
        Me,     ///< the file's own object
        Name,   ///< a variable, parameter or form named by itself
        New,    ///< "New Class"
        Result, ///< "Make()": a function's result, or an element of an array "items(i)"
    };
    /// The callee as a use is read (its name and qualifier); its place is the value's.
    Use callee;
    int argument = -1; ///< the value's place among the arguments, -1 when named or a property set
    Value value = Value::Me;
    QString name;               ///< the variable's name, or the class after New
    QString localType;          ///< when name is a local or parameter: its type as written
    bool isLocal = false;       ///< name is a local or parameter of the procedure
    int parameter = -1;         ///< name is this parameter of the procedure
    bool calleeIsLocal = false; ///< the callee is an unqualified local: an array of the procedure's
};

/// What the events of a file bind to, given by the file's kind and controls.
struct FileContext
{
    FileKind kind = FileKind::Module;
    QStringList controls; ///< names of the file's controls (an array's elements share one)
    /// A designer (add-in, data environment, web class, ...): its objects are not all controls,
    /// so every "object_Event" procedure of it counts as bound.
    bool designer = false;
    /// Keep what the report shows of the procedures beyond the analysis: their comment lines
    /// (FileCode::commentLines).
    bool forReport = false;
};

/// How an event-shaped procedure is bound, as the report binds it, plus Implements.
enum class Binding : std::uint8_t { None, Self, Control, WithEvents, Implements, Orphan };

/// The code of one source file: its declarations and the uses its code makes of names that are
/// not its procedures' own locals.
struct FileCode
{
    QString objectName; ///< from "Attribute VB_Name", or empty
    bool mdiForm = false;
    std::vector<Procedure> procedures;
    std::vector<Binding> bindings; ///< per procedure
    std::vector<ModuleSymbol> symbols;
    /// The members of its user-defined types, for the editor's outline (no use resolves to
    /// them: they are named only after a variable and a dot).
    struct TypeMember
    {
        QString name;
        int line = 0;
        int column = 0;
        int typeIndex = -1; ///< of its Type among the symbols
    };
    std::vector<TypeMember> typeMembers;
    std::vector<Use> uses;
    QStringList implements;
    bool exposed = false;      ///< "Attribute VB_Exposed = True": other programs see its members
    bool dynamicNames = false; ///< CallByName with a name made at run time
    /// Where a string literal could name a procedure ("CallByName obj, \"Save\""), by the key
    /// of its text.
    struct Place
    {
        int line = 0;
        int column = 0;
        int procedure = -1;
    };
    std::unordered_map<NameKey, std::vector<Place>, NameKeyHash> names;

    std::vector<Handoff> handoffs; ///< in the order of the code
    /// "Set x = New Class", "Set x = Me", "Set x = Make()" or "Set x = y": what a variable of that
    /// name may hold, local or not.
    struct Made
    {
        QString variable;
        QString from; ///< the class, the function or the other variable; empty for Me
        Handoff::Value how = Handoff::Value::New;
    };
    std::vector<Made> made;

    std::vector<Mark> marks; ///< in the order of the code
    bool optionExplicit = false;
    int firstCodeLine = 0; ///< of its first statement other than Attribute and Option; 0: no code
    /// Per letter A-Z: a DefInt-style statement gives the names it begins a type.
    std::array<bool, 26> defTyped{};
    /// "' kivra-ignore RULE, RULE": the rules silenced on a line and the next one, by line.
    QHash<int, QStringList> ignored;
    QStringList ignoredInFile; ///< "' kivra-ignore-file RULE, RULE"

    /// The procedures' comment lines, in the order of the procedures, their texts one after
    /// another in commentText.
    std::vector<CommentLine> commentLines;
    QString commentText;
    std::span<const CommentLine> commentsOf(const Procedure& p) const
    {
        return std::span<const CommentLine>(commentLines).subspan(size_t(p.firstComment), size_t(p.commentCount));
    }
    QStringView text(const CommentLine& c) const { return QStringView(commentText).sliced(c.start, c.size); }
};

/// Reads one source file's code (text: the whole file).
FileCode readFileCode(QStringView text, const FileContext& context);

} // namespace kivra::code
