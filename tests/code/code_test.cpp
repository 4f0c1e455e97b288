// Reading the code: the lexer's tokens, the uses a file makes of names beyond its locals, and
// on a fixture project with one case of each root and each finding, what is live, exposed and
// reported, as a program and as an ActiveX DLL.

#include "code/checksettings.h"
#include "code/codereader.h"
#include "code/filecode.h"
#include "code/lexer.h"

#include "platform/codepage.h"
#include "support/fixtures.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

const QString kFixtures = QStringLiteral(KIVRA_FIXTURES_DIR "/");

// "I:name" identifiers (with their type character), "N:" numbers, "S:" strings, "D:" dates,
// "O:" operators, "L:" labels, ";" statement ends; "@line:column" on the first token of a line.
QString dump(const QString& code)
{
    QStringList out;
    int line = 0;
    for (const code::Token& t : code::lex(code)) {
        QString item;
        switch (t.kind) {
        case code::TokenKind::Identifier:
            item = u"I:"_s + t.text.toString() + (t.typeChar ? QString(QChar(t.typeChar)) : QString());
            break;
        case code::TokenKind::Number:
            item = u"N:"_s + t.text.toString() + (t.typeChar ? QString(QChar(t.typeChar)) : QString());
            break;
        case code::TokenKind::String:
            item = u"S:"_s + t.text.toString();
            break;
        case code::TokenKind::Date:
            item = u"D:"_s + t.text.toString();
            break;
        case code::TokenKind::Operator:
            item = u"O:"_s + t.text.toString();
            break;
        case code::TokenKind::Label:
            item = u"L:"_s + t.text.toString();
            break;
        case code::TokenKind::End:
            item = u";"_s;
            break;
        }
        if (t.line != line && t.kind != code::TokenKind::End) {
            item += u'@' + QString::number(t.line) + u':' + QString::number(t.column);
            line = t.line;
        }
        out.append(item);
    }
    return out.join(u' ');
}

} // namespace

TEST(Lexer, TokensOfEveryKindWithTheirPlaces)
{
    const struct
    {
        const char* what;
        QString code;
        QString tokens;
    } cases[] = {
        {"continuation joins lines; a name may end in _", u"x = a_b + _\n    c\n"_s,
         u"I:x@1:1 O:= I:a_b O:+ I:c@2:5 ;"_s},
        {"doubled quotes stay in the string", u"s = \"say \"\"hi\"\"\" ' note\n"_s,
         u"I:s@1:1 O:= S:\"say \"\"hi\"\"\" ;"_s},
        {"a date literal, a file number, a directive line", u"#If Win32 Then\nd = #1/2/1999#\nPrint #1, d\n#End If\n"_s,
         u"I:d@2:1 O:= D:#1/2/1999# ; I:Print@3:1 O:# N:1 O:, I:d ;"_s},
        {"brackets and type characters; a bang is no type character", u"[my var]% = n& + Form1!txt + v$\n"_s,
         u"I:my var%@1:1 O:= I:n& O:+ I:Form1 O:! I:txt O:+ I:v$ ;"_s},
        {"Rem starts a comment only as a statement", u"Rem all of this\nx = Remark: Rem too\n"_s,
         u"I:x@2:1 O:= I:Remark ;"_s},
        {"labels, line numbers and colons", u"Retry: x = 1: y = 2\n10 GoTo Retry\n"_s,
         u"L:Retry@1:1 ; I:x O:= N:1 ; I:y O:= N:2 ; L:10@2:1 I:GoTo I:Retry ;"_s},
        {"numbers: radix, exponent, suffix; named arguments", u"Foo &HFF&, 1.5E+3, .5, x:=&O17\n"_s,
         u"I:Foo@1:1 N:&HFF& O:, N:1.5E+3 O:, N:.5 O:, I:x O::= N:&O17 ;"_s},
        {"Japanese names and strings", u"合計 = 金額 * 2 & \"円\"\n"_s,
         u"I:合計@1:1 O:= I:金額 O:* N:2 O:& S:\"円\" ;"_s},
        {"a continued line at the end of the code still ends", u"x = 1 _\n"_s, u"I:x@1:1 O:= N:1 ;"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dump(c.code), c.tokens);
    }
}

