/*
 * Tests TextWriter, which collects lines and renders them as code page 932 bytes, each line ending
 * in CR LF. A save goes through a temporary file, so a failed save leaves the earlier file
 * untouched. saveStreamed does the same for bytes a producer hands to a sink piece by piece.
 * StagedFiles holds a numbered set of such writes and replaces the targets only on commit. A
 * failure is reported as fileErrorReason of its errno, a Japanese message.
 */
#include "platform/fileerror.h"
#include "platform/textwriter.h"

#include "support/fixtures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;
using kivra::platform::fileErrorReason;
using kivra::platform::TextWriter;
using kivra::test::readBytes;
using kivra::test::TempProject;

namespace {

// Any code unit from U+3000 upward counts, which is enough to tell a Japanese reason from an ASCII
// one.
bool isJapanese(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x3000)
            return true;
    return false;
}

} // namespace

// Tabs pass through unchanged, and each of the four lines, the two empty ones included, gets its
// own line break.
TEST(TextWriter, WritesCodePage932WithCrLfAndTabs)
{
    TextWriter writer;
    writer.addLine(u"受注管理"_s);
    writer.addLine(u"ﾌｫｰﾑ\t\ta😀b"_s);
    writer.addLine(QString());
    writer.addLine(QString());
    EXPECT_EQ(writer.bytes().toHex(' '), QByteArray("8e f3 92 8d 8a c7 97 9d 0d 0a "
                                                    "cc ab b0 d1 09 09 61 3f 62 0d 0a "
                                                    "0d 0a "
                                                    "0d 0a"));
}

TEST(TextWriter, SaveReplacesAnEarlierFile)
{
    TempProject dir;
    // The old contents are longer than the new ones, so the check also shows that the file is
    // replaced whole rather than overwritten over its first bytes.
    const QString path = dir.writeBytes(u"out.txt"_s, "old contents that are longer\r\n");
    TextWriter writer;
    writer.addLine(u"新"_s);
    QString error;
    ASSERT_TRUE(writer.save(path, &error)) << error.toStdString();
    EXPECT_EQ(readBytes(path), QByteArray("\x90\x56\r\n"));
    EXPECT_EQ(QDir(dir.dir()).entryList(QDir::Files), QStringList{u"out.txt"_s}); // no temporary left
}

TEST(TextWriter, AFailedSaveLeavesTheEarlierFileAndGivesAJapaneseReason)
{
    TempProject dir;
    const QByteArray old = "old\r\n";
    const QString readOnly = dir.writeBytes(u"readonly.txt"_s, old);
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QDir().mkpath(dir.path(u"folder.txt"_s));
    dir.writeBytes(u"plain"_s, "x");

    // Each target fails for a different reason, and each must map to the reason text for its
    // errno; /dev/full accepts the open but fails the write.
    const struct
    {
        QString path;
        int errnum;
    } cases[] = {
        {dir.path(u"missing/out.txt"_s), ENOENT},
        {dir.path(u"plain/out.txt"_s), ENOENT}, // the "directory" is a file
        {readOnly, EACCES},
        {dir.path(u"folder.txt"_s), EISDIR},
        {u"/dev/full"_s, ENOSPC},
    };
    TextWriter writer;
    writer.addLine(u"新しい内容"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        EXPECT_FALSE(writer.save(c.path, &error));
        EXPECT_EQ(error, fileErrorReason(c.errnum));
        EXPECT_TRUE(isJapanese(error)) << error.toStdString();
    }
    // After all the failures, the read-only file still holds its old bytes, no "missing" directory
    // was created, and no temporary file is left.
    EXPECT_EQ(readBytes(readOnly), old);
    EXPECT_FALSE(QFile::exists(dir.path(u"missing"_s)));
    EXPECT_EQ(QDir(dir.dir()).entryList(QDir::Files), (QStringList{u"plain"_s, u"readonly.txt"_s}));
}

// A device is written in place rather than replaced through a temporary file.
TEST(TextWriter, ADeviceIsWrittenInPlace)
{
    TextWriter writer;
    writer.addLine(u"x"_s);
    QString error;
    EXPECT_TRUE(writer.save(u"/dev/null"_s, &error)) << error.toStdString();
}

