#include "sourceoutline.h"

#include "platform/textfile.h"
#include "platform/textrules.h"

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;

namespace kivra::engine {

DesignPart formDesignPart(QStringView text)
{
    LineCursor lines(text);
    QStringView raw;
    long long count = 0;
    int depth = 0;
    bool mdiForm = false;
    while (lines.next(raw)) {
        ++count;
        const QStringView t = trimmedView(raw);
        if (startsWithUpper(t, u"BEGIN ")) {
            if (depth++ == 0) {
                const QStringView kind = trimmedView(t.sliced(6));
                qsizetype end = 0;
                while (end < kind.size() && kind[end] != u' ' && kind[end] != u'\t')
                    ++end;
                mdiForm = equalsUpper(kind.first(end), u"VB.MDIFORM");
            }
        } else if (depth > 0 && equalsUpper(t, u"END")) {
            if (--depth == 0)
                return {count, lines.position(), mdiForm};
        }
    }
    return {};
}

const QStringList& acceptedEventNames()
{
    // The events of the intrinsic controls, forms, user controls, property pages, user
    // documents and classes, and the common ones of the custom controls shipped with VB4-6.
    static const QStringList kNames = {
        u"Click"_s,
        u"DblClick"_s,
        u"Change"_s,
        u"GotFocus"_s,
        u"LostFocus"_s,
        u"KeyDown"_s,
        u"KeyPress"_s,
        u"KeyUp"_s,
        u"MouseDown"_s,
        u"MouseMove"_s,
        u"MouseUp"_s,
        u"DragDrop"_s,
        u"DragOver"_s,
        u"Validate"_s,
        u"Scroll"_s,
        u"Timer"_s,
        u"Load"_s,
        u"Unload"_s,
        u"QueryUnload"_s,
        u"Activate"_s,
        u"Deactivate"_s,
        u"Initialize"_s,
        u"Terminate"_s,
        u"Resize"_s,
        u"Paint"_s,
        u"LinkOpen"_s,
        u"LinkClose"_s,
        u"LinkError"_s,
        u"LinkExecute"_s,
        u"LinkNotify"_s,
        u"LinkChange"_s,
        u"DropDown"_s,
        u"PathChange"_s,
        u"PatternChange"_s,
        u"OLEDragDrop"_s,
        u"OLEDragOver"_s,
        u"OLEStartDrag"_s,
        u"OLECompleteDrag"_s,
        u"OLEGiveFeedback"_s,
        u"OLESetData"_s,
        u"Error"_s,
        u"Reposition"_s,
        u"InitProperties"_s,
        u"ReadProperties"_s,
        u"WriteProperties"_s,
        u"AmbientChanged"_s,
        u"AccessKeyPress"_s,
        u"EnterFocus"_s,
        u"ExitFocus"_s,
        u"Show"_s,
        u"Hide"_s,
        u"ApplyChanges"_s,
        u"EditProperties"_s,
        u"EditProperty"_s,
        u"SelectionChanged"_s,
        u"AsyncReadComplete"_s,
        u"AsyncReadProgress"_s,
        u"GetDataMember"_s,
        u"HitTest"_s,
        u"ItemClick"_s,
        u"NodeClick"_s,
        u"ColumnClick"_s,
        u"ButtonClick"_s,
        u"Collapse"_s,
        u"Expand"_s,
        u"SelChange"_s,
        u"RowColChange"_s,
        u"EnterCell"_s,
        u"LeaveCell"_s,
        u"Compare"_s,
        u"BeforeLabelEdit"_s,
        u"AfterLabelEdit"_s,
        u"StateChanged"_s,
        u"DataArrival"_s,
        u"Connect"_s,
        u"ConnectionRequest"_s,
        u"Close"_s,
        u"SendComplete"_s,
        u"Updated"_s,
        u"ItemCheck"_s,
        u"ObjectMove"_s,
        u"QueryClose"_s,
        u"ProcessingTimeout"_s,
        u"AsyncProgress"_s,
    };
    return kNames;
}

namespace {

// The objects a file's own events name: "MDIForm" in an MDI form, "Form" in the others.
// The designers' own objects too: add-ins, web classes, DHTML pages.
const QStringList kFormObjects = {u"Form"_s,          u"UserControl"_s,     u"PropertyPage"_s,
                                  u"UserDocument"_s,  u"DataEnvironment"_s, u"DataReport"_s,
                                  u"AddinInstance"_s, u"WebClass"_s,        u"DHTMLPage"_s};
const QStringList kMdiFormObjects = {u"MDIForm"_s,       u"UserControl"_s,     u"PropertyPage"_s,
                                     u"UserDocument"_s,  u"DataEnvironment"_s, u"DataReport"_s,
                                     u"AddinInstance"_s, u"WebClass"_s,        u"DHTMLPage"_s};
const QStringList kClassObjects = {u"Class"_s};

// The next blank-separated word of rest, taken off it.
QStringView takeWord(QStringView& rest)
{
    rest = trimmedView(rest);
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u' ' && rest[end] != u'\t' && rest[end] != u'(')
        ++end;
    const QStringView word = rest.first(end);
    rest = rest.sliced(end);
    return word;
}

bool sameWord(QStringView a, QStringView b)
{
    // Case folding keeps the length of a text: words of two lengths differ, as most do. ASCII
    // words, the rest, are compared here; only a word with other characters (which may fold to
    // ASCII letters) goes to Qt's comparison.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (x != y && upperChar(x) != upperChar(y))
            return false;
    }
    return true;
}

