#include "codepage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <iterator>
#include <memory>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kivra::platform {

namespace {

// How a code page's bytes make characters: one byte each, a lead byte and a trail byte for
// double-byte characters, or UTF-8.
enum class Shape { Single, Double, Utf8 };

struct Layout
{
    int codePage;
    const char* iconvName;
    Shape shape;
    bool (*lead)(unsigned char);
    bool (*trail)(unsigned char);
};

bool none(unsigned char)
{
    return false;
}
bool gbkTrail(unsigned char b)
{
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}
bool wideLead(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}
bool uhcTrail(unsigned char b)
{
    return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
}
bool big5Trail(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
}

const Layout kLayouts[] = {
    {932, "CP932", Shape::Double, &CodePage::isLeadByte, &CodePage::isTrailByte},
    {1250, "CP1250", Shape::Single, &none, &none},
    {1251, "CP1251", Shape::Single, &none, &none},
    {1252, "CP1252", Shape::Single, &none, &none},
    {1253, "CP1253", Shape::Single, &none, &none},
    {1254, "CP1254", Shape::Single, &none, &none},
    {1257, "CP1257", Shape::Single, &none, &none},
    {874, "CP874", Shape::Single, &none, &none},
    {936, "CP936", Shape::Double, &wideLead, &gbkTrail},
    {949, "CP949", Shape::Double, &wideLead, &uhcTrail},
    {950, "CP950", Shape::Double, &wideLead, &big5Trail},
    {65001, "UTF-8", Shape::Utf8, &none, &none},
};

const Layout* layoutOf(int codePage)
{
    for (const Layout& l : kLayouts)
        if (l.codePage == codePage)
            return &l;
    return nullptr;
}

std::atomic<const Layout*> g_active{&kLayouts[0]};
std::atomic<bool> g_lost{false};
thread_local int t_quiet = 0; // CodePage::Quiet objects standing on this thread

void markLost()
{
    if (t_quiet == 0)
        g_lost.store(true, std::memory_order_relaxed);
}

const Layout& activeLayout()
{
    return *g_active.load(std::memory_order_acquire);
}

// One converter per direction and thread: opening iconv loads a table, which costs more than
// converting a small file. It follows the code page asked for.
class Converter
{
public:
    Converter() = default;
    ~Converter() { close(); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t get(const Layout& layout, bool toBytes)
    {
        if (m_layout != &layout) {
            close();
            m_cd = toBytes ? iconv_open(layout.iconvName, kUtf16) : iconv_open(kUtf16, layout.iconvName);
            // Without the table every character would be read as U+FFFD and written as "?",
            // silently: stop at once instead.
            if (m_cd == iconv_t(-1))
                qFatal("The C library cannot convert %s (is its converter installed?)", layout.iconvName);
            m_layout = &layout;
        }
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }

private:
    static constexpr const char* kUtf16 = (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) ? "UTF-16LE" : "UTF-16BE";
    void close()
    {
        if (m_layout)
            iconv_close(m_cd);
        m_layout = nullptr;
    }
    const Layout* m_layout = nullptr;
    iconv_t m_cd = iconv_t(-1);
};

iconv_t decoder(const Layout& layout)
{
    thread_local Converter c;
    return c.get(layout, false);
}

iconv_t encoder(const Layout& layout)
{
    thread_local Converter c;
    return c.get(layout, true);
}

} // namespace

namespace {

// Whether the C library converts the code page both ways (a system may lack some of its tables).
bool available(const Layout& layout)
{
    if (layout.shape == Shape::Utf8)
        return true;
    constexpr const char* kUtf16 = (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) ? "UTF-16LE" : "UTF-16BE";
    for (const bool toBytes : {false, true}) {
        const iconv_t cd = toBytes ? iconv_open(layout.iconvName, kUtf16) : iconv_open(kUtf16, layout.iconvName);
        if (cd == iconv_t(-1))
            return false;
        iconv_close(cd);
    }
    return true;
}

} // namespace

const std::vector<int>& CodePage::supported()
{
    static const std::vector<int> codePages = [] {
        std::vector<int> all;
        for (const Layout& l : kLayouts)
            if (available(l))
                all.push_back(l.codePage);
        return all;
    }();
    return codePages;
}

int CodePage::active()
{
    return activeLayout().codePage;
}

CodePage::Quiet::Quiet()
{
    ++t_quiet;
}

CodePage::Quiet::~Quiet()
{
    --t_quiet;
}

bool CodePage::takeLostCharacters()
{
    return g_lost.exchange(false, std::memory_order_relaxed);
}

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

namespace {

// The reference decoder: iconv over the whole buffer, each fault replaced and skipped.
QString decodeWithIconv(const Layout& layout, const char* data, qsizetype size)
{
    if (layout.shape == Shape::Utf8)
        return QString::fromUtf8(data, size);
    // Every byte or byte pair gives at most one UTF-16 unit: the table maps into the BMP only.
    QString out(size, Qt::Uninitialized);
    char* in = const_cast<char*>(data);
    size_t inLeft = size_t(size);
    char* outPtr = reinterpret_cast<char*>(out.data());
    size_t outLeft = size_t(size) * 2;
    iconv_t cd = decoder(layout);
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        // E2BIG cannot happen with code page 932's table (each character one UTF-16 unit); some
        // other tables keep bytes back, waiting for more, and leave nothing to skip.
        if ((errno != EILSEQ && errno != EINVAL) || inLeft == 0)
            break;
        // iconv stops before a sequence that is no character: replace it and go on.
        const auto b = static_cast<unsigned char>(in[0]);
        size_t skip = 1;
        if (layout.lead(b) && inLeft >= 2 && layout.trail(static_cast<unsigned char>(in[1])))
            skip = 2;
        const char16_t replacement = 0xFFFD;
        memcpy(outPtr, &replacement, 2);
        outPtr += 2;
        outLeft -= 2;
        in += skip;
        inLeft -= skip;
        cd = decoder(layout);
    }
    out.truncate((outPtr - reinterpret_cast<char*>(out.data())) / 2);
    return out;
}

// Every character of a single- or double-byte code page, read once from iconv: a byte's own
// character (or 0xFFFF for a lead byte), and for each lead and trail byte pair its character
// (U+FFFD when unassigned).
struct DecodeTables
{
    const Layout& layout;
    char16_t single[256];
    bool trail[256];
    std::vector<char16_t> pairs; // 256 by 256, by lead and trail byte; empty: no lead bytes

