/*
 * Tests the path helpers for project files written with Windows or POSIX separators.
 * projectBaseName reduces a written path to an upper-cased base name, and directoryOf,
 * withTrailingSeparator and splitDirFile keep a directory's trailing separator. homeDirectory is
 * read from HOME. resolveProjectPath matches each written component against the disk in any letter
 * case, and falls back to the written form when matching fails. The ResolveProjectPath fixture
 * builds a small temporary tree in SetUp that its tests resolve against.
 */
#include "platform/paths.h"

#include "support/fixtures.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;
using kivra::test::TempProject;

// The base is the file name after the last separator of either kind, trimmed of blanks, cut at its
// first dot unless that dot leads, then upper-cased: "C:\vb\a.b.c.frm" gives "a.b.c.frm", then
// "a", then "A"; a null path stays null.
TEST(Paths, ProjectBaseName)
{
    const struct
    {
        QString written;
        QString base;
    } cases[] = {
        {u"Main.frm"_s, u"MAIN"_s},
        {u"Forms\\Main.frm"_s, u"MAIN"_s},
        {u"Forms/Main.frm"_s, u"MAIN"_s},
        {u"..\\Shared/Sub\\Util.Frm"_s, u"UTIL"_s},
        {u"A.B.frm"_s, u"A"_s},
        {u"C:\\vb\\a.b.c.frm"_s, u"A"_s},
        {u".hidden.frm"_s, u".HIDDEN.FRM"_s}, // a leading "." does not cut
        {u"Forms\\.frm"_s, u".FRM"_s},
        {u"Dir.Old\\NoExt"_s, u"NOEXT"_s},          // a dot in a directory does not cut
        {u"  Forms\\ \u3000Sub.frm  "_s, u"SUB"_s}, // blanks around the file name
        {u"ﾌｫｰﾑ.frm"_s, u"ﾌｫｰﾑ"_s},
        {u"受注.frm"_s, u"受注"_s},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        EXPECT_EQ(projectBaseName(c.written), c.base);
    }
}

// directoryOf keeps everything up to and including the last separator, and splitDirFile splits at
// the same place, giving a null directory when the path has no separator at all.
TEST(Paths, DirectoriesCarryTheirTrailingSeparator)
{
    EXPECT_EQ(directoryOf(u"/work/p/Sample.vbp"_s), u"/work/p/"_s);
    EXPECT_EQ(directoryOf(u"/Sample.vbp"_s), u"/"_s);
    // A chosen root (kivradoc comments -d /) keeps its one separator.
    EXPECT_EQ(withTrailingSeparator(u"/"_s), u"/"_s);
    EXPECT_EQ(withTrailingSeparator(u"/tmp/out"_s), u"/tmp/out/"_s);
    EXPECT_EQ(withTrailingSeparator(u"/tmp/out/"_s), u"/tmp/out/"_s);

    QString dir, file;
    splitDirFile(u"/work/p/Forms/Main.frm"_s, dir, file);
    EXPECT_EQ(dir, u"/work/p/Forms/"_s);
    EXPECT_EQ(file, u"Main.frm"_s);
    splitDirFile(u"Main.frm"_s, dir, file);
    EXPECT_EQ(dir, QString());
    EXPECT_EQ(file, u"Main.frm"_s);
}

// HOME is set per case and put back at the end, since qputenv changes the whole process's
// environment for any test that runs later; a missing trailing separator is added, and "/" stays
// as it is.
TEST(Paths, HomeDirectoryStandsForTheDriveRoot)
{
    const QByteArray saved = qgetenv("HOME");
    TempProject home;
    const struct
    {
        QString home;
        QString expected;
    } cases[] = {
        {home.path(u"user"_s), home.path(u"user/"_s)},
        {home.path(u"user/"_s), home.path(u"user/"_s)},
        {u"/"_s, u"/"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home.toStdString());
        qputenv("HOME", c.home.toLocal8Bit());
        EXPECT_EQ(homeDirectory(), c.expected);
    }
    qputenv("HOME", saved);
}

