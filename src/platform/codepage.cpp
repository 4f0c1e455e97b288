#include "codepage.h"

#include <cerrno>
#include <iconv.h>

namespace kivra::platform {

namespace {

// One converter per direction and thread: opening iconv loads a table, which costs more than
// converting a small file.
class Converter
{
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != iconv_t(-1))
            iconv_close(m_cd);
    }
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

bool isLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

} // namespace

QString CodePage::decodeFile(const char* data, qsizetype size)
{
    if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF && static_cast<unsigned char>(data[1]) == 0xBB &&
        static_cast<unsigned char>(data[2]) == 0xBF)
        return QString::fromUtf8(data + 3, size - 3);
    return decode(data, size);
}

QString CodePage::decode(const char* data, qsizetype size)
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
        if (isLead(b) && inLeft >= 2 && isTrail(static_cast<unsigned char>(in[1])))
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

void CodePage::encodeAppend(QStringView text, QByteArray& out)
{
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

QByteArray CodePage::encode(QStringView text)
{
    QByteArray out;
    encodeAppend(text, out);
    return out;
}

qsizetype CodePage::byteLength(QStringView text) { return encode(text).size(); }

} // namespace kivra::platform
