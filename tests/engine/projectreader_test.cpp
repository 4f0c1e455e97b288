/*
 * Tests how ProjectReader turns a project file into a ProjectModel (the tree of forms, modules and
 * their controls, the grid of rows, fileBox and the window caption) and into the values kept in
 * ProjectState. The fixture writes P.vbp into a temporary directory and loads it with a new reader
 * each time. The state, model and progress sink are shared across loads, and the reader's warnings
 * and hidden counts are copied before the reader goes away. The cases cover how keys match, the
 * limits on shown items, sorting, unreadable files and cancelling. A last test checks that
 * graftFormBranch refuses a branch that does not fit.
 */
#include "engine/formbranches.h"
#include "engine/progresssink.h"
#include "engine/projectreader.h"

#include "support/dumps.h"
#include "support/fixtures.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using kivra::test::dumpGrid;
using kivra::test::dumpTree;
using kivra::test::TempProject;

namespace {

// Besides recording each label, it calls onFile, if set, during the load, which lets a test change
// the state in the middle of reading.
class RecordingProgress : public engine::ProgressSink
{
public:
    void setFile(const QString& file) override
    {
        files.append(file);
        if (onFile)
            onFile(file);
    }
    QStringList files;
    std::function<void(const QString&)> onFile;
};

// A project in a temporary directory, loaded as the main window loads it. The run-time state
// outlives a load, as it does in the program.
class ProjectReaderTest : public ::testing::Test
{
protected:
    // read_dir points at the temporary directory before the first load; the test that uses fresh
    // directories sets it again for each one.
    void SetUp() override { state.read_dir = project.dir(); }

    // Each call writes P.vbp anew and uses a new reader on the same state, model and progress, so
    // whatever a load leaves in them carries over to the next. warnings and hidden are copied
    // because the reader is destroyed on return.
    bool load(const QString& vbpText)
    {
        const QString vbp = project.writeCp932(u"P.vbp"_s, vbpText);
        engine::ProjectReader reader(state, &progress);
        reader.setAllItems(allItems);
        const bool ok = reader.load(vbp, model);
        warnings = reader.warnings();
        hidden = reader.hidden();
        return ok;
    }
    // In the dumps the project directory shows as "@/"; the grid holds paths in capitals, so its
    // directory is matched in capitals too.
    QString tree() const { return dumpTree(model.tree, project.dir()); }
    QString grid() const { return dumpGrid(model.grid, project.dir().toUpper()); }
    QString rootText() const { return model.tree.node(model.tree.find(u"root"_s)).text; }

    TempProject project;
    engine::ProjectState state;
    engine::ProjectModel model;
    RecordingProgress progress;
    QStringList warnings;
    // Off by default, so the limits on shown items and the skipping of VB6 items apply.
    bool allItems = false;
    engine::ProjectReader::Hidden hidden;
};

} // namespace

TEST_F(ProjectReaderTest, AOneCharacterCaptionShowsInTheTreeButNotInTheGrid)
{
    // The node text is the file's base name in capitals with the caption in brackets, untouched.
    // The grid's caption cell is in capitals and stays empty for a one-character caption.
    const struct
    {
        QString caption;
        QString nodeText;
        QString gridCaption;
    } cases[] = {
        {u"X"_s, u"FORM1[X]"_s, QString()},
        {u"XY"_s, u"FORM1[XY]"_s, u"XY"_s},
        {QString(), u"FORM1[]"_s, QString()},
        {u"  Main "_s, u"FORM1[  Main ]"_s, u"  MAIN "_s}, // a form's caption is not trimmed
        {u"a[b"_s, u"FORM1[a[b]"_s, u"A[B"_s},
        {u"受注"_s, u"FORM1[受注]"_s, u"受注"_s},
    };
    // The same Form1.frm is rewritten and the project reloaded for each caption, into the
    // fixture's shared model.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        project.writeCp932(u"Form1.frm"_s,
                           u"VERSION 4.00\nBegin VB.Form Form1\n   Caption = \""_s + c.caption + u"\"\nEnd\n"_s);
        ASSERT_TRUE(load(u"Form=Form1.frm\n"_s));
        // Tree dump columns are key, text and image; 3 is the image of a form node.
        EXPECT_EQ(tree(), u"root\t[Unknown]\t1\n  @/Form1.frm\t"_s + c.nodeText + u"\t3\n"_s);
        // Grid columns are file, parent path, name, caption, kind and directory; a form's own row
        // has the parent /.
        EXPECT_EQ(grid(), u"FORM1.FRM|/|FORM1|"_s + c.gridCaption + u"|ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\n"_s);
    }
}

