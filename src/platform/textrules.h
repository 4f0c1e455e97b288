#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace kivra::platform {

/// Whether c is removed by trimming: the half-width blank and the full-width blank, never TAB.
constexpr bool isTrimBlank(char16_t c) { return c == u' ' || c == u'\u3000'; }

/// The text without leading and trailing half-width and full-width blanks.
QStringView trimmedView(QStringView text);
QString trimText(QStringView text);

/// Upper-cases character by character; the result always has the length of the input.
QString upperText(QStringView text);
char16_t upperChar(char16_t c);

/// True when the first key.size() characters of text, upper-cased, equal key (an upper-case
/// ASCII key such as u"BEGIN ").
bool startsWithUpper(QStringView text, QStringView key);
/// True when the whole text, upper-cased, equals key.
bool equalsUpper(QStringView text, QStringView key);

/// The leading numeric value of text converted to the nearest integer, halves to even.
/// No number gives 0; a value outside the 16-bit range gives nothing.
std::optional<std::int16_t> leadingInt16(QStringView text);

/// The text after the first "=", or the whole text when it holds none.
QStringView afterFirstEq(QStringView text);

/// n with at least two digits, a negative sign before them ("07", "12", "-07").
QString twoDigits(int n);

} // namespace kivra::platform
