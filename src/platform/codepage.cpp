#include "codepage.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kivra::platform {

namespace {

// One converter per direction and thread: opening iconv loads a table, which costs more than
// converting a small file.
class Converter
{
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        // Without the code page every Japanese character would be read as U+FFFD and written
        // as "?", silently: stop at once instead.
        if (m_cd == iconv_t(-1))
            qFatal("The C library cannot convert between %s and %s (is its CP932 converter installed?)", from, to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t get()
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }

private:
    iconv_t m_cd;
};

constexpr const char* kUtf16 = (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) ? "UTF-16LE" : "UTF-16BE";

iconv_t decoder()
{
    thread_local Converter c(kUtf16, "CP932");
    return c.get();
}

iconv_t encoder()
{
    thread_local Converter c("CP932", kUtf16);
    return c.get();
}

} // namespace

bool CodePage::hasUtf8Mark(const char* data, qsizetype size)
{
    return size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF && static_cast<unsigned char>(data[1]) == 0xBB &&
           static_cast<unsigned char>(data[2]) == 0xBF;
}

QString CodePage::decodeFile(const char* data, qsizetype size)
{
    if (hasUtf8Mark(data, size))
        return QString::fromUtf8(data + 3, size - 3);
    return decode(data, size);
}

// The reference decoder: iconv over the whole buffer, each fault replaced and skipped.
QString decodeWithIconv(const char* data, qsizetype size)
{
    // Every byte or byte pair gives at most one UTF-16 unit: the table maps into the BMP only.
    QString out(size, Qt::Uninitialized);
    char* in = const_cast<char*>(data);
    size_t inLeft = size_t(size);
    char* outPtr = reinterpret_cast<char*>(out.data());
    size_t outLeft = size_t(size) * 2;
    iconv_t cd = decoder();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break; // E2BIG cannot happen with this output size
        // iconv stops before a sequence that is no character: replace it and go on.
        const auto b = static_cast<unsigned char>(in[0]);
        size_t skip = 1;
        if (CodePage::isLeadByte(b) && inLeft >= 2 && CodePage::isTrailByte(static_cast<unsigned char>(in[1])))
            skip = 2;
        const char16_t replacement = 0xFFFD;
        memcpy(outPtr, &replacement, 2);
        outPtr += 2;
        outLeft -= 2;
        in += skip;
        inLeft -= skip;
        cd = decoder();
    }
    out.truncate((outPtr - reinterpret_cast<char*>(out.data())) / 2);
    return out;
}

namespace {

// Every character of the table, read once from iconv: a byte's own character (or 0xFFFF for a
// lead byte), and for each lead and trail byte pair its character (U+FFFD when unassigned).
struct DecodeTables
{
    char16_t single[256];
    char16_t pair[60][256];

    static int leadIndex(unsigned char b) { return b <= 0x9F ? b - 0x81 : b - 0xE0 + 31; }

    DecodeTables()
    {
        for (int b = 0; b < 256; ++b) {
            if (CodePage::isLeadByte(static_cast<unsigned char>(b))) {
                single[b] = 0xFFFF;
                continue;
            }
            const char byte = char(b);
            const QString one = decodeWithIconv(&byte, 1);
            single[b] = one.size() == 1 ? char16_t(one[0].unicode()) : char16_t(0xFFFD);
        }
        // All pairs in one buffer: each gives exactly one character or one U+FFFD.
        QByteArray pairs;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!CodePage::isLeadByte(static_cast<unsigned char>(lead)))
                continue;
            for (int trail = 0; trail < 256; ++trail) {
                if (!CodePage::isTrailByte(static_cast<unsigned char>(trail)))
                    continue;
                pairs.append(char(lead));
                pairs.append(char(trail));
            }
        }
        const QString chars = decodeWithIconv(pairs.constData(), pairs.size());
        for (auto& row : pair)
            for (char16_t& c : row)
                c = 0xFFFD;
        qsizetype i = 0;
        for (qsizetype k = 0; k + 1 < pairs.size(); k += 2) {
            const auto lead = static_cast<unsigned char>(pairs[k]);
            const auto trail = static_cast<unsigned char>(pairs[k + 1]);
            pair[leadIndex(lead)][trail] = i < chars.size() ? char16_t(chars[i].unicode()) : char16_t(0xFFFD);
            ++i;
        }
    }
};

const DecodeTables& tables()
{
    static const DecodeTables t;
    return t;
}

} // namespace

