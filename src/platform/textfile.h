#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kivra::platform {

/// The bytes of a whole file, read without waiting for a pipe's writer and up to a limit far
/// beyond any source file. On failure returns nothing and sets *error to a Japanese reason.
std::optional<QByteArray> readFileBytes(const QString& path, QString* error = nullptr);

/// A whole source file decoded at once, read line by line without copying.
/// CR LF, LF and a lone CR end a line; a last line without a line end still counts.
class TextFile
{
public:
    /// Reads and decodes path. On failure returns nothing and sets *error to a Japanese reason.
    static std::optional<TextFile> read(const QString& path, QString* error = nullptr);

    const QString& text() const { return m_text; }

private:
    explicit TextFile(QString text) : m_text(std::move(text)) {}
    QString m_text;
};

/// Reads a list of files in order on a thread of its own, a few files ahead of the one taken,
/// so that reading and decoding the next file overlaps with the work on this one.
class TextFileReadAhead
{
public:
    explicit TextFileReadAhead(std::vector<QString> paths, size_t ahead = 2);
    /// Stops reading ahead; waits for the file being read.
    ~TextFileReadAhead();
    TextFileReadAhead(const TextFileReadAhead&) = delete;
    TextFileReadAhead& operator=(const TextFileReadAhead&) = delete;

    /// File i of the list, as TextFile::read gives it; waits until it has been read. Each file is
    /// taken once, in the order of the list.
    std::optional<TextFile> take(size_t i, QString* error = nullptr);

private:
    struct Slot
    {
        std::optional<TextFile> file;
        QString error;
        bool done = false;
    };
    void readAll();

    std::vector<QString> m_paths;
    std::vector<Slot> m_slots;
    size_t m_ahead;
    size_t m_taken = 0;
    bool m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
};

/// Reads the lines of a text one after the other, as a file number is read line by line.
class LineCursor
{
public:
    explicit LineCursor(QStringView text) : m_text(text) {}
    /// The next line without its line end; false at the end of the text.
    bool next(QStringView& line)
    {
        const qsizetype n = m_text.size();
        if (m_pos >= n)
            return false;
        const char16_t* s = m_text.utf16();
        qsizetype i = m_pos;
#if defined(__SSE2__)
        // Eight characters at a time while no line end is among them.
        const __m128i lf = _mm_set1_epi16('\n');
        const __m128i cr = _mm_set1_epi16('\r');
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const int ends = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr)));
            if (ends != 0) {
                i += __builtin_ctz(unsigned(ends)) / 2;
                break;
            }
        }
#endif
        // Control characters are rare in source text: one comparison skips most characters.
        while (i < n && (s[i] > u'\r' || (s[i] != u'\n' && s[i] != u'\r')))
            ++i;
        line = m_text.sliced(m_pos, i - m_pos);
        if (i < n && s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n')
            i += 2;
        else if (i < n)
            ++i;
        m_pos = i;
        return true;
    }
    bool atEnd() const
    {
        return m_pos >= m_text.size();
    }
    /// Where the next line starts in the text.
    qsizetype position() const
    {
        return m_pos;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace kivra::platform