// A project copied from a Windows disk names its files in any letter case.
class ResolveProjectPath : public ::testing::Test
{
protected:
    // both.frm and Both.frm sit side by side so that a case-blind lookup meets two matches, and
    // Shared lies beside proj so that ".." can be resolved out of the project directory.
    void SetUp() override
    {
        m_project.writeBytes(u"proj/Main.frm"_s, "x");
        m_project.writeBytes(u"proj/Forms/Setting.frm"_s, "x");
        m_project.writeBytes(u"proj/both.frm"_s, "x");
        m_project.writeBytes(u"proj/Both.frm"_s, "x");
        m_project.writeBytes(u"Shared/Util.bas"_s, "x");
        m_project.writeBytes(u"proj/受注/入力.frm"_s, "x");
        // m_dir ends in a separator, so the expected results are built by plain concatenation.
        m_dir = m_project.path(u"proj/"_s);
    }
    QString root() const { return m_project.dir(); }

    TempProject m_project;
    QString m_dir;
};

// Backslashes become "/", "." and ".." stay as written, and each result must exist as a file, so
// the casing returned is the one on disk; for BOTH.FRM, "Both.frm" wins over "both.frm" because
// 'B' comes before 'b' in code-point order.
TEST_F(ResolveProjectPath, FindsTheFileOnDiskWhateverTheLetterCase)
{
    const struct
    {
        QString written;
        QString resolved;
    } cases[] = {
        {u"Main.frm"_s, m_dir + u"Main.frm"_s}, // exists as written
        {u"MAIN.FRM"_s, m_dir + u"Main.frm"_s},
        {u"main.frm"_s, m_dir + u"Main.frm"_s},
        {u"forms\\SETTING.frm"_s, m_dir + u"Forms/Setting.frm"_s}, // a directory in another case
        {u"FORMS/Setting.frm"_s, m_dir + u"Forms/Setting.frm"_s},
        {u"..\\shared\\UTIL.BAS"_s, m_dir + u"../Shared/Util.bas"_s}, // ".." is kept
        {u".\\Main.frm"_s, m_dir + u"./Main.frm"_s},
        {u"BOTH.FRM"_s, m_dir + u"Both.frm"_s}, // first in code-point order
        {u"受注\\入力.FRM"_s, m_dir + u"受注/入力.frm"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        const QString resolved = resolveProjectPath(m_dir, c.written);
        EXPECT_EQ(resolved, c.resolved);
        EXPECT_TRUE(QFileInfo(resolved).isFile());
    }
}

// When any component fails to match, the result is m_dir plus the written text with its separators
// turned to "/", in the written case: "FORMS\Gone.frm" gives "FORMS/Gone.frm", not
// "Forms/Gone.frm", even though FORMS alone would resolve.
TEST_F(ResolveProjectPath, APathThatCannotBeResolvedKeepsItsWrittenForm)
{
    const struct
    {
        QString written;
        QString resolved;
    } cases[] = {
        {u"Missing.frm"_s, m_dir + u"Missing.frm"_s},
        {u"Nowhere\\Main.frm"_s, m_dir + u"Nowhere/Main.frm"_s},
        // The directory resolves, the file does not: nothing of the resolution is used.
        {u"FORMS\\Gone.frm"_s, m_dir + u"FORMS/Gone.frm"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        EXPECT_EQ(resolveProjectPath(m_dir, c.written), c.resolved);
    }
}

// A path that begins with a separator, once backslashes are turned to "/", is not joined to m_dir;
// an absolute path that matches nothing comes back unchanged.
TEST_F(ResolveProjectPath, APathStartingWithASeparatorIsAbsolute)
{
    // root() is an absolute path such as /tmp/x-123/; write it with Windows separators too.
    const QString upperFile = root() + u"SHARED/UTIL.BAS"_s;
    QString backslashed = upperFile;
    backslashed.replace(u'/', u'\\');
    for (const QString& written : {upperFile, backslashed}) {
        SCOPED_TRACE(written.toStdString());
        EXPECT_EQ(resolveProjectPath(m_dir, written), root() + u"Shared/Util.bas"_s);
    }
    EXPECT_EQ(resolveProjectPath(m_dir, u"/no/such/File.frm"_s), u"/no/such/File.frm"_s);
}