TEST_F(ProjectReaderTest, BaseNamesOfFormFiles)
{
    // The files are written with forward slashes, while the project names one of them with a
    // backslash; both reach the same file.
    for (const QString& f : {u".hidden.frm"_s, u"A.B.frm"_s, u"Forms/Main.frm"_s, u"sub/x.y.frm"_s})
        project.writeCp932(f, u"Begin VB.Form F\nEnd\n"_s);
    // The base name ends at the first dot: A.B.frm gives A and x.y.frm gives X. .hidden.frm, whose
    // first dot is its first character, keeps its whole name.
    ASSERT_TRUE(load(u"Form=sub/x.y.frm\nForm=Forms\\Main.frm\nForm=A.B.frm\nForm=.hidden.frm\n"_s));
    // Forms are listed by base name, not in the order of the project lines.
    EXPECT_EQ(tree(), u"root\t[Unknown]\t1\n"
                      "  @/.hidden.frm\t.HIDDEN.FRM[]\t3\n"
                      "  @/A.B.frm\tA[]\t3\n"
                      "  @/Forms/Main.frm\tMAIN[]\t3\n"
                      "  @/sub/x.y.frm\tX[]\t3\n"_s);
    // The first label is a fixed one for the project file. Each form's label is its base name plus
    // ".frm", so A.B.frm reports "A.frm" and .hidden.frm ".HIDDEN.FRM.frm".
    EXPECT_EQ(progress.files,
              (QStringList{u"プロジェクトファイル"_s, u".HIDDEN.FRM.frm"_s, u"A.frm"_s, u"MAIN.frm"_s, u"X.frm"_s}));
    // Grid rows sort by file name and carry the directory in capitals, so Forms\Main.frm shows
    // @/FORMS/.
    EXPECT_EQ(grid(), u".HIDDEN.FRM|/|.HIDDEN.FRM||ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\n"
                      "A.B.FRM|/|A||ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\n"
                      "MAIN.FRM|/|MAIN||ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/FORMS/\n"
                      "X.Y.FRM|/|X||ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/SUB/\n"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

TEST_F(ProjectReaderTest, ASingleValuedKeyTakesTheValueOfItsLastLine)
{
    // A later line replaces an earlier one. ExeName32 and ExeName fill the same proj_exename, so
    // whichever comes last wins. These values keep their quotes.
    const struct
    {
        QString vbp;
        QString exeName;
        QString company;
    } cases[] = {
        {u"ExeName32=\"a32.exe\"\nExeName=\"a16.exe\"\n"_s, u"\"a16.exe\""_s, QString()},
        {u"ExeName=\"a16.exe\"\nExeName32=\"a32.exe\"\n"_s, u"\"a32.exe\""_s, QString()},
        // The text after the first "=", from the trimmed line: a blank after "=" stays.
        {u"exename32= \"x=y.exe\"  \n"_s, u" \"x=y.exe\""_s, QString()},
        {u"VersionCompanyName=\"一\"\nVersionCompanyName=\"二\"\n"_s, QString(), u"\"二\""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vbp.toStdString());
        // state outlives each load, so the project values are cleared to keep one case's company
        // name out of the next.
        state.project = {};
        ASSERT_TRUE(load(c.vbp));
        EXPECT_EQ(state.project.proj_exename, c.exeName);
        EXPECT_EQ(state.project.ver_company, c.company);
    }
}

TEST_F(ProjectReaderTest, KeysMatchInAnyLetterCaseOnlyAtTheStartOfTheTrimmedLine)
{
    // Lines that match are "form=" in small letters, the line with blanks and U+3000 in front and
    // trailing blanks, "module=", "title=" and "NAME=". Nothing matches for a key inside a longer
    // word (XForm, MyModule, SubTitle, ProjName), a commented line, a TAB in front, a blank before
    // "=", or "Forms=".
    ASSERT_TRUE(load(u"form=lower.frm\n"
                     "XForm=x.frm\n"
                     "' Form=comment.frm\n"
                     "\tForm=tab.frm\n"
                     "   \u3000Form=indented.frm   \n"
                     "Form =blank.frm\n"
                     "Forms=plural.frm\n"
                     "module=m1; m1.bas\n"
                     "MyModule=m2; m2.bas\n"
                     "title=\"lower\"\n"
                     "SubTitle=\"not this\"\n"
                     "NAME=\"Up\"\n"
                     "ProjName=\"not this\"\n"
                     "VersionComments=\"c\"\n"
                     "VersionFileDescription=\"d\"\n"
                     "VersionLegalCopyright=\"(C)\"\n"
                     "VersionLegalTrademarks=\"tm\"\n"
                     "VersionProductName=\"p\"\n"_s));
    // Only indented.frm, lower.frm and m1.bas get nodes; the root text is the name and the title
    // in capitals, without their quotes.
    EXPECT_EQ(tree(), u"root\tUP[LOWER]\t1\n"
                      "  @/indented.frm\tINDENTED[]\t3\n"
                      "  @/lower.frm\tLOWER[]\t3\n"
                      "  @/m1.bas\tM1[M1]\t2\n"_s);
    const engine::ProjectValues& p = state.project;
    EXPECT_EQ(p.proj_title, u"LOWER"_s);
    EXPECT_EQ(p.proj_name, u"UP"_s);
    // The Version values keep their quotes and letter case, unlike the title and name.
    EXPECT_EQ(p.ver_comments, u"\"c\""_s);
    EXPECT_EQ(p.ver_filedesc, u"\"d\""_s);
    EXPECT_EQ(p.ver_copyright, u"\"(C)\""_s);
    EXPECT_EQ(p.ver_trademarks, u"\"tm\""_s);
    EXPECT_EQ(p.ver_product, u"\"p\""_s);
}

TEST_F(ProjectReaderTest, OnlyTheFirstHundredFormsAndModulesAreShownSorted)
{
    QString vbp;
    // 120 form lines from F119 down to F000, then 101 module lines from M100 down to M000, each
    // number padded to three digits.
    for (int i = 119; i >= 0; --i)
        vbp += u"Form=F%1.frm\n"_s.arg(i, 3, 10, QChar(u'0'));
    for (int i = 100; i >= 0; --i)
        vbp += u"Module=M%1; M%1.bas\n"_s.arg(i, 3, 10, QChar(u'0'));
    // Only the first 100 forms and the first 100 modules in file order are kept, so F019 to F000
    // and M000 are hidden: 20 + 1 = 21 files.
    ASSERT_TRUE(load(vbp));

    // File order drops F019..F000 and M000; what is left is shown in ascending order.
    QString expected = u"root\t[Unknown]\t1\n"_s;
    for (int i = 20; i <= 119; ++i)
        expected += u"  @/F%1.frm\tF%1[]\t3\n"_s.arg(i, 3, 10, QChar(u'0'));
    for (int i = 1; i <= 100; ++i)
        expected += u"  @/M%1.bas\tM%1[M%1]\t2\n"_s.arg(i, 3, 10, QChar(u'0'));
    EXPECT_EQ(tree(), expected);
    EXPECT_EQ(model.grid.rowCount(), 200);
    EXPECT_EQ(model.fileBox.size(), 200);
    // fileBox lists the modules before the forms, each in ascending order, so it starts with
    // M001.BAS and ends with F119.FRM.
    EXPECT_EQ(model.fileBox.first(), u"M001.BAS"_s);
    EXPECT_EQ(model.fileBox.last(), u"F119.FRM"_s);
    // The 100 warnings match the 100 shown forms; the missing module files add none.
    EXPECT_EQ(warnings.size(), 100); // the form files do not exist
    EXPECT_EQ(hidden.files, 21);
    EXPECT_EQ(hidden.customControls, 0);
    // what() puts the count of hidden files into the message.
    EXPECT_EQ(hidden.what(), u"ファイル 21 個"_s);

    // The reading of all items keeps every line.
    allItems = true;
    ASSERT_TRUE(load(vbp));
    EXPECT_EQ(model.tree.node(model.tree.find(u"root"_s)).children.size(), 221u);
    EXPECT_EQ(model.grid.rowCount(), 221);
    EXPECT_EQ(model.tree.node(model.tree.node(model.tree.find(u"root"_s)).children[0]).text, u"F000[]"_s);
    EXPECT_FALSE(hidden.any());
}

TEST_F(ProjectReaderTest, TitleAndNameLines)
{
    // The title is shown in capitals without its quotes, and an empty title shows as Unknown. Only
    // blanks in front are dropped. Without quotes the whole line is taken, in capitals and less
    // its last character, so Title=NoQuote becomes TITLE=NOQUOT.
    const struct
    {
        QString line;
        QString titleText;
    } cases[] = {
        {u"Title=\"My App\""_s, u"MY APP"_s},
        {u"Title=\"\""_s, u"Unknown"_s},
        {u"Title=\"X\""_s, u"X"_s},
        {u"Title=\"  spaced  \""_s, u"SPACED  "_s},
        {u"Title=\"受注管理\""_s, u"受注管理"_s},
        {u"Title=NoQuote"_s, u"TITLE=NOQUOT"_s}, // without a quote the whole line is the value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // Name="Prj" puts PRJ in front of the bracket in every case.
        ASSERT_TRUE(load(u"Name=\"Prj\"\n"_s + c.line + u'\n'));
        EXPECT_EQ(rootText(), u"PRJ["_s + c.titleText + u']');
    }
}

TEST_F(ProjectReaderTest, AMissingTitleKeepsThePreviousProjectsValue)
{
    // A full first load sets title, name and exe name.
    ASSERT_TRUE(load(u"Title=\"First\"\nName=\"One\"\nExeName32=\"one.exe\"\n"_s));
    EXPECT_EQ(rootText(), u"ONE[FIRST]"_s);

    // The second project has no Title line: the root shows Unknown, yet proj_title and the exe
    // name keep the first project's values.
    ASSERT_TRUE(load(u"Name=\"Second\"\n"_s));
    EXPECT_EQ(rootText(), u"SECOND[Unknown]"_s);
    EXPECT_EQ(state.project.proj_title, u"FIRST"_s);
    EXPECT_EQ(state.project.proj_exename, u"\"one.exe\""_s);

    // The root and caption show an empty name though proj_name still holds SECOND, and the empty
    // title leaves proj_title at FIRST.
    ASSERT_TRUE(load(u"Title=\"\"\n"_s));
    EXPECT_EQ(rootText(), u"[Unknown]"_s);
    EXPECT_EQ(model.caption, u"Orbane [  Ver0.0.0]"_s);
    EXPECT_EQ(state.project.proj_title, u"FIRST"_s);
    EXPECT_EQ(state.project.proj_name, u"SECOND"_s);
}

TEST_F(ProjectReaderTest, WindowCaptionCarriesNameAndVersion)
{
    // The caption is the name, two blanks, then Ver with major.minor.revision.
    const struct
    {
        QString vbp;
        QString caption;
    } cases[] = {
        {u"MajorVer=2\nMinorVer=5\nRevisionVer=17\nName=\"PRJ\"\n"_s, u"Orbane [PRJ  Ver2.5.17]"_s},
        {u"Name=\"PRJ\"\n"_s, u"Orbane [PRJ  Ver0.0.0]"_s}, // reset by every load
        {u"MajorVer=abc\nMinorVer=1x\nRevisionVer=\n"_s, u"Orbane [  Ver0.1.0]"_s},
        {u"MajorVer=2.5\nMinorVer=3.5\nRevisionVer=-1\n"_s, u"Orbane [  Ver2.4.-1]"_s},
        // A value beyond 16 bits is not used: the version keeps what it had.
        {u"MajorVer=3\nMajorVer=40000\nRevisionVer=70000\n"_s, u"Orbane [  Ver3.0.0]"_s},
    };
    // Versions start at 0 on each load. Text without leading digits gives 0, and "1x" gives 1. 2.5
    // becomes 2 and 3.5 becomes 4, halves rounding to the even number. -1 is kept. 40000 and 70000
    // are out of range and ignored, so MajorVer keeps the 3 of its earlier line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vbp.toStdString());
        ASSERT_TRUE(load(c.vbp));
        EXPECT_EQ(model.caption, c.caption);
    }
}

TEST_F(ProjectReaderTest, ModuleAndObjectLinesWithAndWithoutSemicolon)
{
    // A Module line takes the path after the semicolon, or the whole value without one; each
    // Object line fills one entry of the custom control table.
    ASSERT_TRUE(load(u"Module=Module1; Module1.bas\n"
                     "Module=Utils.bas\n"
                     "Module=Data; Modules\\Data.bas\n"
                     "Object={AAA}#1.0#0; COMCTL32.OCX\n"
                     "Object={BBB}#1.0#0\n"
                     "Object=\n"
                     "Object=X;Y;Z\n"_s));
    // Modules sort by base name, and the backslash path shows as Modules/Data.bas.
    EXPECT_EQ(tree(), u"root\t[Unknown]\t1\n"
                      "  @/Modules/Data.bas\tDATA[DATA]\t2\n"
                      "  @/Module1.bas\tMODULE1[MODULE1]\t2\n"
                      "  @/Utils.bas\tUTILS[UTILS]\t2\n"_s);
    EXPECT_EQ(grid(), u"DATA.BAS|/|DATA|DATA|ｺｰﾄﾞﾓｼﾞｭｰﾙ|@/MODULES/\n"
                      "MODULE1.BAS|/|MODULE1|MODULE1|ｺｰﾄﾞﾓｼﾞｭｰﾙ|@/\n"
                      "UTILS.BAS|/|UTILS|UTILS|ｺｰﾄﾞﾓｼﾞｭｰﾙ|@/\n"_s);
    EXPECT_EQ(model.fileBox, (QStringList{u"DATA.BAS"_s, u"MODULE1.BAS"_s, u"UTILS.BAS"_s}));

    const engine::ProjectValues& p = state.project;
    // cstm_last is the index of the last Object line, here 3 for four lines, the empty one
    // included.
    ASSERT_EQ(p.cstm_last, 3);
    // The character right after "Object=" is skipped (the brace of the class identifier).
    const QString expected[][2] = {{u"AAA}#1.0#0"_s, u"COMCTL32.OCX"_s},
                                   {u"BBB}#1.0#0"_s, QString()},
                                   {QString(), QString()},
                                   {QString(), u"Y;Z"_s}};
    // After the skipped character, the text up to the first semicolon is the first column and the
    // trimmed rest the second, so "X;Y;Z" loses X, leaving an empty first column and "Y;Z".
    for (int i = 0; i <= p.cstm_last; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.cstm_ctl[0][i], expected[i][0]);
        EXPECT_EQ(p.cstm_ctl[1][i], expected[i][1]);
    }
}

