// The comment extraction over any bytes as a code module, then the comment file written from
// its list, as the comment window saves it. Procedures without their End line, comment lines of
// many apostrophes and Caption lines without quotes come from here.

#include "fuzzcommon.h"

#include "engine/commentextractor.h"
#include "output/commentfile.h"
#include "output/txtfile.h"
#include "platform/codepage.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::TempDir project;
    // The comment file goes elsewhere: nothing is written into the analysed project.
    static const fuzz::TempDir saveDir;
    const QString source = project.write(u"Module1.bas"_s, data, size);

    QString error;
    const engine::CommentList list = engine::CommentExtractor::extract(source, &error);
    FUZZ_CHECK(error.isEmpty());
    FUZZ_CHECK(list.fileLabel == u"Module1.bas"_s);

    const QString target = output::automaticCommentPath(saveDir.dir(), list.fileLabel);
    auto file = output::OpenTxtFile(target, 0);
    output::writeCommentFile(*file, list.fileLabel, list.formLabel, list.rows, output::commentDateNow(),
                             output::commentVersion());
    FUZZ_CHECK(output::CloseTxtFile(*file, &error));
    // Two header lines, the empty line and one line per row: a cell holding a line end would
    // break the rows of the spreadsheet the file is opened in.
    const QByteArray& bytes = file->lines.bytes();
    FUZZ_CHECK(bytes.count('\n') == list.rows.rowCount() + 3);
    QFile written(target);
    FUZZ_CHECK(written.open(QIODevice::ReadOnly));
    FUZZ_CHECK(written.readAll() == bytes);

    // kivradoc writes the same file from the rows alone, without the list's grid, and from the
    // rows read on the file's bytes without decoding it (not for a UTF-8 marked file).
    const QString date = output::commentDateNow();
    const QString version = output::commentVersion();
    const QByteArray fromList = output::commentFileBytes(list, date, version);
    const engine::CommentRows rows = engine::CommentExtractor::extractRows(source);
    FUZZ_CHECK(output::commentFileBytes(rows, date, version) == fromList);
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!platform::CodePage::hasUtf8Mark(input.constData(), input.size()))
        FUZZ_CHECK(output::commentFileBytes(engine::CommentExtractor::extractByteRows(u"Module1.bas"_s, input), date,
                                            version) == fromList);
    return 0;
}