    char16_t pair(unsigned char lead, unsigned char trail) const { return pairs[size_t(lead) << 8 | trail]; }

    explicit DecodeTables(const Layout& l) : layout(l)
    {
        bool anyLead = false;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            trail[b] = layout.trail(byte);
            if (layout.lead(byte)) {
                single[b] = 0xFFFF;
                anyLead = true;
                continue;
            }
            const char c = char(b);
            const QString one = decodeWithIconv(layout, &c, 1);
            single[b] = one.size() == 1 ? char16_t(one[0].unicode()) : char16_t(0xFFFD);
        }
        if (!anyLead)
            return;
        // Each pair on its own: one that is no one character of the table gives U+FFFD.
        pairs.assign(size_t(256) * 256, char16_t(0xFFFD));
        for (int lead = 0x80; lead < 256; ++lead) {
            if (!layout.lead(static_cast<unsigned char>(lead)))
                continue;
            for (int t = 0; t < 256; ++t) {
                if (!trail[t])
                    continue;
                const char pair[2] = {char(lead), char(t)};
                const QString c = decodeWithIconv(layout, pair, 2);
                if (c.size() == 1)
                    pairs[size_t(lead) << 8 | t] = char16_t(c[0].unicode());
            }
        }
    }
};

// The tables of each code page, made the first time they are asked for and kept.
const DecodeTables& tablesOf(const Layout& layout)
{
    static std::mutex mutex;
    static std::unique_ptr<DecodeTables> made[std::size(kLayouts)];
    const size_t at = size_t(&layout - kLayouts);
    const std::lock_guard lock(mutex);
    if (!made[at])
        made[at] = std::make_unique<DecodeTables>(layout);
    return *made[at];
}

std::atomic<const DecodeTables*> g_activeTables{nullptr};

// The active code page's tables (none for UTF-8).
const DecodeTables& tables()
{
    if (const DecodeTables* t = g_activeTables.load(std::memory_order_acquire))
        return *t;
    const DecodeTables& t = tablesOf(activeLayout());
    g_activeTables.store(&t, std::memory_order_release);
    return t;
}

const DecodeTables& tables932()
{
    return tablesOf(kLayouts[0]);
}

QString decodeWith(const DecodeTables& t, const char* data, qsizetype size);

} // namespace

QString decodeWithIconv(const char* data, qsizetype size)
{
    return decodeWithIconv(activeLayout(), data, size);
}

bool CodePage::setActive(int codePage)
{
    const Layout* layout = layoutOf(codePage);
    if (!layout || std::find(supported().begin(), supported().end(), codePage) == supported().end())
        return false;
    // The tables are made before the switch, so that no reader sees a half-made one.
    const DecodeTables* t = layout->shape == Shape::Utf8 ? nullptr : &tablesOf(*layout);
    g_active.store(layout, std::memory_order_release);
    g_activeTables.store(t, std::memory_order_release);
    return true;
}

QString CodePage::decode932(const QByteArray& bytes)
{
    return decodeWith(tables932(), bytes.constData(), bytes.size());
}

QString CodePage::decode(const char* data, qsizetype size)
{
    if (activeLayout().shape == Shape::Utf8)
        return QString::fromUtf8(data, size);
    return decodeWith(tables(), data, size);
}