// A line that begins a procedure: [scope] [Static] Sub|Function|Property Get|Let|Set name.
bool procedureHeader(QStringView line, ProcedureOutline& out)
{
    QStringView rest = line;
    QStringView word = takeWord(rest);
    for (const char16_t* scope : {u"Public", u"Private", u"Friend", u"Global"}) {
        if (sameWord(word, QStringView(scope))) {
            out.scope = QString::fromUtf16(scope);
            word = takeWord(rest);
            break;
        }
    }
    if (sameWord(word, u"Static")) {
        out.isStatic = true;
        word = takeWord(rest);
    }
    if (sameWord(word, u"Sub")) {
        out.kind = u"Sub"_s;
    } else if (sameWord(word, u"Function")) {
        out.kind = u"Function"_s;
    } else if (sameWord(word, u"Property")) {
        const QStringView access = takeWord(rest);
        for (const char16_t* a : {u"Get", u"Let", u"Set"})
            if (sameWord(access, QStringView(a)))
                out.kind = u"Property "_s + QString::fromUtf16(a);
        if (out.kind.isEmpty())
            return false;
    } else {
        return false;
    }
    const QStringView name = takeWord(rest);
    if (name.isEmpty())
        return false;
    out.name = name.toString();
    // "(Index As Integer" first among the parameters: an event of a control array.
    const QStringView params = trimmedView(rest);
    if (params.startsWith(u'(')) {
        QStringView p = params.sliced(1);
        QStringView first = takeWord(p);
        if (sameWord(first, u"ByVal"))
            first = takeWord(p);
        out.indexed = sameWord(first, u"Index");
    }
    return true;
}

bool procedureEnd(QStringView line, const QString& kind)
{
    if (!startsWithUpper(line, u"END "))
        return false;
    QStringView rest = line.sliced(4);
    const QStringView word = takeWord(rest);
    const QStringView expected = kind.startsWith(u"Property"_s) ? QStringView(u"Property") : QStringView(kind);
    if (!sameWord(word, expected))
        return false;
    rest = trimmedView(rest);
    return rest.isEmpty() || rest.startsWith(u'\'');
}

// Whether a statement after a colon on the line ends the procedure ("Sub X(): Y: End Sub",
// "Done: End Sub"). Colons inside strings, ":=" and what follows a comment do not count.
bool endsAfterColon(QStringView line, const QString& kind)
{
    const auto isRem = [](QStringView statement) {
        return startsWithUpper(statement, u"REM") &&
               (statement.size() == 3 || statement[3] == u' ' || statement[3] == u'\t');
    };
    if (isRem(line))
        return false; // "Rem see: End Sub" is a comment
    bool inString = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            inString = !inString;
        } else if (inString) {
            continue;
        } else if (c == u'\'') {
            return false;
        } else if (c == u':' && (i + 1 >= line.size() || line[i + 1] != u'=')) {
            const QStringView rest = trimmedView(line.sliced(i + 1));
            qsizetype next = 0; // the statement ends at the next colon outside a string
            bool quoted = false;
            while (next < rest.size() && (quoted || rest[next] != u':')) {
                quoted = rest[next] == u'"' ? !quoted : quoted;
                ++next;
            }
            if (isRem(rest))
                return false;
            if (procedureEnd(trimmedView(rest.first(next)), kind))
                return true;
        }
    }
    return false;
}