// What one file's reading keeps: its declarations, and the uses of names that are not its
// procedures' locals (a local shadows a module's name; the function's own name is its value).
TEST(FileCode, DeclarationsAndTheUsesBeyondTheLocals)
{
    const QString text = u"Attribute VB_Name = \"modA\"\n"
                         u"Public Const A = 1, B = A + 1\n"
                         u"Dim x As Long, WithEvents w As Class1\n"
                         u"Public Function F(ByVal p As Long, Optional q As T = DEF) As Long\n"
                         u"Attribute F.VB_UserMemId = 0\n"
                         u"    Dim x As Long\n"
                         u"    x = p + B\n"
                         u"    F = G(x) + Me.H + o.K\n"
                         u"    p = AddressOf Module1.Cb\n"
                         u"    CallByName o, \"Run\", 1: Call G(n:=1)\n"
                         u"End Function\n"_s;
    const code::FileCode f = code::readFileCode(text, {code::FileKind::Class, {}});
    EXPECT_EQ(f.objectName, u"modA"_s);
    QStringList symbols;
    for (const auto& s : f.symbols)
        symbols.append(code::symbolKindText(s.kind) + u' ' + s.name + (s.isPublic ? u" public"_s : QString()) +
                       (s.withEvents ? u" withevents "_s + s.type : QString()));
    EXPECT_EQ(symbols, (QStringList{u"Constant A public"_s, u"Constant B public"_s, u"Variable x"_s,
                                    u"Variable w withevents Class1"_s}));
    ASSERT_EQ(f.procedures.size(), 1u);
    const code::Procedure& p = f.procedures[0];
    EXPECT_TRUE(p.userMemId);
    EXPECT_EQ(p.params.size(), 2u);
    EXPECT_EQ(p.params[0].uses, 2); // p + B, p = AddressOf ...
    EXPECT_EQ(p.locals.size(), 1u);
    EXPECT_EQ(p.locals[0].uses, 2);
    QStringList uses;
    for (const auto& u : f.uses)
        uses.append((u.qualifier.isEmpty() ? QString() : u.qualifier + u'.') + u.name +
                    (u.how == code::How::AddressOf ? u" addressof"_s : QString()) + u'@' + QString::number(u.line));
    EXPECT_EQ(uses, (QStringList{u"A@2"_s, u"Class1@3"_s, u"T@4"_s, u"DEF@4"_s, u"B@7"_s, u"G@8"_s, u"Me.H@8"_s,
                                 u"o@8"_s, u"o.K@8"_s, u"Module1@9"_s, u"Module1.Cb addressof@9"_s, u"CallByName@10"_s,
                                 u"o@10"_s, u"G@10"_s}));
    ASSERT_TRUE(f.names.contains(code::nameKey(u"Run")));
    EXPECT_EQ(f.names.at(code::nameKey(u"RUN")).front().line, 10);
}

// The fixture holds one case of each root and of each finding; as a program it starts in
// Sub Main, as an ActiveX DLL it starts nowhere and its classes' Public members are exposed.
TEST(ProjectCode, LiveDeadAndExposedAsAProgramAndAsADll)
{
    const struct
    {
        QString procedure;
        bool liveInExe;
        bool liveInDll;
        bool exposedInDll;
    } cases[] = {
        {u"Main"_s, true, false, false},            // the start, or nothing in a DLL
        {u"Helper"_s, true, false, false},          // called by Main
        {u"UseLate"_s, true, false, false},         // called by Main
        {u"TimerProc"_s, true, true, false},        // AddressOf
        {u"DeadA"_s, false, false, false},          // DeadA and DeadB call only each other
        {u"DeadB"_s, false, false, false},          //
        {u"Recursive"_s, false, false, false},      // calls only itself
        {u"Form_Load"_s, true, true, false},        // the form's own event
        {u"cmdOK_Click"_s, true, true, false},      // a control's event
        {u"optMode_Click"_s, true, true, false},    // a control array's event
        {u"mDoc_Saved"_s, true, true, false},       // a WithEvents variable's event
        {u"cmdGone_Click"_s, false, false, false},  // an orphan
        {u"DeadFromOrphan"_s, false, false, false}, // called only by the orphan
        {u"ByNameTarget"_s, true, true, false},     // named in a string
        {u"FormatName"_s, true, true, false},       // called by Form_Load
        {u"Class_Initialize"_s, true, true, false},
        {u"Save"_s, true, true, true},         // mDoc.Save, mDoc As clsDoc
        {u"NeverCalled"_s, false, true, true}, // Public in a class
        {u"IShape_Draw"_s, true, true, false}, // Implements IShape
        {u"Item"_s, true, true, true},         // the default member
        {u"LateTarget"_s, true, false, false}, // o.LateTarget, o As Object; Friend is not exposed
        {u"Draw"_s, true, true, true},         // a member of an implemented interface
    };
    for (const bool dll : {false, true}) {
        SCOPED_TRACE(dll ? "DLL" : "EXE");
        code::ProjectReport report;
        code::ProjectCode project;
        ASSERT_TRUE(
            code::readProjectCode(kFixtures + (dll ? u"code/CodeDll.vbp"_s : u"code/Code.vbp"_s), report, project));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.procedure.toStdString());
            int found = -1;
            for (size_t t = 0; t < project.targets.size(); ++t)
                if (code::isProcedureKind(project.targets[t].kind) && project.targets[t].name == c.procedure)
                    found = int(t);
            ASSERT_GE(found, 0);
            EXPECT_EQ(project.live[size_t(found)] != 0, dll ? c.liveInDll : c.liveInExe);
            EXPECT_EQ(project.exposed[size_t(found)] != 0, dll && c.exposedInDll);
        }
        // The local gCount of Helper shadows the module's: only Main's use is the module's.
        int moduleUses = 0;
        for (const code::Reference& r : project.references)
            moduleUses += project.targets[size_t(r.target)].name == u"gCount"_s ? 1 : 0;
        EXPECT_EQ(moduleUses, 1);
    }
}