TEST_F(ProjectReaderTest, OnlyTheFirst101ObjectLinesAreKept)
{
    QString vbp;
    // 105 Object lines, C000 to C104.
    for (int i = 0; i < 105; ++i)
        vbp += u"Object={C%1}#1.0#0; C%1.OCX\n"_s.arg(i, 3, 10, QChar(u'0'));
    // Only 101 are kept, indices 0 to 100, and the other 4 count as hidden custom controls.
    ASSERT_TRUE(load(vbp));
    // p refers to state.project, so it also shows the values of each later load.
    const engine::ProjectValues& p = state.project;
    EXPECT_EQ(p.cstm_last, 100);
    EXPECT_EQ(p.cstm_ctl[0][0], u"C000}#1.0#0"_s);
    EXPECT_EQ(p.cstm_ctl[1][100], u"C100.OCX"_s);
    EXPECT_EQ(hidden.customControls, 4);
    EXPECT_EQ(hidden.what(), u"カスタムコントロール 4 個"_s);

    allItems = true;
    ASSERT_TRUE(load(vbp));
    EXPECT_EQ(p.cstm_last, 104);
    EXPECT_EQ(p.cstm_ctl[1][104], u"C104.OCX"_s);
    EXPECT_FALSE(hidden.any());

    allItems = false;
    // An empty project file resets the table: cstm_last is -1 when there is no Object line.
    ASSERT_TRUE(load(QString()));
    EXPECT_EQ(state.project.cstm_last, -1);
}