// The apostrophes a comment line starts with, and its text after them.
int apostrophes(QStringView line, QStringView& text)
{
    int k = 0;
    while (k < line.size() && line[k] == u'\'')
        ++k;
    text = line.sliced(k);
    return k;
}

// A set of names, upper-cased: a sorted list looked through by halves. The sets are small (the
// controls of a form, the event names), and short names compare faster than they hash.
class NameSet
{
public:
    void insert(QStringView name) { m_names.push_back(upperText(name)); }
    /// After the last insert, before the first contains.
    void seal()
    {
        std::sort(m_names.begin(), m_names.end());
        m_names.erase(std::unique(m_names.begin(), m_names.end()), m_names.end());
    }
    bool contains(const QString& upper) const { return std::binary_search(m_names.begin(), m_names.end(), upper); }

private:
    std::vector<QString> m_names;
};

const NameSet& acceptedNameSet()
{
    static const NameSet kUpperNames = [] {
        NameSet names;
        for (const QString& name : acceptedEventNames())
            names.insert(name);
        names.seal();
        return names;
    }();
    return kUpperNames;
}

void bindEvent(ProcedureOutline& p, const EventSources& sources, bool mdiForm, const NameSet& controls,
               const NameSet& withEvents, const NameSet& interfaces)
{
    // In a code module "Save_Click" is just a name.
    if (!sources.formLike && !sources.isClass)
        return;
    // The object part may hold "_" ("my_button_Click"), and so may a class's event or an
    // interface's member ("mObj_Data_Ready", "IPlugin_Get_Name"): every cut is tried for the
    // objects the file declares, the last one for the rest.
    for (qsizetype at = p.name.indexOf(u'_'); at > 0 && at + 1 < p.name.size(); at = p.name.indexOf(u'_', at + 1)) {
        const QString object = upperText(QStringView(p.name).first(at));
        if (interfaces.contains(object))
            return; // "IDoc_Close" under "Implements IDoc": a member of the interface, no event
        const bool control = controls.contains(object);
        if (control || withEvents.contains(object)) {
            p.event = control ? ProcedureOutline::Event::Control : ProcedureOutline::Event::WithEvents;
            p.eventObject = p.name.left(at);
            p.eventName = p.name.mid(at + 1);
            p.knownEvent = acceptedNameSet().contains(upperText(p.eventName));
            return;
        }
    }
    const qsizetype cut = p.name.lastIndexOf(u'_');
    if (cut <= 0 || cut + 1 >= p.name.size())
        return;
    const QString object = p.name.left(cut);
    const QString event = p.name.mid(cut + 1);
    const bool known = acceptedNameSet().contains(upperText(event));
    if (isOwnEventObject(object, sources.formLike, sources.isClass, mdiForm)) {
        if (!known)
            return; // "Form_Refresh" is no event of the form: a plain name
        p.event = ProcedureOutline::Event::Self;
    } else if (known) {
        p.event = ProcedureOutline::Event::Orphan;
    } else {
        return;
    }
    p.eventObject = object;
    p.eventName = event;
    p.knownEvent = known;
}

