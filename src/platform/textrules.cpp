#include "textrules.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kivra::platform {

QString trimText(QStringView text)
{
    return trimmedView(text).toString();
}

char16_t upperCharSlow(char16_t c)
{
    // Surrogate halves are left alone: a pair is never changed, so the length stays.
    if (QChar::isSurrogate(c))
        return c;
    const char32_t u = QChar::toUpper(char32_t(c));
    return u > 0xFFFF ? c : char16_t(u);
}

QString upperText(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const char16_t* s = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        d[i] = upperChar(s[i]);
    return out;
}

void appendUtf8(QByteArray& out, QStringView text)
{
    const qsizetype from = out.size();
    out.resize(from + text.size() * 3); // three bytes a unit at most: a pair takes four for two
    char* const begin = out.data() + from;
    char* d = begin;
    const char16_t* s = text.utf16();
    for (qsizetype i = 0; i < text.size();)
        i += putUtf8(s, i, text.size(), d);
    out.truncate(from + (d - begin));
}

std::optional<std::int16_t> leadingInt16(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    std::string number;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        number += char(text[i++].unicode());
    bool digits = false;
    auto isDigit = [&](qsizetype at) { return at < n && text[at] >= u'0' && text[at] <= u'9'; };
    while (isDigit(i)) {
        number += char(text[i++].unicode());
        digits = true;
    }
    if (i < n && text[i] == u'.') {
        number += '.';
        ++i;
        while (isDigit(i)) {
            number += char(text[i++].unicode());
            digits = true;
        }
    }
    if (!digits)
        return std::int16_t(0);
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += char(text[j++].unicode());
        if (isDigit(j)) {
            while (isDigit(j))
                exponent += char(text[j++].unicode());
            number += exponent;
        }
    }
    // from_chars reads the point whatever the C locale says (a German desktop has a comma);
    // it takes no plus sign.
    double value = 0;
    const char* first = number.data() + (number.front() == '+' ? 1 : 0);
    if (std::from_chars(first, number.data() + number.size(), value).ec == std::errc::result_out_of_range)
        return number.find("e-") != std::string::npos ? std::optional<std::int16_t>(0) : std::nullopt;
    // The default rounding mode rounds halves to even, as the language's integer conversion does.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        return std::nullopt;
    return std::int16_t(rounded);
}

QStringView afterFirstEq(QStringView text)
{
    const qsizetype p = text.indexOf(u'=');
    return p < 0 ? text : text.sliced(p + 1);
}

QString twoDigits(int n)
{
    QString digits = QString::number(std::abs(n)).rightJustified(2, u'0');
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace kivra::platform