TEST_F(ProjectReaderTest, VB6ItemsAreReadOnlyWithAllItemsAndCountedAsHiddenWithout)
{
    project.writeCp932(u"F.frm"_s, u"Begin VB.Form F\n   Caption = \"画面\"\nEnd\n"_s);
    // A user control with two child controls, which become child nodes when it is read.
    project.writeCp932(u"Ctl/Gauge.ctl"_s,
                       u"VERSION 5.00\nBegin VB.UserControl Gauge\n   Begin VB.Label lblA\n      Caption = \"値\"\n   "
                       u"End\n   Begin VB.PictureBox picB\n   End\nEnd\nAttribute VB_Name = \"Gauge\"\n"_s);
    project.writeCp932(u"Page.pag"_s, u"Begin VB.PropertyPage Page\n   Caption = \"頁\"\nEnd\n"_s);
    project.writeCp932(u"de.Dsr"_s, u"VERSION 5.00\nBegin {C0E45035-5775-11D0-B388-00A0C9055D8E} de\n   Begin "
                                    u"{4C2A4ED3-7D74-11D1-9E6A-00C04FD9701C} Conn\n   End\nEnd\n"_s);
    // Seven lines name VB6 items: two classes, a user control, a property page, a user document
    // and the designer twice; the indented "x Class" line matches nothing.
    const QString vbp = u"Form=F.frm\n"
                        u"class=Zeta; Zeta.cls\n" // any letter case
                        u"Class=Alpha; Alpha.cls\n"
                        u"UserControl=Ctl\\Gauge.ctl\n"
                        u"PropertyPage=Page.pag\n"
                        u"UserDocument=Doc.dob\n" // missing: a warning, its node and row stay
                        u"Designer=de.Dsr\n"
                        u"Designer=de.Dsr\n"        // its key repeats: one node
                        u"  x Class=Not; Not.cls\n" // not at the start
                        u"Module=M; M.bas\n"_s;
    const QString formsAndModules = u"root\t[Unknown]\t1\n"
                                    u"  @/F.frm\tF[画面]\t3\n"
                                    u"  @/M.bas\tM[M]\t2\n"_s;
    ASSERT_TRUE(load(vbp));
    EXPECT_EQ(tree(), formsAndModules);
    // Without allItems those seven are counted rather than read, and only the form and the module
    // get nodes.
    EXPECT_EQ(hidden.files, 7);
    // Only the form is read, so a single file label follows the project label.
    EXPECT_EQ(progress.files, (QStringList{u"プロジェクトファイル"_s, u"F.frm"_s}));

    allItems = true;
    progress.files.clear();
    ASSERT_TRUE(load(vbp));
    // The designer listed twice has one node, but it is reported to progress twice and has two
    // grid rows.
    EXPECT_FALSE(hidden.any());
    // Forms, then the form-like items sorted together, then modules, then classes.
    EXPECT_EQ(tree(), u"root\t[Unknown]\t1\n"
                      u"  @/F.frm\tF[画面]\t3\n"
                      u"  @/de.Dsr\tDE[]\t20\n"
                      u"    @/de.Dsr/Conn\tConn[]\t4\n"
                      u"  @/Doc.dob\tDOC[]\t20\n"
                      u"  @/Ctl/Gauge.ctl\tGAUGE[]\t20\n"
                      u"    @/Ctl/Gauge.ctl/lblA\tlblA[値]\t14\n"
                      u"    @/Ctl/Gauge.ctl/picB\tpicB[]\t17\n"
                      u"  @/Page.pag\tPAGE[頁]\t20\n"
                      u"  @/M.bas\tM[M]\t2\n"
                      u"  @/Alpha.cls\tALPHA[ALPHA]\t19\n"
                      u"  @/Zeta.cls\tZETA[ZETA]\t19\n"_s);
    // The progress label of a form-like item is its file name.
    EXPECT_EQ(progress.files, (QStringList{u"プロジェクトファイル"_s, u"F.frm"_s, u"de.Dsr"_s, u"de.Dsr"_s,
                                           u"Doc.dob"_s, u"Gauge.ctl"_s, u"Page.pag"_s}));
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.value(0).contains(u"Doc.dob"_s));
    // Each file's own row carries its kind; classes are never opened by the load.
    QStringList kinds;
    // Only rows whose parent is / are a file's own row; child control rows carry their parent's
    // path.
    for (int r = 0; r < model.grid.rowCount(); ++r)
        if (model.grid.cell(r, engine::kColParent) == u"/"_s)
            kinds.append(model.grid.cell(r, engine::kColFile) + u' ' + model.grid.cell(r, engine::kColKind));
    EXPECT_EQ(kinds, (QStringList{u"ALPHA.CLS ｸﾗｽﾓｼﾞｭｰﾙ"_s, u"DE.DSR ﾃﾞｻﾞｲﾅ"_s, u"DE.DSR ﾃﾞｻﾞｲﾅ"_s,
                                  u"DOC.DOB ﾕｰｻﾞｰﾄﾞｷｭﾒﾝﾄ"_s, u"F.FRM ﾌｫｰﾑﾓｼﾞｭｰﾙ"_s, u"GAUGE.CTL ﾕｰｻﾞｰｺﾝﾄﾛｰﾙ"_s,
                                  u"M.BAS ｺｰﾄﾞﾓｼﾞｭｰﾙ"_s, u"PAGE.PAG ﾌﾟﾛﾊﾟﾃｨﾍﾟｰｼﾞ"_s, u"ZETA.CLS ｸﾗｽﾓｼﾞｭｰﾙ"_s}));
    // isFileKind is true for each of these file kinds and false for a control kind.
    for (const QString& kind : {u"ｸﾗｽﾓｼﾞｭｰﾙ"_s, u"ﾃﾞｻﾞｲﾅ"_s, u"ﾕｰｻﾞｰﾄﾞｷｭﾒﾝﾄ"_s, u"ﾕｰｻﾞｰｺﾝﾄﾛｰﾙ"_s, u"ﾌﾟﾛﾊﾟﾃｨﾍﾟｰｼﾞ"_s})
        EXPECT_TRUE(engine::ProjectModel::isFileKind(kind)) << kind.toStdString();
    EXPECT_FALSE(engine::ProjectModel::isFileKind(u"ﾗﾍﾞﾙ"_s));
}