// A statement's parts between commas outside parentheses ("Dim WithEvents a As C, WithEvents b As D").
std::vector<QStringView> commaParts(QStringView statement)
{
    std::vector<QStringView> parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement[i];
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            depth = std::max(0, depth - 1);
        } else if (c == u'"' || c == u'\'') {
            break; // a string or a comment: no declaration goes on past it
        } else if (c == u',' && depth == 0) {
            parts.push_back(statement.sliced(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(statement.sliced(start));
    return parts;
}

// What a module-level statement tells about events: its object name, an event it declares,
// its WithEvents variables.
void readDeclaration(QStringView statement, SourceOutline& outline, NameSet& withEvents, NameSet& interfaces)
{
    if (startsWithUpper(statement, u"ATTRIBUTE VB_NAME")) {
        const qsizetype eq = statement.indexOf(u'=');
        if (eq > 0) {
            QStringView value = trimmedView(statement.sliced(eq + 1));
            if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
                value = value.sliced(1, value.size() - 2);
            outline.objectName = value.toString();
        }
        return;
    }
    QStringView rest = statement;
    QStringView word = takeWord(rest);
    if (sameWord(word, u"Implements")) {
        const QStringView name = takeWord(rest);
        interfaces.insert(name.sliced(name.lastIndexOf(u'.') + 1));
        return;
    }
    if (sameWord(word, u"Public"))
        word = takeWord(rest);
    if (sameWord(word, u"Event")) {
        const QStringView name = takeWord(rest);
        if (!name.isEmpty())
            outline.events.append(name.toString());
        return;
    }
    // "Dim WithEvents x As Form", "Private WithEvents x As ...": x's events are bound.
    if (!statement.contains(u"WithEvents", Qt::CaseInsensitive))
        return;
    bool first = true;
    for (QStringView part : commaParts(statement)) {
        QStringView words = part;
        for (int i = 0; i < (first ? 2 : 1); ++i) {
            if (!sameWord(takeWord(words), u"WithEvents"))
                continue;
            WithEventsVariable v;
            const QStringView name = takeWord(words);
            v.name = name.toString();
            if (sameWord(takeWord(words), u"As")) {
                QStringView type = takeWord(words);
                if (sameWord(type, u"New"))
                    type = takeWord(words);
                v.type = type.toString();
            }
            withEvents.insert(name);
            outline.withEvents.push_back(std::move(v));
            break;
        }
        first = false;
    }
}

// A line that goes on in the next one ("... _").
bool continues(QStringView trimmed)
{
    return trimmed == u"_" || trimmed.endsWith(u" _") || trimmed.endsWith(u"\t_");
}

} // namespace

SourceOutline outlineSource(QStringView text, const EventSources& sources)
{
    SourceOutline outline;
    NameSet controls;
    for (const QString& c : sources.controls)
        controls.insert(c);
    controls.seal();
    NameSet withEvents;
    NameSet interfaces; // "Implements IDoc"

    const DesignPart design = sources.formLike ? formDesignPart(text) : DesignPart{};
    int lineNo = int(design.lines);
    LineCursor lines(text.sliced(design.end));
    QStringView raw;
    std::vector<CommentLine> above; // the comment block right above the next line
    ProcedureOutline* open = nullptr;
    QString joined; // a statement continued over several lines, put on one
    while (lines.next(raw)) {
        ++lineNo;
        QStringView t = trimmedView(raw);
        if (open) {
            if (procedureEnd(t, open->kind) || endsAfterColon(t, open->kind)) {
                open->lastLine = lineNo;
                open = nullptr;
            } else if (t.startsWith(u'\'')) {
                QStringView body;
                const int k = apostrophes(t, body);
                open->comments.push_back({k, body.toString()});
            }
            continue;
        }
        if (t.startsWith(u'\'')) {
            QStringView body;
            apostrophes(t, body);
            above.push_back({0, trimText(body)});
            continue;
        }
        const int firstLine = lineNo;
        if (continues(t)) {
            // "Private Sub txt_Change( _" and "Index As Integer)" on the next line: one header.
            joined = t.chopped(1).toString();
            while (lines.next(raw)) {
                ++lineNo;
                const QStringView next = trimmedView(raw);
                const bool more = continues(next);
                joined += (more ? next.chopped(1) : next);
                if (!more)
                    break;
            }
            t = joined;
        }
        ProcedureOutline p;
        if (procedureHeader(t, p)) {
            p.firstLine = firstLine;
            p.lastLine = lineNo;
            p.comments = std::move(above);
            const bool oneLine = endsAfterColon(t, p.kind);
            outline.procedures.push_back(std::move(p));
            open = oneLine ? nullptr : &outline.procedures.back();
        } else {
            readDeclaration(t, outline, withEvents, interfaces);
        }
        above.clear();
    }
    if (open)
        open->lastLine = lineNo;
    withEvents.seal();
    interfaces.seal();
    for (ProcedureOutline& p : outline.procedures)
        bindEvent(p, sources, design.mdiForm, controls, withEvents, interfaces);
    return outline;
}

bool isOwnEventObject(QStringView object, bool formLike, bool isClass, bool mdiForm)
{
    if (!formLike && !isClass)
        return false;
    const QStringList& self = !formLike ? kClassObjects : mdiForm ? kMdiFormObjects : kFormObjects;
    for (const QString& s : self)
        if (sameWord(s, object))
            return true;
    return false;
}

bool isAcceptedEventName(QStringView name)
{
    return acceptedNameSet().contains(upperText(name));
}

} // namespace kivra::engine
