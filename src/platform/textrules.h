#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace kivra::platform {

/// Whether c is removed by trimming: the half-width blank and the full-width blank, never TAB.
constexpr bool isTrimBlank(char16_t c)
{
    return c == u' ' || c == u'\u3000';
}

/// Whether a and b are the very same text, not only equal ones: strings that share their
/// characters, as the cells made from one name do.
inline bool isSameText(const QString& a, const QString& b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

/// The text without leading and trailing half-width and full-width blanks.
inline QStringView trimmedView(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && isTrimBlank(text[b].unicode()))
        ++b;
    while (e > b && isTrimBlank(text[e - 1].unicode()))
        --e;
    return text.sliced(b, e - b);
}
QString trimText(QStringView text);

/// Upper-cases character by character; the result always has the length of the input.
QString upperText(QStringView text);
char16_t upperCharSlow(char16_t c);
inline char16_t upperChar(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
    return upperCharSlow(c);
}

/// True when the first key.size() characters of text, upper-cased, equal key (an upper-case
/// ASCII key such as u"BEGIN ").
inline bool startsWithUpper(QStringView text, QStringView key)
{
    if (text.size() < key.size())
        return false;
    const char16_t* s = text.utf16();
    const char16_t* k = key.utf16();
    for (qsizetype i = 0; i < key.size(); ++i)
        if (upperChar(s[i]) != k[i])
            return false;
    return true;
}
/// The same for a literal key, whose length is known without counting.
template <qsizetype N> inline bool startsWithUpper(QStringView text, const char16_t (&key)[N])
{
    return startsWithUpper(text, QStringView(key, N - 1));
}
/// True when the whole text, upper-cased, equals key.
template <qsizetype N> inline bool equalsUpper(QStringView text, const char16_t (&key)[N])
{
    return text.size() == N - 1 && startsWithUpper(text, QStringView(key, N - 1));
}

/// Where c first stands in text, from `from` on; -1 when nowhere. A plain loop: the lines looked
/// through are short, and a library call costs more than the search.
inline qsizetype findChar(QStringView text, char16_t c, qsizetype from = 0)
{
    const char16_t* s = text.utf16();
    for (qsizetype i = from; i < text.size(); ++i)
        if (s[i] == c)
            return i;
    return -1;
}

/// Whether text contains needle: a plain scan for its first character, compared only where
/// that stands; quicker than a general search for the short lines of source files.
inline bool containsText(QStringView text, QStringView needle)
{
    const qsizetype m = needle.size();
    if (m == 0)
        return true;
    const char16_t* s = text.utf16();
    const char16_t* k = needle.utf16();
    const char16_t first = k[0];
    for (qsizetype i = 0, last = text.size() - m; i <= last; ++i)
        if (s[i] == first && std::char_traits<char16_t>::compare(s + i + 1, k + 1, size_t(m - 1)) == 0)
            return true;
    return false;
}
template <qsizetype N> inline bool containsText(QStringView text, const char16_t (&needle)[N])
{
    return containsText(text, QStringView(needle, N - 1));
}

/// Writes the three bytes of UTF-8 of c (from U+0800 on, no surrogate) at d and moves d past them.
inline void putUtf8Three(char16_t c, char*& d)
{
    d[0] = char(0xE0 | (c >> 12));
    d[1] = char(0x80 | ((c >> 6) & 0x3F));
    d[2] = char(0x80 | (c & 0x3F));
    d += 3;
}

/// Writes the UTF-8 of the UTF-16 unit or pair at s[i] (of n) at d (up to four bytes), moves d
/// past it and returns how many units it took. A surrogate without its partner goes by Qt's
/// conversion.
inline qsizetype putUtf8(const char16_t* s, qsizetype i, qsizetype n, char*& d)
{
    const char16_t c = s[i];
    if (c < 0x80) {
        *d++ = char(c);
        return 1;
    }
    if (c < 0x800) {
        *d++ = char(0xC0 | (c >> 6));
        *d++ = char(0x80 | (c & 0x3F));
        return 1;
    }
    if (!QChar::isSurrogate(c)) {
        putUtf8Three(c, d);
        return 1;
    }
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
        const char32_t u = QChar::surrogateToUcs4(c, s[i + 1]);
        *d++ = char(0xF0 | (u >> 18));
        *d++ = char(0x80 | ((u >> 12) & 0x3F));
        *d++ = char(0x80 | ((u >> 6) & 0x3F));
        *d++ = char(0x80 | (u & 0x3F));
        return 2;
    }
    const QByteArray lone = QStringView(s + i, 1).toUtf8();
    std::memcpy(d, lone.constData(), size_t(lone.size()));
    d += lone.size();
    return 1;
}

/// Appends the UTF-8 of text to out, as QString::toUtf8 gives it, without a string between.
void appendUtf8(QByteArray& out, QStringView text);

/// The leading numeric value of text converted to the nearest integer, halves to even.
/// No number gives 0; a value outside the 16-bit range gives nothing.
std::optional<std::int16_t> leadingInt16(QStringView text);

/// The text after the first "=", or the whole text when it holds none.
QStringView afterFirstEq(QStringView text);

/// n with at least two digits, a negative sign before them ("07", "12", "-07").
QString twoDigits(int n);

} // namespace kivra::platform