namespace {

struct Source
{
    code::FileKind kind;
    QString name;
    QString text;
    QStringList controls = {};
    bool designer = false;
    bool readable = true; ///< false: listed by the project, not read (its text is ignored)
    bool userControl = false;
};

code::ProjectCode projectOf(const std::vector<Source>& sources, const code::ProjectKind& kind = {})
{
    code::ProjectCode project;
    for (const Source& s : sources) {
        code::CodeFile f;
        f.kind = s.kind;
        f.path = s.name;
        f.names = {s.name};
        f.context = {s.kind, s.controls, s.designer};
        f.readable = s.readable;
        f.userControl = s.userControl;
        if (s.readable)
            f.code = code::readFileCode(s.text, f.context);
        project.files.push_back(std::move(f));
    }
    code::analyzeProject(project, kind);
    return project;
}

// The dead-code findings only: the cases below are small snippets that the style checks
// (Option Explicit, empty procedures) would otherwise all flag.
QStringList findingsOf(const code::ProjectCode& project)
{
    QStringList out;
    for (const code::Finding& f : project.findings)
        if (f.rule.startsWith(u"unused-") || f.rule == u"orphan-event-handler")
            out.append(f.rule + u' ' + f.symbol);
    return out;
}

} // namespace

// Ways real code uses what a plain reading would call dead, and the other way round (an object
// that stays inside the project or in a container of the language's libraries, a procedure whose
// only "call" is its own name in its own body): each row's project must give no finding but the
// ones it names.
TEST(ProjectCode, CodeThatLooksUnusedButIsNotAndTheOtherWayRound)
{
    using K = code::FileKind;
    const struct
    {
        const char* what;
        std::vector<Source> sources;
        QStringList findings;
        code::ProjectKind kind = {};
    } cases[] = {
        {"an event-shaped procedure that is called is no orphan",
         {{K::FormLike,
           u"F"_s,
           u"Private Sub tb_ButtonClick()\n cmdSave_Click\nEnd Sub\nPrivate Sub cmdSave_Click()\nEnd Sub\n"_s,
           {u"tb"_s}}},
         {}},
        {"a designer's objects are not all controls",
         {{K::FormLike,
           u"D"_s,
           u"Private Sub Connection1_WillConnect(x As Long)\n Helper\nEnd Sub\nSub Helper()\nEnd Sub\n"_s,
           {},
           true}},
         {}},
        {"an interface member with _ in its name",
         {{K::Class, u"C"_s, u"Implements IPlugin\nPrivate Sub IPlugin_Get_Name()\nEnd Sub\n"_s},
          {K::Class, u"IPlugin"_s, u"Public Sub Get_Name()\nEnd Sub\n"_s}},
         {}},
        {"a local declared in two #If branches",
         {{K::Module, u"M"_s,
           u"Sub Main()\n#If Win32 Then\n Dim h As Long\n#Else\n Dim h As Integer\n#End If\n h = 1\nEnd Sub\n"_s}},
         {}},
        {"the project's name as a qualifier",
         {{K::Module, u"M"_s,
           u"Public Enum Color\n Red\nEnd Enum\nSub Main()\n Dim c As P.Color\n c = 1\n P.M.Helper\nEnd Sub\nSub Helper()\nEnd Sub\n"_s}},
         {},
         {u"Exe"_s, QString(), u"P"_s}},
        {"CallByName with a name made at run time keeps every public member",
         {{K::Module, u"M"_s, u"Sub Main()\n Dim o As Object\n CallByName o, \"Do\" & s, 1\nEnd Sub\n"_s},
          {K::Class, u"C"_s,
           u"Public Title As String\nPublic Sub DoSave()\nEnd Sub\nPrivate Sub Hidden()\nEnd Sub\n"_s}},
         {u"unused-procedure Hidden"_s}},
        {"a class marked VB_Exposed in any project",
         {{K::Class, u"C"_s, u"Attribute VB_Exposed = True\nPublic Sub Api()\nEnd Sub\nPublic Count As Long\n"_s}},
         {}},
        {"a member named like a keyword, called after a dot",
         {{K::Module, u"M"_s, u"Sub Main()\n Dim c As C\n c.Type 1\nEnd Sub\n"_s},
          {K::Class, u"C"_s, u"Public Sub [Type](x As Long)\n x = x\nEnd Sub\n"_s}},
         {}},
        {"a procedure ended in both branches of a #If",
         {{K::Module, u"M"_s,
           u"Sub Main()\n#If A Then\n Foo\nEnd Sub\n#Else\n Bar\nEnd Sub\n#End If\nSub Foo()\nEnd Sub\nSub Bar()\nEnd Sub\n"_s}},
         {}},
        {"an object given to a script control: its class's Public members are called by name from scripts",
         {{K::Module, u"M"_s,
           u"Public gCmds As clsCommands\nSub Main()\n Dim sc As Object\n"
           u" Set sc = CreateObject(\"MSScriptControl.ScriptControl\")\n Set gCmds = New clsCommands\n"
           u" sc.AddObject \"Cmds\", gCmds, True\nEnd Sub\nSub Tell(ByVal s As String)\n Debug.Print s\nEnd Sub\n"_s},
          {K::Class, u"clsCommands"_s,
           u"Public Sub Say(ByVal s As String)\n Tell s\nEnd Sub\nPrivate Sub Unused()\n Tell \"\"\nEnd Sub\n"_s}},
         {u"unused-procedure Unused"_s}},
        {"handed to a typed library object, declared As Object and made New",
         {{K::Module, u"M"_s,
           u"Sub Main()\n Dim sc As ScriptControl\n Dim o As Object\n Set o = New C\n sc.AddObject \"C\", o\n"
           u" sc.AddObject \"D\", New D\nEnd Sub\n"_s},
          {K::Class, u"C"_s, u"Public Sub Run()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::Class, u"D"_s, u"Public Function Value() As Long\n Value = 1\nEnd Function\n"_s}},
         {}},
        {"handed to a Declare'd function, to a property of an outside object, through a parameter",
         {{K::Module, u"M"_s,
           u"Private Declare Function Register Lib \"x.dll\" (ByVal o As Object) As Long\n"
           u"Sub Main()\n Dim t As Object\n Dim b As New B\n Dim c As New C\n Register b\n Set t.Owner = c\n"
           u" frmHost.Show\nEnd Sub\nPublic Sub Expose(ByVal what As Object)\n Register what\nEnd Sub\n"_s},
          {K::Class, u"B"_s, u"Public Sub OnB()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::Class, u"C"_s, u"Public Sub OnC()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::FormLike, u"frmHost"_s,
           u"Public Sub Show()\n Expose Me\nEnd Sub\nPublic Sub OnF()\n Debug.Print 1\nEnd Sub\n"_s}},
         {}},
        {"the default member keeps its parameters",
         {{K::Class, u"C"_s,
           u"Public Function Item(ByVal i As Long) As Long\nAttribute Item.VB_UserMemId = 0\n Item = 1\nEnd Function\n"_s}},
         {}},
        {"handed on after Then and Else, after an indexed object, with a first argument in parentheses",
         {{K::Module, u"M"_s,
           u"Sub Main()\n Dim a As New A, b As New B, c As New C, d As New D\n a.Go True\n b.Go\n c.Go\n d.Go\nEnd Sub\n"_s},
          {K::Class, u"A"_s,
           u"Private lib As Object\nPublic Sub Go(ByVal ok As Boolean)\n If ok Then Set lib.Client = Me Else "
           u"Debug.Print 1\nEnd Sub\nPublic Sub HookA()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::Class, u"B"_s,
           u"Private libs(1) As Object\nPublic Sub Go()\n libs(0).Register Me\nEnd Sub\n"
           u"Public Sub HookB()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::Class, u"C"_s,
           u"Private lib As Object\nPublic Sub Go()\n Set lib.Clients(1) = Me\nEnd Sub\n"
           u"Public Sub HookC()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::Class, u"D"_s,
           u"Private lib As Object\nPublic Sub Go()\n lib.Register (\"d\"), Me\nEnd Sub\n"
           u"Public Sub HookD()\n Debug.Print 1\nEnd Sub\n"_s}},
         {}},
        {"what a variable holds: Set x = Me, New in another file, a container, a ParamArray",
         {{K::Module, u"M"_s,
           u"Public gHeld\nSub Main()\n Dim a As New A, d As New D\n Set gHeld = New B\n a.Go\n d.Go\n "
           u"RegisterAll 1, Nothing, New C\n Other\nEnd Sub\n"
           u"Sub RegisterAll(ByVal n As Long, ParamArray objs())\n Dim lib As Object\n lib.RegisterMany n, objs\nEnd Sub\n"_s},
          {K::Module, u"M2"_s, u"Sub Other()\n Dim lib As Object\n lib.Register gHeld\nEnd Sub\n"_s},
          {K::Class, u"A"_s,
           u"Public Title As String\nPublic Sub Go()\n Dim o, lib As Object\n Set o = Me\n lib.Register o\nEnd Sub\n"
           u"Public Sub HookA()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::Class, u"B"_s, u"Public Sub HookB()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::Class, u"C"_s, u"Public Sub HookC()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::Class, u"D"_s,
           u"Public Sub Go()\n Dim col As New Collection, lib As Object\n col.Add Me\n lib.RegisterAll col\nEnd Sub\n"
           u"Public Sub HookD()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::Class, u"E"_s, u"Public Sub HookE()\n Debug.Print 1\nEnd Sub\n"_s}},
         {u"unused-procedure HookE"_s}},
        {"a function's result and an array's element handed out",
         {{K::Module, u"M"_s,
           u"Sub Main()\n Dim lib As Object, items(1) As C, o As Object\n lib.Register Make()\n"
           u" lib.Register items(0)\n Set o = Build()\n lib.Register o\nEnd Sub\n"
           u"Function Make() As B\n Set Make = New B\nEnd Function\nFunction Build()\n Set Build = New D\nEnd Function\n"_s},
          {K::Class, u"B"_s, u"Public Sub HookB()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::Class, u"C"_s, u"Public Sub HookC()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::Class, u"D"_s, u"Public Sub HookD()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::Class, u"E"_s, u"Public Sub HookE()\n Debug.Print 1\nEnd Sub\n"_s}},
         {u"unused-procedure HookE"_s}},
        {"an object raised with an event to a handler that hands it out",
         {{K::Module, u"M"_s, u"Sub Main()\n Dim h As New Host\n h.Start\nEnd Sub\n"_s},
          {K::Class, u"Doc"_s,
           u"Public Event Changed(ByVal source As Object)\nPublic Sub Touch()\n RaiseEvent Changed(Me)\nEnd Sub\n"
           u"Public Sub HookDoc()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::Class, u"Host"_s,
           u"Private WithEvents m_doc As Doc\nPublic Sub Start()\n Set m_doc = New Doc\n m_doc.Touch\nEnd Sub\n"
           u"Private Sub m_doc_Changed(ByVal source As Object)\n Dim lib As Object\n lib.Register source\nEnd Sub\n"_s}},
         {}},
        {"a variable As Form handed out may be any form, and no class",
         {{K::Module, u"M"_s,
           u"Sub Main()\n Dim lib As Object, f As Form\n For Each f In Forms\n  lib.AddForm f\n Next\nEnd Sub\n"_s},
          {K::FormLike, u"F"_s, u"Public Sub HookF()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::Class, u"E"_s, u"Public Sub HookE()\n Debug.Print 1\nEnd Sub\n"_s}},
         {u"unused-procedure HookE"_s}},
        {"a control handed out may be a user control of the project",
         {{K::FormLike,
           u"F"_s,
           u"Private Sub Form_Load()\n Dim sc As Object\n sc.AddObject \"gauge\", Gauge1\nEnd Sub\n"_s,
           {u"Gauge1"_s}},
          {K::FormLike, u"ctlGauge"_s, u"Public Sub Reset()\n Debug.Print 1\nEnd Sub\n"_s, {}, false, true, true}},
         {}},
        {"VBA.ObjPtr(Me) calls through the object's table",
         {{K::Module, u"M"_s, u"Sub Main()\n Dim a As New A\n a.Go\nEnd Sub\n"_s},
          {K::Class, u"A"_s,
           u"Private p As Long\nPublic Sub Go()\n p = VBA.ObjPtr(Me)\nEnd Sub\n"
           u"Private Sub WndProc(ByVal h As Long)\n p = h\nEnd Sub\n"_s}},
         {}},
        // The other way round: what only looks used is still dead.
        {"Unload Me, a form's own Show and a Collection keep no member alive",
         {{K::FormLike, u"F"_s,
           u"Private Sub Form_Click()\n Dim col As New Collection\n col.Add New C\n F.Show 1, Me\n Unload Me\nEnd Sub\n"
           u"Public Sub NotCalled()\n Debug.Print 1\nEnd Sub\n"_s},
          {K::Class, u"C"_s, u"Public Sub NeitherCalled()\n Debug.Print 1\nEnd Sub\n"_s}},
         {u"unused-procedure NotCalled"_s, u"unused-procedure NeitherCalled"_s},
         {u"Exe"_s, u"Sub Main"_s, {}}},
        {"an error handler that spells its own procedure's name",
         {{K::Module, u"M"_s,
           u"Sub Main()\nEnd Sub\nSub SaveAll()\n LogError \"SaveAll\"\nEnd Sub\n"
           u"Sub LogError(ByVal s As String)\n Debug.Print s\nEnd Sub\n"_s}},
         {u"unused-procedure SaveAll"_s, u"unused-procedure LogError"_s},
         {u"Exe"_s, u"Sub Main"_s, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(findingsOf(projectOf(c.sources, c.kind)), c.findings);
    }
}

// While a file of the project cannot be read, nothing it could use is called unused; the
// Private members of the files read are still judged, and the note says which files and why.
TEST(ProjectCode, AnUnreadFileLeavesWhatItCouldUseAlive)
{
    using K = code::FileKind;
    const QString module = u"Public Const Limit As Long = 10\nPublic Declare Function Tick Lib \"k\" () As Long\n"
                           u"Public Type Pair\n a As Long\nEnd Type\nPublic Enum Mode\n Fast\nEnd Enum\n"
                           u"Public gShared As Long\nDim mOwn As Long\n"
                           u"Public Sub Helper()\n Inner\nEnd Sub\nPrivate Sub Inner()\n Debug.Print 1\nEnd Sub\n"
                           u"Private Sub Orphaned()\n Debug.Print 2\nEnd Sub\n"_s;
    const QString cls = u"Public Sub Method()\n Debug.Print 1\nEnd Sub\nFriend Sub Near()\n Debug.Print 1\nEnd Sub\n"_s;
    const code::ProjectCode read = projectOf({{K::Module, u"Module1.bas"_s, module}, {K::Class, u"C.cls"_s, cls}});
    EXPECT_EQ(findingsOf(read),
              (QStringList{u"unused-constant Limit"_s, u"unused-declare Tick"_s, u"unused-type Pair"_s,
                           u"unused-enum Mode"_s, u"unused-variable gShared"_s, u"unused-variable mOwn"_s,
                           u"unused-procedure Helper"_s, u"unused-procedure Inner"_s, u"unused-procedure Orphaned"_s,
                           u"unused-procedure Method"_s, u"unused-procedure Near"_s}));
    EXPECT_TRUE(code::incompleteNote(read).isEmpty());

    const code::ProjectCode unread = projectOf({{K::FormLike, u"Form1.frm"_s, {}, {}, false, false},
                                                {K::Module, u"Module1.bas"_s, module},
                                                {K::Class, u"C.cls"_s, cls}});
    EXPECT_EQ(findingsOf(unread), (QStringList{u"unused-variable mOwn"_s, u"unused-procedure Orphaned"_s}));
    EXPECT_EQ(unread.unread, std::vector<int>{0});
    const QString note = code::incompleteNote(unread);
    EXPECT_TRUE(note.contains(u"Form1.frm"_s)) << note.toStdString();
    EXPECT_FALSE(note.contains(u"--codepage auto"_s));
    // A name that is not ASCII may be one written in another code page: the note says what to try.
    const code::ProjectCode foreign = projectOf({{K::Class, u"Êëàññ.cls"_s, {}, {}, false, false}});
    EXPECT_TRUE(code::incompleteNote(foreign).contains(u"--codepage auto"_s));
}

// The report reads the code in its own reading of each file, with the controls it read itself:
// the same uses and findings as the code's own reading. Its procedure rows are the code reader's
// procedures themselves, with the comment lines and events that one reading gave.
TEST(ProjectCode, TheReportsReadingGivesTheSameCode)
{
    for (const QString& vbp : {u"code/Code.vbp"_s, u"code/CodeDll.vbp"_s, u"vb6/Orders.vbp"_s, u"hostile/Hostile.vbp"_s,
                               u"arrays/Arrays.vbp"_s, u"checks/Checks.vbp"_s, u"reading/Reading.vbp"_s}) {
        SCOPED_TRACE(vbp.toStdString());
        code::ProjectReport light, full;
        code::ProjectCode alone, withReport;
        ASSERT_TRUE(code::readProjectCode(kFixtures + vbp, light, alone));
        ASSERT_TRUE(code::buildCodeReport(kFixtures + vbp, full, withReport));
        const auto rows = [](const code::ProjectCode& p) {
            QStringList out;
            for (const code::Reference& r : p.references)
                out.append(u"%1 %2:%3 %4 %5"_s.arg(r.file).arg(r.line).arg(r.column).arg(r.target).arg(int(r.how)));
            for (const code::Finding& f : p.findings)
                out.append(u"%1 %2:%3 %4"_s.arg(f.file).arg(f.line).arg(f.column).arg(f.message()));
            return out;
        };
        EXPECT_EQ(rows(withReport), rows(alone));
        EXPECT_FALSE(rows(alone).isEmpty());
        ASSERT_EQ(withReport.files.size(), full.files.size());
        size_t shown = 0;
        for (size_t f = 0; f < full.files.size(); ++f) {
            const std::span<const code::Procedure> procedures = full.files[f].procedures();
            const std::vector<code::Procedure>& read = withReport.files[f].code.procedures;
            ASSERT_EQ(procedures.size(), read.size());
            for (size_t p = 0; p < procedures.size(); ++p)
                EXPECT_EQ(&procedures[p], &read[p]) << read[p].name.toStdString();
            EXPECT_EQ(full.files[f].code, &withReport.files[f].code);
            // Every control's event procedures name it.
            for (size_t ci = 0; ci < full.files[f].controls.size(); ++ci) {
                const code::ReportControl& c = full.files[f].controls[ci];
                for (int p : full.files[f].eventsOf(int(ci)))
                    EXPECT_TRUE(procedures[size_t(p)].eventObject().compare(c.name(), Qt::CaseInsensitive) == 0);
            }
            shown += procedures.size();
        }
        EXPECT_GT(shown, 0u);
    }
}

// Readings that real projects showed wrong: a procedure on one line, "Declare PtrSafe", "On
// Local Error", a one-line If after Else, an enum member named through its module, an object that
// reaches ObjPtr through two parameters (its table calls a Private procedure nothing names), and a
// procedure that spells its own name.
TEST(ProjectCode, ReadingsThatRealProjectsShowed)
{
    code::ProjectReport report;
    code::ProjectCode project;
    ASSERT_TRUE(code::readProjectCode(kFixtures + u"reading/Reading.vbp"_s, report, project));
    QStringList found;
    for (const code::Finding& f : project.findings)
        found.append(u"%1:%2 %3 %4"_s.arg(project.files[size_t(f.file)].path).arg(f.line).arg(f.rule, f.symbol));
    EXPECT_EQ(
        found,
        (QStringList{u"modRead.bas:22 unused-procedure Dead"_s, u"modRead.bas:33 on-error-resume-next Unguarded"_s,
                     u"modRead.bas:49 unused-procedure NeverSaved"_s, u"modRead.bas:57 unused-procedure Remarked"_s}));
    const auto module = std::find_if(project.files.begin(), project.files.end(),
                                     [](const code::CodeFile& f) { return f.path == u"modRead.bas"_s; });
    ASSERT_NE(module, project.files.end());
    QStringList procedures;
    for (const code::Procedure& p : module->code.procedures)
        procedures.append(
            u"%1 %2-%3 %4"_s.arg(p.name).arg(p.metrics.firstLine).arg(p.lastLine).arg(p.metrics.complexity));
    EXPECT_EQ(procedures, (QStringList{u"Main 9-19 1"_s, u"Other 21-21 1"_s, u"Dead 22-24 1"_s, u"Guarded 26-30 1"_s,
                                       u"Unguarded 32-35 1"_s, u"Decide 37-39 3"_s, u"SaveAll 41-47 1"_s,
                                       u"NeverSaved 49-51 1"_s, u"LogError 53-55 1"_s, u"Remarked 57-60 1"_s}));
    QStringList declares;
    for (const code::ModuleSymbol& s : module->code.symbols)
        declares.append(s.name);
    EXPECT_EQ(declares, (QStringList{u"GetTickCount"_s, u"GetTickCount"_s}));
    // Module.Enum.Member: a use of the member, not of a late-bound name.
    QStringList green;
    for (const code::Reference& r : project.references)
        if (project.targets[size_t(r.target)].name == u"Green"_s)
            green.append(u"%1:%2 %3"_s.arg(r.line).arg(r.column).arg(
                code::symbolKindText(project.targets[size_t(r.target)].kind)));
    EXPECT_EQ(green, QStringList{u"12:31 EnumMember"_s});
}

// A statement continued over many lines, and many statements on one line, read whole and in order.
TEST(Lexer, LongStatementsAndLongLines)
{
    const int n = 5000;
    QString continued = u"x = 1"_s;
    QString colons;
    for (int i = 0; i < n; ++i) {
        continued += u" _\n + 1"_s;
        colons += u": x = 1"_s;
    }
    for (const QString& code : {continued + u'\n', colons.sliced(2) + u'\n'}) {
        int statements = 0;
        size_t tokens = 0;
        code::Lexer lexer(code);
        std::vector<code::Token> statement;
        while (lexer.next(statement)) {
            ++statements;
            tokens += statement.size();
            EXPECT_EQ(statement.back().kind, code::TokenKind::End);
        }
        const bool oneStatement = code.startsWith(u"x = 1 _");
        EXPECT_EQ(statements, oneStatement ? 1 : n);
        EXPECT_EQ(tokens, oneStatement ? size_t(3 + 2 * n + 1) : size_t(4 * n));
    }
}

// A procedure's metrics: logical statements (continuations joined, ":" split, labels, comments
// and blank lines not counted), complexity, nesting of blocks and whole-line comments.
TEST(FileCode, MetricsOfAProcedure)
{
    const struct
    {
        const char16_t* body;
        int statements, complexity, nesting, comments;
    } cases[] = {
        {u"", 0, 1, 0, 0},
        {u"    a = 1: b = 2\n    ' note\n\n    c = 3 ' after code\n", 3, 1, 0, 1},
        {u"    If a Then b = 1 Else b = 2\n", 1, 2, 0, 0}, // a one-line If is no block
        {u"    If a Then\n        b = 1\n    ElseIf c Then\n    Else\n    End If\n", 5, 3, 1, 0},
        {u"    Select Case a\n    Case 1, 2\n    Case Else\n    End Select\n", 4, 2, 1, 0},
        {u"    For i = 1 To 2\n        For j = 1 To 2\n    Next j, i\n    Do\n    Loop\n", 5, 4, 2, 0},
        {u"    While a\n        With b\n            .c = 1\n        End With\n    Wend\n", 5, 2, 2, 0},
        {u"    x = a And b Or c\n    GoTo L\nL:\n", 2, 1, 0, 0}, // And, Or and GoTo add nothing
        {u"    b = 1 _\n        + 2\n", 1, 1, 0, 0},
        {u"    If a Then\n        If b Then\n            Do\n            Loop Until c\n        End If\n    End If\n", 6,
         4, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.body).toStdString());
        const code::FileCode file =
            code::readFileCode(u"Sub P(ByVal n As Long)\n"_s + QString::fromUtf16(c.body) + u"End Sub\n"_s, {});
        ASSERT_EQ(file.procedures.size(), 1u);
        const code::Procedure& p = file.procedures[0];
        EXPECT_EQ(p.statements, c.statements);
        EXPECT_EQ(p.metrics.complexity, c.complexity);
        EXPECT_EQ(p.metrics.nesting, c.nesting);
        EXPECT_EQ(p.metrics.commentLines, c.comments);
        EXPECT_EQ(p.metrics.firstLine, 1);
    }
}

// Each check on the fixture that holds one case of each, with its limits lowered, and the cases
// that must stay silent: On Error Resume Next undone by On Error GoTo 0, "Dim z%", a DefLng
// letter, a path in a comment, an interface's empty members, every kivra-ignore form.
TEST(ProjectCode, ChecksFindWhatTheyAreForAndNothingElse)
{
    code::ProjectReport report;
    code::ProjectCode project;
    code::CheckSettings settings;
    settings.complexityLimit = 3;
    settings.statementLimit = 5;
    settings.nestingLimit = 2;
    ASSERT_TRUE(code::readProjectCode(kFixtures + u"checks/Checks.vbp"_s, report, project, settings));
    QStringList found;
    for (const code::Finding& f : project.findings)
        found.append(u"%1:%2 %3 %4"_s.arg(project.files[size_t(f.file)].path).arg(f.line).arg(f.rule, f.symbol));
    EXPECT_EQ(found, (QStringList{
                         u"modChecks.bas:4 option-explicit "_s,
                         u"modChecks.bas:5 implicit-variant gUntyped"_s,
                         u"modChecks.bas:10 implicit-variant NoType"_s,
                         u"modChecks.bas:10 implicit-variant a"_s,
                         u"modChecks.bas:11 implicit-variant x"_s,
                         u"modChecks.bas:17 on-error-resume-next ResumeForever"_s,
                         u"modChecks.bas:29 goto Jumps"_s,
                         u"modChecks.bas:31 goto Jumps"_s,
                         u"modChecks.bas:39 stop Halts"_s,
                         u"modChecks.bas:42 empty-procedure Idle"_s,
                         u"modChecks.bas:46 hardcoded-path Paths"_s,
                         u"modChecks.bas:47 hardcoded-path Paths"_s,
                         u"modChecks.bas:51 complexity Tangled"_s,
                         u"modChecks.bas:51 long-procedure Tangled"_s,
                         u"modChecks.bas:51 deep-nesting Tangled"_s,
                         u"clsWorker.cls:18 empty-procedure Rest"_s,
                     }));
    // The limits as the fixture's ini file gives them.
    platform::IniFile ini(kFixtures + u"checks/checks.ini"_s);
    ASSERT_TRUE(ini.load());
    const code::CheckSettings read = code::checkSettingsFrom(ini);
    EXPECT_EQ(read.complexityLimit, 3);
    EXPECT_EQ(read.statementLimit, 5);
    EXPECT_EQ(read.nestingLimit, 2);
    // Rules switched off as a user writes them; a limit that is no positive number keeps its default.
    platform::IniFile edited(u"/nonexistent/Kivra.ini"_s);
    edited.setValue(code::kChecksSection, "Disabled", " Goto ,implicit-variant,, goto");
    edited.setValue(code::kChecksSection, "ComplexityLimit", "0");
    settings = code::checkSettingsFrom(edited);
    EXPECT_EQ(settings.disabled, (QStringList{u"goto"_s, u"implicit-variant"_s}));
    EXPECT_EQ(settings.complexityLimit, 15);
    ASSERT_TRUE(code::readProjectCode(kFixtures + u"checks/Checks.vbp"_s, report, project, settings));
    QStringList rulesLeft;
    for (const code::Finding& f : project.findings)
        if (!rulesLeft.contains(f.rule))
            rulesLeft.append(f.rule);
    EXPECT_EQ(rulesLeft, (QStringList{u"option-explicit"_s, u"on-error-resume-next"_s, u"stop"_s, u"empty-procedure"_s,
                                      u"hardcoded-path"_s, u"deep-nesting"_s}));
}