TEST_F(ProjectReaderTest, AFormFileThatCannotBeReadWellKeepsItsNodeAndRow)
{
    // A fixed-seed linear congruential generator fills 4096 bytes, taking the top byte of each
    // step, so the garbage is the same on every run.
    QByteArray garbage;
    quint32 seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage.append(char(seed >> 24));
    }
    // A form that yields nothing: its node with an empty caption, and its own row.
    const QString emptyForm = u"  @/Form1.frm\tFORM1[]\t3\n"_s;
    const QString formRow = u"FORM1.FRM|/|FORM1||ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\n"_s;
    const struct
    {
        const char* what;
        std::function<void(const TempProject&)> make;
        QString tree;
        QString grid;
        // Counts the messages about the form; the missing Mod.bas never adds one.
        int warnings;
    } cases[] = {
        {"missing", [](const TempProject&) {}, emptyForm, formRow, 1},
        {"a directory named like a form", [](const TempProject& p) { QDir().mkpath(p.path(u"Form1.frm"_s)); },
         emptyForm, formRow, 1},
        {"empty", [](const TempProject& p) { p.writeBytes(u"Form1.frm"_s, {}); }, emptyForm, formRow, 0},
        {"binary garbage", [&](const TempProject& p) { p.writeBytes(u"Form1.frm"_s, garbage); }, emptyForm, formRow, 0},
        {"no Begin line: the caption before it is not the form's",
         [](const TempProject& p) { p.writeCp932(u"Form1.frm"_s, u"VERSION 4.00\nCaption = \"T\"\n"_s); }, emptyForm,
         formRow, 0},
        {"garbage inside the blocks",
         [](const TempProject& p) {
             // These bytes decode to replacement characters. The Begin line still gives a child
             // with an empty name and its own kind, the caption shows U+FFFD, and no warning is
             // given.
             p.writeBytes(u"Form1.frm"_s, "Begin VB.Form F\r\nBegin \xff\xfe\r\nCaption = \"\x85\x40\"\r\n");
         },
         emptyForm + u"    @/Form1.frm/\t[\uFFFD]\t4\n"_s, formRow + u"FORM1.FRM|/FORM1.FRM||\uFFFD|不明|@/\n"_s, 0},
        {"LF line ends",
         [](const TempProject& p) {
             // LF alone ends lines just as CR LF does, so the label becomes a child of the form.
             p.writeBytes(u"Form1.frm"_s,
                          "Begin VB.Form F\nCaption = \"Top\"\nBegin VB.Label lbl\nCaption = \"L\"\nEnd\nEnd\n");
         },
         u"  @/Form1.frm\tFORM1[Top]\t3\n    @/Form1.frm/lbl\tlbl[L]\t14\n"_s,
         u"FORM1.FRM|/|FORM1|TOP|ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\nFORM1.FRM|/FORM1.FRM|LBL|L|ﾗﾍﾞﾙ|@/\n"_s, 0},
        {"lone CR line ends",
         [](const TempProject& p) {
             // A lone CR works as a line end too.
             p.writeBytes(u"Form1.frm"_s,
                          "Begin VB.Form F\rCaption = \"Top\"\rBegin VB.Label lbl\rCaption = \"L\"\rEnd\rEnd\r");
         },
         u"  @/Form1.frm\tFORM1[Top]\t3\n    @/Form1.frm/lbl\tlbl[L]\t14\n"_s,
         u"FORM1.FRM|/|FORM1|TOP|ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\nFORM1.FRM|/FORM1.FRM|LBL|L|ﾗﾍﾞﾙ|@/\n"_s, 0},
        {"UTF-8 with byte-order mark",
         [](const TempProject& p) {
             // With a UTF-8 byte-order mark the file is read as UTF-8, and the caption arrives
             // intact.
             p.writeBytes(u"Form1.frm"_s,
                          "\xEF\xBB\xBF" + u"Begin VB.Form F\r\nCaption = \"受注\"\r\nEnd\r\n"_s.toUtf8());
         },
         u"  @/Form1.frm\tFORM1[受注]\t3\n"_s, u"FORM1.FRM|/|FORM1|受注|ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\n"_s, 0},
        {"truncated inside a nested block",
         [](const TempProject& p) {
             // The file stops inside the label's block with no End lines; what was read still
             // gives the form, the frame and the label with its caption.
             p.writeCp932(u"Form1.frm"_s, u"VERSION 4.00\nBegin VB.Form Form1\nCaption = \"Top\"\nBegin VB.Frame fra\n"
                                          "Begin VB.Label lbl\nCaption = \"途中\""_s);
         },
         u"  @/Form1.frm\tFORM1[Top]\t3\n"
         "    @/Form1.frm/fra\tfra[]\t8\n"
         "      @/Form1.frm/fra/lbl\tlbl[途中]\t14\n"_s,
         u"FORM1.FRM|/|FORM1|TOP|ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\n"
         "FORM1.FRM|/FORM1.FRM|FRA||ﾌﾚｰﾑ|@/\n"
         "FORM1.FRM|/FORM1.FRM/FRA|LBL|途中|ﾗﾍﾞﾙ|@/\n"_s,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own directory, and read_dir is moved to it because SetUp pointed it
        // at another one.
        TempProject fresh;
        state.read_dir = fresh.dir();
        c.make(fresh);
        const QString vbp = fresh.writeCp932(u"P.vbp"_s, u"Form=Form1.frm\nModule=Mod; Mod.bas\n"_s);
        // No progress sink this time; the reader is built here so its warnings can be read
        // directly.
        engine::ProjectReader reader(state);
        EXPECT_TRUE(reader.load(vbp, model));
        const QString dir = fresh.dir();
        EXPECT_EQ(dumpTree(model.tree, dir), u"root\t[Unknown]\t1\n"_s + c.tree + u"  @/Mod.bas\tMOD[MOD]\t2\n"_s);
        EXPECT_EQ(dumpGrid(model.grid, dir.toUpper()), c.grid + u"MOD.BAS|/|MOD|MOD|ｺｰﾄﾞﾓｼﾞｭｰﾙ|@/\n"_s);
        // fileBox lists the module before the form, whatever became of the form file.
        EXPECT_EQ(model.fileBox, (QStringList{u"MOD.BAS"_s, u"FORM1.FRM"_s}));
        ASSERT_EQ(reader.warnings().size(), c.warnings);
        if (c.warnings) {
            // The warning names the form by its full path.
            EXPECT_TRUE(reader.warnings().first().contains(dir + u"Form1.frm"_s))
                << reader.warnings().first().toStdString();
        }
    }
}