QString CodePage::decode(const char* data, qsizetype size)
{
    // A table walk: the same characters as iconv gives, several times faster. ASCII, the bulk of
    // any source file, is copied without a lookup.
    const DecodeTables& t = tables();
    QString out(size, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    const auto* end = s + size;
    char16_t* o = d;
    while (s < end) {
#if defined(__SSE2__)
        // Sixteen ASCII bytes at a time, widened with zeros.
        while (end - s >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            if (_mm_movemask_epi8(bytes) != 0)
                break;
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(bytes, zero));
            o += 16;
            s += 16;
        }
#endif
        // Eight ASCII bytes at a time.
        while (end - s >= 8) {
            std::uint64_t word;
            memcpy(&word, s, 8);
            if (word & 0x8080808080808080ULL)
                break;
            for (int k = 0; k < 8; ++k)
                o[k] = s[k];
            o += 8;
            s += 8;
        }
        if (s >= end)
            break;
        const unsigned char b = *s;
        if (b < 0x80) {
            *o++ = b;
            ++s;
            continue;
        }
        const char16_t c = t.single[b];
        if (c != 0xFFFF) {
            *o++ = c;
            ++s;
        } else if (s + 1 < end && CodePage::isTrailByte(s[1])) {
            *o++ = t.pair[DecodeTables::leadIndex(b)][s[1]];
            s += 2;
        } else {
            // A lead byte without its trail byte: the next byte is read again on its own.
            *o++ = 0xFFFD;
            ++s;
        }
    }
    out.truncate(o - d);
    return out;
}

bool CodePage::charStartSlow(std::string_view text, size_t i)
{
    // After a byte that cannot start a pair a character starts for sure; from there on every
    // byte up to i can, and the characters are counted off forward.
    size_t k = i - 1;
    while (k > 0 && isLeadByte(static_cast<unsigned char>(text[k - 1])))
        --k;
    while (k < i) {
        const bool pair = k + 1 < text.size() && isTrailByte(static_cast<unsigned char>(text[k + 1]));
        k += pair ? 2 : 1;
    }
    return k == i;
}

char16_t CodePage::charAtSlow(std::string_view text, size_t i, size_t* length)
{
    const DecodeTables& t = tables();
    const auto b = static_cast<unsigned char>(text[i]);
    const char16_t c = t.single[b];
    if (c != 0xFFFF)
        return c;
    if (i + 1 < text.size() && CodePage::isTrailByte(static_cast<unsigned char>(text[i + 1]))) {
        *length = 2;
        return t.pair[DecodeTables::leadIndex(b)][static_cast<unsigned char>(text[i + 1])];
    }
    return 0xFFFD; // a lead byte without its trail byte
}

// The reference encoder: iconv over the text, "?" for each character it refuses.
void encodeWithIconv(QStringView text, QByteArray& out)
{
    if (text.isEmpty())
        return;
    const qsizetype start = out.size();
    out.resize(start + text.size() * 2); // at most two bytes per UTF-16 unit
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.utf16()));
    size_t inLeft = size_t(text.size()) * 2;
    char* outPtr = out.data() + start;
    size_t outLeft = size_t(text.size()) * 2;
    iconv_t cd = encoder();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // A character without a code: one "?" for it (a surrogate pair is one character).
        const char16_t c = *reinterpret_cast<const char16_t*>(in);
        size_t skip = 2;
        if (QChar::isHighSurrogate(c) && inLeft >= 4 &&
            QChar::isLowSurrogate(*reinterpret_cast<const char16_t*>(in + 2)))
            skip = 4;
        *outPtr++ = '?';
        --outLeft;
        in += skip;
        inLeft -= skip;
        cd = encoder();
    }
    out.truncate(outPtr - out.data());
}

namespace {

// The code of each character, asked of iconv the first time the character is met, so that the
// output is iconv's byte for byte (its choice among duplicate codes included).
class EncodeCache
{
public:
    enum : std::uint8_t { kUnknown = 0, kOne, kTwo, kNone };

    /// The code of c as a number that orders like its bytes: one byte b as b << 8, two bytes
    /// as they stand (a single byte never equals a lead byte, so the orders agree).
    std::uint16_t orderKey(char16_t c)
    {
        if (m_kind[c] == kUnknown)
            learn(c);
        switch (m_kind[c]) {
        case kOne:
            return std::uint16_t(m_code[c] << 8);
        case kTwo:
            return m_code[c];
        default:
            return std::uint16_t('?' << 8);
        }
    }

