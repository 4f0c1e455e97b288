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
#include <string_view>
#include <thread>
#include <type_traits>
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

/// Reads the lines of a text one after the other, as a file number is read line by line: over
/// decoded text (QStringView) or over the bytes of a code page 932 file (std::string_view), where
/// the line ends, like every byte below 0x40, are never part of a double-byte character.
template <typename View> class BasicLineCursor
{
public:
    explicit BasicLineCursor(View text) : m_text(text) {}
    /// The next line without its line end; false at the end of the text.
    bool next(View& line)
    {
        const qsizetype n = qsizetype(m_text.size());
        if (m_pos >= n)
            return false;
        const auto* s = units();
        using Unit = std::make_unsigned_t<std::remove_cv_t<std::remove_pointer_t<decltype(s)>>>;
        qsizetype i = m_pos;
#if defined(__SSE2__)
        // Sixteen bytes at a time while no line end is among them.
        constexpr qsizetype kStep = 16 / sizeof(Unit);
        const __m128i lf = sizeof(Unit) == 1 ? _mm_set1_epi8('\n') : _mm_set1_epi16('\n');
        const __m128i cr = sizeof(Unit) == 1 ? _mm_set1_epi8('\r') : _mm_set1_epi16('\r');
        for (; i + kStep <= n; i += kStep) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i ends = sizeof(Unit) == 1 ? _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))
                                                   : _mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr));
            const int mask = _mm_movemask_epi8(ends);
            if (mask != 0) {
                i += __builtin_ctz(unsigned(mask)) / qsizetype(sizeof(Unit));
                break;
            }
        }
#endif
        // Control characters are rare in source text: one comparison skips most characters.
        const auto unit = [s](qsizetype k) { return Unit(s[k]); };
        while (i < n && (unit(i) > '\r' || (unit(i) != '\n' && unit(i) != '\r')))
            ++i;
        if constexpr (std::is_same_v<View, QStringView>)
            line = m_text.sliced(m_pos, i - m_pos);
        else
            line = m_text.substr(size_t(m_pos), size_t(i - m_pos));
        if (i < n && unit(i) == '\r' && i + 1 < n && unit(i + 1) == '\n')
            i += 2;
        else if (i < n)
            ++i;
        m_pos = i;
        return true;
    }
    bool atEnd() const
    {
        return m_pos >= qsizetype(m_text.size());
    }
    /// Where the next line starts in the text.
    qsizetype position() const
    {
        return m_pos;
    }

private:
    auto units() const
    {
        if constexpr (std::is_same_v<View, QStringView>)
            return m_text.utf16();
        else
            return m_text.data();
    }

    View m_text;
    qsizetype m_pos = 0;
};

using LineCursor = BasicLineCursor<QStringView>;
using ByteLineCursor = BasicLineCursor<std::string_view>;

} // namespace kivra::platform
