#include "sourceparts.h"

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
    bool contains(QStringView upper) const
    {
        return std::binary_search(m_names.begin(), m_names.end(), upper,
                                  [](QStringView a, QStringView b) { return a < b; });
    }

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

} // namespace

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
    // Asked for every procedure of a form or class: an event name is short, and upper-cased on
    // the stack it costs no allocation.
    char16_t upper[64];
    if (name.size() > qsizetype(std::size(upper)))
        return acceptedNameSet().contains(upperText(name));
    for (qsizetype i = 0; i < name.size(); ++i)
        upper[i] = upperChar(name.utf16()[i]);
    return acceptedNameSet().contains(QStringView(upper, name.size()));
}

} // namespace kivra::engine