// Bytes made while they are written: a producer that stops half-way (its sink refused a piece,
// or it failed itself) leaves the earlier file as it was and no temporary file behind.
TEST(TextWriter, AStreamedSaveIsWholeOrNothing)
{
    TempProject dir;
    const QString path = dir.writeBytes(u"out.json"_s, "old");
    // With stop set, && cuts the chain after the first piece and the producer returns false, so
    // the second piece is never sent; that refusal is reported with the EIO reason.
    const auto pieces = [](bool stop) {
        return [stop](const TextWriter::ByteSink& sink) { return sink("{\"a\":") && !stop && sink("1}"); };
    };
    QString error;
    EXPECT_FALSE(TextWriter::saveStreamed(path, pieces(true), &error));
    EXPECT_EQ(error, fileErrorReason(EIO));
    EXPECT_EQ(readBytes(path), QByteArray("old"));
    ASSERT_TRUE(TextWriter::saveStreamed(path, pieces(false), &error)) << error.toStdString();
    EXPECT_EQ(readBytes(path), QByteArray("{\"a\":1}"));
    EXPECT_EQ(QDir(dir.dir()).entryList(QDir::Files), QStringList{u"out.json"_s});
    EXPECT_FALSE(TextWriter::saveStreamed(u"/dev/full"_s, pieces(false), &error));
    EXPECT_EQ(error, fileErrorReason(ENOSPC));
}

// A set of files goes into place whole or not at all: until commit nothing is replaced, a set
// given up leaves no temporary behind, and a replaced file keeps its permissions.
TEST(StagedFiles, WholeOrNothing)
{
    using kivra::platform::StagedFiles;
    TempProject dir;
    const QString a = dir.writeBytes(u"a.txt"_s, "old a");
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(a, mode));
    const QFileDevice::Permissions permissions = QFile::permissions(a);
    const QString b = dir.path(u"b.txt"_s);
    // bytes makes a producer that sends one piece, and files lists the names sorted, so the checks
    // do not depend on directory order.
    const auto bytes = [](const char* text) { return [text](const TextWriter::ByteSink& sink) { return sink(text); }; };
    const auto files = [&] { return QDir(dir.dir()).entryList(QDir::Files, QDir::Name); };
    {
        // Four slots, one per index. Slot 2 fails because its directory is missing, and slot 3's
        // producer gives up; leaving the block without commit gives up the whole set.
        StagedFiles given(4);
        QString error;
        EXPECT_TRUE(given.write(0, a, bytes("new a"), &error));
        EXPECT_TRUE(given.write(1, b, bytes("new b"), &error));
        EXPECT_FALSE(given.write(2, dir.path(u"missing/c.txt"_s), bytes("c"), &error));
        EXPECT_EQ(error, fileErrorReason(ENOENT));
        EXPECT_FALSE(given.write(3, dir.path(u"d.txt"_s),
                                 [](const TextWriter::ByteSink& sink) { return sink("half") && false; }));
    } // given up: not committed
    EXPECT_EQ(readBytes(a), QByteArray("old a"));
    EXPECT_EQ(files(), QStringList{u"a.txt"_s});

    // Staged writes stay invisible until commit: a keeps its old text and b does not exist yet.
    // commit then replaces both, reports problems in errors, and gives a the permissions set on it
    // before.
    StagedFiles set(2);
    ASSERT_TRUE(set.write(0, a, bytes("new a")));
    ASSERT_TRUE(set.write(1, b, bytes("new b")));
    EXPECT_EQ(readBytes(a), QByteArray("old a"));
    EXPECT_FALSE(QFile::exists(b));
    QStringList errors;
    ASSERT_TRUE(set.commit(errors)) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(readBytes(a), QByteArray("new a"));
    EXPECT_EQ(readBytes(b), QByteArray("new b"));
    EXPECT_EQ(QFile::permissions(a), permissions);
    EXPECT_EQ(files(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
}