TEST_F(ProjectReaderTest, FormsSortedThenModulesSortedWhileTheGridSortsByCodePageBytes)
{
    // Modules and forms are interleaved in the file, and two form paths have names that differ
    // only in letter case.
    ASSERT_TRUE(load(u"Module=Zed; zed.bas\n"
                     "Form=b.frm\n"
                     "Module=Alpha; Alpha.bas\n"
                     "Form=ｱ.frm\n"
                     "Form=漾.frm\n"
                     "Form=x\\Same.frm\n"
                     "Form=A.frm\n"
                     "Form=y\\SAME.frm\n"_s));
    // The forms' order compares UTF-16 units (漾 U+6F3E before ｱ U+FF71); equal names keep
    // their file order.
    EXPECT_EQ(tree(), u"root\t[Unknown]\t1\n"
                      "  @/A.frm\tA[]\t3\n"
                      "  @/b.frm\tB[]\t3\n"
                      "  @/x/Same.frm\tSAME[]\t3\n"
                      "  @/y/SAME.frm\tSAME[]\t3\n"
                      "  @/漾.frm\t漾[]\t3\n"
                      "  @/ｱ.frm\tｱ[]\t3\n"
                      "  @/Alpha.bas\tALPHA[ALPHA]\t2\n"
                      "  @/zed.bas\tZED[ZED]\t2\n"_s);
    // fileBox holds modules, then forms, each in tree order. The grid instead sorts all rows
    // together: A.FRM comes before ALPHA.BAS because '.' is below 'L', and the two SAME.FRM rows
    // keep X before Y.
    EXPECT_EQ(model.fileBox, (QStringList{u"ALPHA.BAS"_s, u"ZED.BAS"_s, u"A.FRM"_s, u"B.FRM"_s, u"SAME.FRM"_s,
                                          u"SAME.FRM"_s, u"漾.FRM"_s, u"ｱ.FRM"_s}));
    // The grid compares code page 932 bytes: ｱ (0xB1) before 漾 (0xE0 0x40).
    EXPECT_EQ(grid(), u"A.FRM|/|A||ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\n"
                      "ALPHA.BAS|/|ALPHA|ALPHA|ｺｰﾄﾞﾓｼﾞｭｰﾙ|@/\n"
                      "B.FRM|/|B||ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\n"
                      "SAME.FRM|/|SAME||ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/X/\n"
                      "SAME.FRM|/|SAME||ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/Y/\n"
                      "ZED.BAS|/|ZED|ZED|ｺｰﾄﾞﾓｼﾞｭｰﾙ|@/\n"
                      "ｱ.FRM|/|ｱ||ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\n"
                      "漾.FRM|/|漾||ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\n"_s);
}

