#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace kivra::platform {

/// Code page 932 as the Windows table has it, through the C library's iconv "CP932".
/// Decoding never stops: a byte sequence that is no character becomes U+FFFD. Encoding never
/// stops either: a character without a code becomes "?".
class CodePage
{
public:
    /// Decodes a whole file buffer; a UTF-8 byte-order mark switches to UTF-8.
    static QString decodeFile(const char* data, qsizetype size);
    static QString decode(const char* data, qsizetype size);
    static QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }
    static QByteArray encode(QStringView text);
    /// Appends the encoding of text to out (no allocation when out has room).
    static void encodeAppend(QStringView text, QByteArray& out);
    /// Writes the encoding of text at d, which has room for two bytes a UTF-16 unit, and
    /// returns the end of what it wrote.
    static char* encodeInto(QStringView text, char* d);
    /// Whether b starts a double-byte character.
    static bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
};

/// The same decoding done by iconv call by call; the reference the fast decoder is built from.
QString decodeWithIconv(const char* data, qsizetype size);
/// The same encoding done by iconv call by call; the reference of the fast encoder.
void encodeWithIconv(QStringView text, QByteArray& out);

} // namespace kivra::platform
