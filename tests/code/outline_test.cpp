// What the report and the JSON export show of a file's procedures, from the code reader's one
// reading of it: kinds, scopes, line ranges, the comments above and inside, and how event-shaped
// names are bound.

#include "code/filecode.h"
#include "code/projectreport.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using Event = code::EventBound;
using code::FileKind;

namespace {

code::FileCode read(const QString& text, FileKind kind = FileKind::Module, const QStringList& controls = {})
{
    code::FileContext context;
    context.kind = kind;
    context.controls = controls;
    context.forReport = true;
    return code::readFileCode(text, context);
}

QString describe(const code::Procedure& p)
{
    return code::symbolKindText(p.kind) + u' ' + p.name + u" ["_s + code::scopeText(p.scope) + u"] "_s +
           QString::number(p.firstLine()) + u'-' + QString::number(p.lastLine);
}

QStringList described(const code::FileCode& code)
{
    QStringList out;
    for (const auto& p : code.procedures)
        out.append(describe(p));
    return out;
}

const code::Procedure* find(const code::FileCode& code, const QString& name)
{
    for (const auto& p : code.procedures)
        if (p.name == name)
            return &p;
    return nullptr;
}

} // namespace

TEST(Outline, KindsScopesAndLineRangesAfterTheFormsDescription)
{
    const QString form = u"VERSION 5.00\n"
                         u"Begin VB.Form F\n"
                         u"   Begin VB.Frame fra\n"
                         u"      Begin VB.CommandButton cmd\n"
                         u"      End\n"
                         u"   End\n"
                         u"End\n"                                                // 7: the form's own End
                         u"Attribute VB_Name = \"F\"\n"                          // 8
                         u"Private Declare Function Beep Lib \"k\" () As Long\n" // 9: not a procedure
                         u"Sub Plain()\n"                                        // 10
                         u"End Sub\n"                                            // 11
                         u"Public Static Function Total(a As Long) As Long\n"    // 12
                         u"    Exit Function\n"
                         u"End Function ' done\n"                   // 14
                         u"Friend Property Get Value() As Long\n"   // 15
                         u"End Property\n"                          // 16
                         u"private property let Value(v As Long)\n" // 17: any letter case
                         u"end property\n"                          // 18
                         u"Public Sub Unended()\n"                  // 19
                         u"    x = 1\n"_s;                          // 20: the file's end
    const code::FileCode o = read(form, FileKind::FormLike, {u"cmd"_s});
    EXPECT_EQ(described(o), (QStringList{u"Sub Plain [] 10-11"_s, u"Function Total [Public] 12-14"_s,
                                         u"Property Get Value [Friend] 15-16"_s,
                                         u"Property Let Value [Private] 17-18"_s, u"Sub Unended [Public] 19-20"_s}));
    EXPECT_TRUE(o.procedures[1].isStatic);
    EXPECT_EQ(o.procedures[1].lineCount(), 3);
}

// Keywords are compared letter case aside, character by character as Unicode folds them: a
// long s folds to "s" (so it is a keyword's letter), a full-width letter does not.
TEST(Outline, KeywordsAreComparedAsUnicodeFoldsTheirLetters)
{
    const QString module = u"sUB Lower()\n"               // 1
                           u"END sub\n"                   // 2
                           u"PRIVATE \u017Fub Folded()\n" // 3
                           u"end \u017FUB\n"              // 4
                           u"\uFF33ub Wide()\n"           // 5: no procedure
                           u"Subs Longer()\n"             // 6: no procedure
                           u"Sub\u00A0Spaced()\n"_s;      // 7: no word "Sub"
    EXPECT_EQ(described(read(module)), (QStringList{u"Sub Lower [] 1-2"_s, u"Sub Folded [Private] 3-4"_s}));
}

TEST(Outline, CommentsAboveAndInsideWithTheirLevels)
{
    const QString text = u"' belongs to nobody\n"
                         u"\n"
                         u"' 受注を登録する\n"
                         u"'   二行目\n"
                         u"Sub Save()\n"
                         u"    ' 一つ\n"
                         u"    ''' 三つ\n"
                         u"    x = 1 ' trailing comments are code lines\n"
                         u"End Sub\n"_s;
    const code::FileCode o = read(text);
    ASSERT_EQ(o.procedures.size(), 1u);
    const auto c = o.commentsOf(o.procedures[0]);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].level, 0);
    EXPECT_EQ(o.text(c[0]), u"受注を登録する"_s);
    EXPECT_EQ(o.text(c[1]), u"二行目"_s);
    EXPECT_EQ(c[2].level, 1);
    EXPECT_EQ(o.text(c[2]), u" 一つ"_s); // inside comments keep their text as written
    EXPECT_EQ(c[3].level, 3);
}