TEST_F(ProjectReaderTest, PathsWrittenInAnotherLetterCaseFindTheirFiles)
{
    project.writeCp932(u"Forms/Main.frm"_s, u"Begin VB.Form frmMain\nCaption = \"受注入力\"\nEnd\n"_s);
    project.writeCp932(u"Modules/Common.bas"_s, u"Attribute VB_Name = \"Common\"\n"_s);
    // The project writes both paths in other letter cases and with backslashes; the files are
    // still found, and the tree shows each path as the files were written.
    ASSERT_TRUE(load(u"Form=FORMS\\MAIN.FRM\nModule=Common; modules\\COMMON.BAS\n"_s));
    EXPECT_EQ(tree(), u"root\t[Unknown]\t1\n"
                      "  @/Forms/Main.frm\tMAIN[受注入力]\t3\n"
                      "  @/Modules/Common.bas\tCOMMON[COMMON]\t2\n"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

TEST_F(ProjectReaderTest, AFormListedTwiceHasOneNodeAndTwiceItsRows)
{
    project.writeCp932(u"Form1.frm"_s, u"Begin VB.Form F\nCaption = \"Top\"\nBegin VB.Label lbl\nEnd\nEnd\n"_s);
    // The second line adds no node but adds every row of the form again, and sorting puts each
    // pair together.
    ASSERT_TRUE(load(u"Form=Form1.frm\nForm=Form1.frm\n"_s));
    EXPECT_EQ(tree(), u"root\t[Unknown]\t1\n"
                      "  @/Form1.frm\tFORM1[Top]\t3\n"
                      "    @/Form1.frm/lbl\tlbl[]\t14\n"_s);
    EXPECT_EQ(grid(), u"FORM1.FRM|/|FORM1|TOP|ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\n"
                      "FORM1.FRM|/|FORM1|TOP|ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\n"
                      "FORM1.FRM|/FORM1.FRM|LBL||ﾗﾍﾞﾙ|@/\n"
                      "FORM1.FRM|/FORM1.FRM|LBL||ﾗﾍﾞﾙ|@/\n"_s);
}

TEST_F(ProjectReaderTest, CancelEmptiesTheTreeAndKeepsTheRowsSoFarUnsorted)
{
    project.writeCp932(u"A.frm"_s, u"Begin VB.Form A\nBegin VB.Label lbl\nEnd\nEnd\n"_s);
    project.writeCp932(u"B.frm"_s, u"Begin VB.Form B\nBegin VB.Label lbl\nEnd\nEnd\n"_s);
    // "中止" is pressed while the first form is being read.
    progress.onFile = [this](const QString& file) {
        if (file == u"A.frm"_s)
            state.cancel_flg = true;
    };
    // A cancelled load still returns true.
    ASSERT_TRUE(load(u"Name=\"P\"\nForm=B.frm\nForm=A.frm\nModule=M; M.bas\n"_s));
    EXPECT_TRUE(model.tree.isEmpty());
    // The module's row is there before any form is read. A.frm's label row precedes the form's own
    // row, and B.frm gives nothing.
    EXPECT_EQ(grid(), u"M.BAS|/|M|M|ｺｰﾄﾞﾓｼﾞｭｰﾙ|@/\n"
                      "A.FRM|/A.FRM|LBL||ﾗﾍﾞﾙ|@/\n"
                      "A.FRM|/|A||ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\n"_s);
    EXPECT_EQ(model.fileBox, (QStringList{u"M.BAS"_s, u"A.FRM"_s}));
    // The caption is set even though the load was cancelled.
    EXPECT_EQ(model.caption, u"Orbane [P  Ver0.0.0]"_s);
    // The flag is left set after the load.
    EXPECT_TRUE(state.cancel_flg);

    // The next load clears the flag before its forms.
    progress.onFile = nullptr;
    ASSERT_TRUE(load(u"Name=\"P\"\nForm=B.frm\nForm=A.frm\n"_s));
    EXPECT_FALSE(state.cancel_flg);
    // 5 nodes: the root, the two forms and their two labels.
    EXPECT_EQ(model.tree.size(), 5);
}

TEST_F(ProjectReaderTest, AProjectFileThatCannotBeReadGivesTheRootOnly)
{
    // A reader built directly, to see what a failed load leaves in the model.
    engine::ProjectReader reader(state);
    const QString missing = project.path(u"Missing.vbp"_s);
    // A project file that does not exist gives false, the root alone, no rows, the default caption
    // and one warning naming the path.
    EXPECT_FALSE(reader.load(missing, model));
    EXPECT_EQ(tree(), u"root\t[Unknown]\t1\n"_s);
    EXPECT_EQ(model.grid.rowCount(), 0);
    EXPECT_EQ(model.caption, u"Orbane [  Ver0.0.0]"_s);
    ASSERT_EQ(reader.warnings().size(), 1);
    EXPECT_TRUE(reader.warnings().first().contains(missing));

    // A project without forms and modules is no failure and gives the same model.
    ASSERT_TRUE(load(u"Title=\"\"\n"_s));
    EXPECT_EQ(tree(), u"root\t[Unknown]\t1\n"_s);
    EXPECT_EQ(model.grid.rowCount(), 0);
    EXPECT_TRUE(model.fileBox.isEmpty());
}

// A branch read apart that does not fit its form's node is not dropped in silence.
TEST(FormBranchGraft, ABranchThatDoesNotFitIsAWarning)
{
    // static, because the handler must be a captureless lambda to convert to QtMessageHandler; it
    // is cleared because it lives on after the test.
    static QStringList messages;
    messages.clear();
    // Qt messages are collected instead of printed, and the previous handler is put back right
    // after the call.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
    platform::KeyedTree tree;
    tree.addTopLevel(u"root"_s, u"R"_s, 1);
    // The form node is keyed /p/A.frm, while the branch offered to it is rooted at /p/B.frm.
    const int form = tree.addChild(u"root"_s, u"/p/A.frm"_s, u"A[]"_s, 3);
    platform::KeyedTree wrong;
    wrong.addTopLevel(u"/p/B.frm"_s, u"B[]"_s, 3);
    wrong.addChild(u"/p/B.frm"_s, u"/p/B.frm/cmd"_s, u"cmd[]"_s, 5);
    // The branch is moved in, and the result says whether it was attached.
    const bool grafted = engine::graftFormBranch(tree, form, std::move(wrong));
    qInstallMessageHandler(previous);
    EXPECT_FALSE(grafted);
    // Exactly one message, naming the form's key.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(u"/p/A.frm"_s)) << messages[0].toStdString();
    // The refused branch adds nothing to the form node.
    EXPECT_TRUE(tree.node(form).children.empty());
}
