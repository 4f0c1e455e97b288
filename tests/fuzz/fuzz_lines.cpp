// The code-page line reader every other reader stands on: any bytes as a file, decoded at once
// and walked line by line. The fast table decoder must give what iconv gives (a UTF-8 file with
// a byte-order mark is read as UTF-8), and the lines must be the ones a plain walk over the
// text finds: CR LF, LF and a lone CR each end a line, a last line without a line end counts,
// and no line holds a CR or an LF.

#include "fuzzcommon.h"

#include "platform/codepage.h"
#include "platform/textfile.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

// The lines of text found one character at a time, the obvious way.
std::vector<QStringView> plainLines(QStringView text)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.push_back(text.sliced(start, i - start));
            i += (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.push_back(text.sliced(start));
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::TempDir dir;
    const QString path = dir.write(u"Source.bas"_s, data, size);
    const char* bytes = reinterpret_cast<const char*>(data);

    const QString table = platform::CodePage::decode(bytes, qsizetype(size));
    FUZZ_CHECK(table == platform::decodeWithIconv(bytes, qsizetype(size)));

    QString error;
    const auto file = platform::TextFile::read(path, &error);
    FUZZ_CHECK(file.has_value());
    const bool bom = size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
    FUZZ_CHECK(file->text() == (bom ? QString::fromUtf8(bytes + 3, qsizetype(size) - 3) : table));

    const std::vector<QStringView> expected = plainLines(file->text());
    platform::LineCursor cursor(file->text());
    QStringView line;
    size_t n = 0;
    while (cursor.next(line)) {
        FUZZ_CHECK(n < expected.size());
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
        FUZZ_CHECK(line.data() == expected[n].data() && line.size() == expected[n].size());
        ++n;
    }
    FUZZ_CHECK(n == expected.size());
    FUZZ_CHECK(cursor.atEnd());
    return 0;
}