// "object_Event" is bound by its object part: a control of the file (arrays included) or a
// WithEvents variable whatever the event, the file itself for its own events; a known event name
// without its object is an orphan. Whether the event is known is only a label.
TEST(Outline, EventShapedNamesAreBoundByTheirObjectPart)
{
    const QString form = u"Begin VB.Form F\n"
                         u"End\n"
                         u"Attribute VB_Name = \"frmMain\"\n"
                         u"Private WithEvents m_Timer As Timer\n"
                         u"Private WithEvents mDoc As Class1, WithEvents mOld As Project1.Class2 ' two\n"
                         u"Public Event Saved(ByVal ok As Boolean)\n"
                         u"Event Closed()\n"
                         u"Implements IDoc\n"
                         u"Private Sub cmdOK_Click()\nEnd Sub\n"
                         u"Private Sub CMDOK_GotFocus()\nEnd Sub\n"                  // letter case ignored
                         u"Private Sub cmdAction_Click(Index As Integer)\nEnd Sub\n" // an array's event
                         u"Private Sub cmdAction_MouseUp(ByVal Index As Integer, b As Integer)\nEnd Sub\n"
                         u"Private Sub txt_Name_Change( _\n" // 17: continued header
                         u"    Index As Integer)\n"          // 18
                         u"End Sub\n"                        // 19
                         u"Private Sub lstItems_ItemCheck(Item As Integer)\nEnd Sub\n"
                         u"Private Sub cmdOK_Frobnicate()\nEnd Sub\n" // no such event: bound, not known
                         u"Private Sub Form_Load()\nEnd Sub\n"
                         u"Private Sub Form_Refresh()\nEnd Sub\n" // no event of a form: a plain name
                         u"Private Sub MDIForm_Load()\nEnd Sub\n" // not in a plain form
                         u"Private Sub UserControl_Resize()\nEnd Sub\n"
                         u"Private Sub DataEnvironment_Initialize()\nEnd Sub\n"
                         u"Private Sub m_Timer_Timer()\nEnd Sub\n"
                         u"Private Sub mDoc_Saved()\nEnd Sub\n" // Class1's own event: known in the project
                         u"Private Sub mOld_Click()\nEnd Sub\n"
                         u"Private Sub cmdGone_Click()\nEnd Sub\n"   // its control was deleted
                         u"Private Sub my_button_Click()\nEnd Sub\n" // the object part keeps its "_"
                         u"Private Sub Save_Data()\nEnd Sub\n"       // "Data" is no event
                         u"Private Sub Helper()\nEnd Sub\n"
                         u"Private Sub IDoc_Close()\nEnd Sub\n"_s; // the interface's member
    const code::FileCode o =
        read(form, FileKind::FormLike, {u"cmdOK"_s, u"cmdAction"_s, u"txt_Name"_s, u"lstItems"_s, u"my_button"_s});
    const struct
    {
        QString name;
        Event event;
        QString object;
        QString eventName;
        bool known;
        bool indexed;
    } cases[] = {
        {u"cmdOK_Click"_s, Event::Control, u"cmdOK"_s, u"Click"_s, true, false},
        {u"CMDOK_GotFocus"_s, Event::Control, u"CMDOK"_s, u"GotFocus"_s, true, false},
        {u"cmdAction_Click"_s, Event::Control, u"cmdAction"_s, u"Click"_s, true, true},
        {u"cmdAction_MouseUp"_s, Event::Control, u"cmdAction"_s, u"MouseUp"_s, true, true},
        {u"txt_Name_Change"_s, Event::Control, u"txt_Name"_s, u"Change"_s, true, true},
        {u"lstItems_ItemCheck"_s, Event::Control, u"lstItems"_s, u"ItemCheck"_s, true, false},
        {u"cmdOK_Frobnicate"_s, Event::Control, u"cmdOK"_s, u"Frobnicate"_s, false, false},
        {u"Form_Load"_s, Event::Self, u"Form"_s, u"Load"_s, true, false},
        {u"Form_Refresh"_s, Event::None, QString(), QString(), false, false},
        {u"MDIForm_Load"_s, Event::Orphan, u"MDIForm"_s, u"Load"_s, true, false},
        {u"UserControl_Resize"_s, Event::Self, u"UserControl"_s, u"Resize"_s, true, false},
        {u"DataEnvironment_Initialize"_s, Event::Self, u"DataEnvironment"_s, u"Initialize"_s, true, false},
        {u"m_Timer_Timer"_s, Event::WithEvents, u"m_Timer"_s, u"Timer"_s, true, false},
        {u"mDoc_Saved"_s, Event::WithEvents, u"mDoc"_s, u"Saved"_s, false, false},
        {u"mOld_Click"_s, Event::WithEvents, u"mOld"_s, u"Click"_s, true, false},
        {u"cmdGone_Click"_s, Event::Orphan, u"cmdGone"_s, u"Click"_s, true, false},
        {u"my_button_Click"_s, Event::Control, u"my_button"_s, u"Click"_s, true, false},
        {u"Save_Data"_s, Event::None, QString(), QString(), false, false},
        {u"Helper"_s, Event::None, QString(), QString(), false, false},
        {u"IDoc_Close"_s, Event::None, QString(), QString(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const code::Procedure* p = find(o, c.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->event, c.event);
        EXPECT_EQ(p->eventObject().toString(), c.object);
        EXPECT_EQ(p->eventName().toString(), c.eventName);
        EXPECT_EQ(p->knownEvent, c.known);
        EXPECT_EQ(p->indexed, c.indexed);
    }
    EXPECT_EQ(describe(*find(o, u"txt_Name_Change"_s)), u"Sub txt_Name_Change [Private] 17-19"_s);
    EXPECT_EQ(describe(*find(o, u"lstItems_ItemCheck"_s)), u"Sub lstItems_ItemCheck [Private] 20-21"_s);
    EXPECT_EQ(o.objectName, u"frmMain"_s);
    QStringList declared; // events and WithEvents variables, as the project's other files see them
    for (const code::ModuleSymbol& s : o.symbols)
        if (s.kind == code::SymbolKind::Event || s.withEvents)
            declared.append(s.name + u' ' + (s.withEvents ? s.type : u"Event"_s));
    EXPECT_EQ(declared, (QStringList{u"m_Timer Timer"_s, u"mDoc Class1"_s, u"mOld Project1.Class2"_s, u"Saved Event"_s,
                                     u"Closed Event"_s}));

    // An MDI form's own object is MDIForm, and a user control's every event is its own.
    const code::FileCode mdi =
        read(u"Begin VB.MDIForm M\nEnd\nSub MDIForm_Load()\nEnd Sub\nSub Form_Load()\nEnd Sub\n"_s, FileKind::FormLike);
    EXPECT_EQ(mdi.procedures[0].event, Event::Self);
    EXPECT_EQ(mdi.procedures[1].event, Event::Orphan);
    const code::FileCode ctl = read(u"Begin VB.UserControl U\nEnd\nSub UserControl_HitTest(x As Integer)\nEnd Sub\n"
                                    u"Sub UserControl_GetDataMember(d As String)\nEnd Sub\n"
                                    u"Sub UserControl_AsyncReadProgress(p As AsyncProperty)\nEnd Sub\n"_s,
                                    FileKind::FormLike);
    for (const auto& p : ctl.procedures) {
        SCOPED_TRACE(p.name.toStdString());
        EXPECT_EQ(p.event, Event::Self);
        EXPECT_TRUE(p.knownEvent);
    }

    // In a code module such names are plain names; a class has its own two events.
    const code::FileCode module = read(u"Sub cmdOK_Click()\nEnd Sub\n"_s);
    EXPECT_EQ(module.procedures[0].event, Event::None);
    const code::FileCode cls =
        read(u"Private Sub Class_Initialize()\nEnd Sub\nSub x_Click()\nEnd Sub\n"_s, FileKind::Class);
    EXPECT_EQ(cls.procedures[0].event, Event::Self);
    EXPECT_EQ(cls.procedures[1].event, Event::Orphan);
}

TEST(ProjectReference, TypeLibraryAndProjectLinesAreTakenApart)
{
    const code::ProjectReference lib = code::parseReference(
        u"*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\WINDOWS\\System32\\stdole2.tlb#OLE Automation"_s);
    EXPECT_EQ(lib.guid, u"{00020430-0000-0000-C000-000000000046}"_s);
    EXPECT_EQ(lib.version, u"2.0"_s);
    EXPECT_EQ(lib.file, u"..\\..\\WINDOWS\\System32\\stdole2.tlb"_s);
    EXPECT_EQ(lib.description, u"OLE Automation"_s);
    // A description that itself holds "#" keeps it; a short line leaves the missing parts empty.
    EXPECT_EQ(code::parseReference(u"*\\G{X}#1.0#0#a.dll#C# tools"_s).description, u"C# tools"_s);
    // Another project of the group is named by its path alone.
    const code::ProjectReference project = code::parseReference(u"*\\A..\\Other\\Other.vbp"_s);
    EXPECT_EQ(project.file, u"..\\Other\\Other.vbp"_s);
    EXPECT_EQ(project.guid, QString());
    EXPECT_EQ(project.version, QString());
    const code::ProjectReference bare = code::parseReference(u"*\\G{X}#1.0"_s);
    EXPECT_EQ(bare.file, QString());
    EXPECT_EQ(bare.description, QString());
}
