#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string_view>
#include <vector>

namespace kivra::platform {

/// The code page project files are read in and text files are written in: code page 932 unless
/// setActive() chose another (a Windows code page, or 65001: UTF-8), each through the C
/// library's iconv table of that name ("CP932", "CP1252", ...). Decoding never stops: a byte
/// sequence that is no character becomes U+FFFD. Encoding never stops either: a character
/// without a code becomes "?" (and takeLostCharacters() says so afterwards).
class CodePage
{
public:
    /// The code pages that can be chosen, in the order a menu lists them.
    static const std::vector<int>& supported();
    /// Reads and writes in codePage from now on. False (nothing changed) when it is not one
    /// of supported(). Not while another thread reads or writes text.
    static bool setActive(int codePage);
    static int active();
    /// Whether a character had no code in the active code page and became "?" since the last
    /// call; clears it.
    static bool takeLostCharacters();
    /// The most bytes one UTF-16 unit takes in any code page (UTF-8: three).
    static constexpr qsizetype kMaxBytesPerUnit = 3;

    /// While one stands, this thread's encoding marks no character as lost: for bytes that are
    /// compared (sort keys), not written.
    class Quiet
    {
    public:
        Quiet();
        ~Quiet();
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
    };

    /// Code page 932 whichever code page is active: Kivra's own settings file is kept in it (a
    /// character it cannot hold is not reported as lost: the settings store says so itself).
    static QByteArray encode932(QStringView text);
    static QString decode932(const QByteArray& bytes);

    /// Decodes a whole file buffer; a UTF-8 byte-order mark switches to UTF-8.
    static QString decodeFile(const char* data, qsizetype size);
    static QString decode(const char* data, qsizetype size);
    static QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }
    static QByteArray encode(QStringView text);
    /// Appends the encoding of text to out (no allocation when out has room).
    static void encodeAppend(QStringView text, QByteArray& out);
    /// Writes the encoding of text at d, which has room for kMaxBytesPerUnit bytes a UTF-16
    /// unit, and returns the end of what it wrote.
    static char* encodeInto(QStringView text, char* d);
    /// Whether decode(encode(text)) gives text back: false when a character has no code ("?")
    /// or a code of another character's.
    static bool encodesExactly(QStringView text);
    // The byte-level routines below are code page 932's: they serve the readers that work on a
    // file's bytes while code page 932 is active.

    /// Whether b starts a double-byte character.
    static bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
    /// Whether b may end a double-byte character.
    static bool isTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
    /// Whether a file's bytes start with a UTF-8 byte-order mark (decodeFile then reads UTF-8).
    static bool hasUtf8Mark(const char* data, qsizetype size);

    // Code page 932 bytes read character by character, exactly as decode() reads them: a lead
    // byte with a trail byte after it is one character, every other byte one character of its
    // own. The positions are of a text whose first byte starts a character (a line, a file).

    /// Whether a character starts at position i of text (i <= text.size()).
    static bool isCharStart(std::string_view text, size_t i)
    {
        if (i == 0 || !isLeadByte(static_cast<unsigned char>(text[i - 1])))
            return true; // a byte that cannot start a pair ends its character
        return charStartSlow(text, i);
    }
    /// The character decode() gives for the one starting at i, and its length in bytes.
    static char16_t charAt(std::string_view text, size_t i, size_t* length)
    {
        const auto b = static_cast<unsigned char>(text[i]);
        *length = 1;
        return b < 0x80 ? char16_t(b) : charAtSlow(text, i, length);
    }
    /// Writes at d what encode(decode(text)) gives, without the text between (room: two bytes
    /// a byte of text), and returns the end of what it wrote.
    static char* recodeInto(std::string_view text, char* d);
    /// encode(decode(text)).
    static QByteArray recode(std::string_view text);

private:
    static bool charStartSlow(std::string_view text, size_t i);
    static char16_t charAtSlow(std::string_view text, size_t i, size_t* length);
};

/// The same decoding done by iconv call by call (the active code page); the reference the
/// fast decoder is built from.
QString decodeWithIconv(const char* data, qsizetype size);
/// The same encoding done by iconv call by call; the reference of the fast encoder.
void encodeWithIconv(QStringView text, QByteArray& out);

} // namespace kivra::platform
