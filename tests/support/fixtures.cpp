/*
 * Implements the per-test project directory and small file helpers. Every path hangs off dir(),
 * which carries a trailing separator, and the writers create missing parent directories first. The
 * tool and samples locations come from environment variables, with compiled-in paths as fallbacks.
 * savedCommentFile rebuilds the bytes the comment window would save, so tests can compare files
 * byte for byte.
 */
#include "fixtures.h"

#include "engine/commentextractor.h"
#include "output/commentfile.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kivra::test {

TempProject::TempProject()
{
    EXPECT_TRUE(m_dir.isValid());
}

QString TempProject::dir() const
{
    // The separator is appended here so path() can join by plain concatenation, e.g. "/tmp/x" +
    // "/" + "a/b.txt".
    return m_dir.path() + u'/';
}

QString TempProject::path(const QString& relative) const
{
    return dir() + relative;
}

QByteArray cp932Crlf(const QString& text)
{
    QString crlf = text;
    // Line ends are turned into CR LF before encoding, so "a\nb" becomes "a\r\nb" and only then
    // code page 932 bytes.
    crlf.replace(u"\n"_s, u"\r\n"_s);
    return platform::CodePage::encode(crlf);
}

QString TempProject::writeCp932(const QString& relative, const QString& text) const
{
    return writeBytes(relative, cp932Crlf(text));
}

QString TempProject::writeBytes(const QString& relative, const QByteArray& bytes) const
{
    const QString full = path(relative);
    // Parent directories are made first. The open expectation below is what reports a failure,
    // naming the full path.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << full.toStdString();
    file.write(bytes);
    return full;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString kivradocPath()
{
    // The environment variable wins; the compiled-in path is used only when it is unset.
    return qEnvironmentVariable("KIVRADOC", QStringLiteral(KIVRADOC_PATH));
}

QString samplesDir()
{
    QString dir = qEnvironmentVariable("KIVRA_SAMPLES", QStringLiteral(KIVRA_SAMPLES_DIR));
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QByteArray savedCommentFile(const QString& source, const QString& date)
{
    return output::commentFileBytes(engine::CommentExtractor::extract(source), date, output::commentVersion());
}

} // namespace kivra::test