namespace {

QString decodeWith(const DecodeTables& t, const char* data, qsizetype size)
{
    // A table walk: the same characters as iconv gives, several times faster. ASCII, the bulk of
    // any source file, is copied without a lookup.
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
        } else if (s + 1 < end && t.trail[s[1]]) {
            *o++ = t.pair(b, s[1]);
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

} // namespace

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
    const DecodeTables& t = tables932();
    const auto b = static_cast<unsigned char>(text[i]);
    const char16_t c = t.single[b];
    if (c != 0xFFFF)
        return c;
    if (i + 1 < text.size() && CodePage::isTrailByte(static_cast<unsigned char>(text[i + 1]))) {
        *length = 2;
        return t.pair(b, static_cast<unsigned char>(text[i + 1]));
    }
    return 0xFFFD; // a lead byte without its trail byte
}

namespace {

// The reference encoder: iconv over the text, "?" for each character it refuses. True when it
// wrote such a "?".
bool encodeWithIconv(const Layout& layout, QStringView text, QByteArray& out)
{
    bool lost = false;
    if (text.isEmpty())
        return lost;
    const qsizetype start = out.size();
    out.resize(start + text.size() * CodePage::kMaxBytesPerUnit);
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.utf16()));
    size_t inLeft = size_t(text.size()) * 2;
    char* outPtr = out.data() + start;
    size_t outLeft = size_t(text.size()) * CodePage::kMaxBytesPerUnit;
    iconv_t cd = encoder(layout);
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
        lost = true;
        in += skip;
        inLeft -= skip;
        cd = encoder(layout);
    }
    out.truncate(outPtr - out.data());
    return lost;
}

} // namespace

void encodeWithIconv(QStringView text, QByteArray& out)
{
    if (encodeWithIconv(activeLayout(), text, out))
        markLost();
}

QByteArray CodePage::encode932(QStringView text)
{
    const Quiet quiet;
    if (active() == 932)
        return encode(text);
    QByteArray out;
    encodeWithIconv(kLayouts[0], text, out);
    return out;
}

namespace {

// The code of each character, asked of iconv the first time the character is met, so that the
// output is iconv's byte for byte (its choice among duplicate codes included).
class EncodeCache
{
public:
    enum : std::uint8_t { kUnknown = 0, kOne, kTwo, kNone };

    /// Forgets what it learnt when the code page has changed since.
    void follow(const Layout& layout)
    {
        if (m_layout == &layout)
            return;
        m_kind.fill(kUnknown);
        m_layout = &layout;
    }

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
        encodeWithIconv(*m_layout, QStringView(&c, 1), bytes);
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

    const Layout* m_layout = nullptr;
    std::array<std::uint8_t, 65536> m_kind{};
    std::array<std::uint16_t, 65536> m_code{};
    std::array<bool, 65536> m_roundTrips{};
};

EncodeCache& encodeCache()
{
    thread_local EncodeCache cache;
    cache.follow(activeLayout());
    return cache;
}

// UTF-8 for code page 65001: a lone surrogate has no code.
char* encodeUtf8(QStringView text, char* d)
{
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (c < 0x80) {
            *d++ = char(c);
            continue;
        }
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
                c = QChar::surrogateToUcs4(s[i], s[i + 1]);
                ++i;
                *d++ = char(0xF0 | (c >> 18));
                *d++ = char(0x80 | ((c >> 12) & 0x3F));
                *d++ = char(0x80 | ((c >> 6) & 0x3F));
                *d++ = char(0x80 | (c & 0x3F));
            } else {
                *d++ = '?';
                markLost();
            }
        } else if (c < 0x800) {
            *d++ = char(0xC0 | (c >> 6));
            *d++ = char(0x80 | (c & 0x3F));
        } else {
            *d++ = char(0xE0 | (c >> 12));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
        }
    }
    return d;
}

} // namespace

char* CodePage::encodeInto(QStringView text, char* d)
{
    if (activeLayout().shape == Shape::Utf8)
        return encodeUtf8(text, d);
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
            markLost();
            continue;
        }
        if (!cache)
            cache = &encodeCache();
        const std::uint16_t key = cache->orderKey(c);
        *d++ = char(key >> 8);
        if (key & 0xFF)
            *d++ = char(key & 0xFF);
        else if (key == std::uint16_t('?' << 8) && c != u'?')
            markLost();
    }
    return d;
}

bool CodePage::encodesExactly(QStringView text)
{
    if (activeLayout().shape == Shape::Utf8) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!text[i].isSurrogate())
                continue;
            if (!text[i].isHighSurrogate() || i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return false;
            ++i;
        }
        return true;
    }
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
        char local[kShort * kMaxBytesPerUnit];
        out.append(local, encodeInto(text, local) - local);
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + text.size() * kMaxBytesPerUnit);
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
    Q_ASSERT(active() == 932); // the bytes are read with code page 932's table
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = s + text.size();
    const DecodeTables& t = tables932();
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
            c = t.pair(s[0], s[1]);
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
        else if (key == std::uint16_t('?' << 8))
            markLost(); // no byte of the text is "?" here: ASCII went past above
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