    /// Whether c has a code that decodes to c again.
    bool roundTrips(char16_t c)
    {
        if (m_kind[c] == kUnknown)
            learn(c);
        return m_roundTrips[c];
    }

private:
    void learn(char16_t c)
    {
        QByteArray bytes;
        encodeWithIconv(QStringView(&c, 1), bytes);
        m_roundTrips[c] = CodePage::decode(bytes) == QStringView(&c, 1);
        if (bytes == "?" && c != u'?') {
            m_kind[c] = kNone;
        } else if (bytes.size() == 1) {
            m_kind[c] = kOne;
            m_code[c] = static_cast<unsigned char>(bytes[0]);
        } else if (bytes.size() == 2) {
            m_kind[c] = kTwo;
            m_code[c] = std::uint16_t(static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]));
        } else {
            m_kind[c] = kNone;
        }
    }

    std::array<std::uint8_t, 65536> m_kind{};
    std::array<std::uint16_t, 65536> m_code{};
    std::array<bool, 65536> m_roundTrips{};
};

EncodeCache& encodeCache()
{
    thread_local EncodeCache cache;
    return cache;
}

} // namespace

char* CodePage::encodeInto(QStringView text, char* d)
{
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    EncodeCache* cache = nullptr;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // ASCII, the bulk of every cell, is kept byte for byte.
        if (c < 0x80) {
            *d++ = char(c);
            continue;
        }
        if (QChar::isSurrogate(c)) {
            // No character beyond the BMP has a code; a pair is one character, one "?".
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
                ++i;
            *d++ = '?';
            continue;
        }
        if (!cache)
            cache = &encodeCache();
        const std::uint16_t key = cache->orderKey(c);
        *d++ = char(key >> 8);
        if (key & 0xFF)
            *d++ = char(key & 0xFF);
    }
    return d;
}

bool CodePage::encodesExactly(QStringView text)
{
    EncodeCache* cache = nullptr;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80)
            continue;
        if (QChar::isSurrogate(c))
            return false;
        if (!cache)
            cache = &encodeCache();
        if (!cache->roundTrips(c))
            return false;
    }
    return true;
}

void CodePage::encodeAppend(QStringView text, QByteArray& out)
{
    if (text.isEmpty())
        return;
    // A short text is encoded on the stack and appended in one piece; a long one is written
    // into room made for the worst case and cut to size at the end.
    constexpr qsizetype kShort = 128;
    if (text.size() <= kShort) {
        char local[kShort * 2];
        out.append(local, encodeInto(text, local) - local);
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + text.size() * 2);
    char* const begin = out.data() + start;
    out.truncate(start + (encodeInto(text, begin) - begin));
}

namespace {

// How many bytes from s on are ASCII.
size_t asciiRun(const unsigned char* s, const unsigned char* end)
{
    const unsigned char* p = s;
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        if (high != 0)
            return size_t(p - s) + size_t(__builtin_ctz(unsigned(high)));
    }
#endif
    while (p < end && *p < 0x80)
        ++p;
    return size_t(p - s);
}

} // namespace

char* CodePage::recodeInto(std::string_view text, char* d)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = s + text.size();
    const DecodeTables& t = tables();
    EncodeCache* cache = nullptr;
    while (s < end) {
        // ASCII passes as it stands, a whole run at once.
        const size_t ascii = asciiRun(s, end);
        memcpy(d, s, ascii);
        d += ascii;
        s += ascii;
        if (s >= end)
            break;
        // The character decode() reads here, then its code as encode() writes it.
        char16_t c = t.single[*s];
        if (c != 0xFFFF) {
            ++s;
        } else if (end - s >= 2 && CodePage::isTrailByte(s[1])) {
            c = t.pair[DecodeTables::leadIndex(s[0])][s[1]];
            s += 2;
        } else {
            c = 0xFFFD;
            ++s;
        }
        if (!cache)
            cache = &encodeCache();
        const std::uint16_t key = cache->orderKey(c);
        *d++ = char(key >> 8);
        if (key & 0xFF)
            *d++ = char(key & 0xFF);
    }
    return d;
}

QByteArray CodePage::recode(std::string_view text)
{
    QByteArray out(qsizetype(text.size()) * 2, Qt::Uninitialized);
    out.truncate(recodeInto(text, out.data()) - out.data());
    return out;
}

QByteArray CodePage::encode(QStringView text)
{
    QByteArray out;
    encodeAppend(text, out);
    return out;
}

} // namespace kivra::platform
