/*
 * Tests the text rules used when reading project files. Blanks are trimmed (ASCII space and U+3000
 * only), text is upper-cased one code unit at a time, and keys are compared against upper-case
 * literals. leadingInt16 parses a number at the start of the text, afterFirstEq splits at the
 * first '=', twoDigits pads a number with its sign first, and appendUtf8 appends UTF-8 bytes. show
 * gives SCOPED_TRACE a printable form of each input.
 */
#include "platform/textrules.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;

namespace {

std::string show(const QString& text)
{
    return text.toStdString();
}

} // namespace

// Only ASCII space and U+3000 count as blanks, so " \t x \t " loses just its two outer spaces;
// trimmedView must give the same text as trimText for every case.
TEST(TextRules, TrimRemovesHalfAndFullWidthBlanksButNeverTab)
{
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {u"  abc  "_s, u"abc"_s},
        {u"\u3000受注\u3000"_s, u"受注"_s},
        {u" \u3000 a b \u3000 "_s, u"a b"_s},
        {u"\tabc\t"_s, u"\tabc\t"_s},
        {u" \t x \t "_s, u"\t x \t"_s},
        {u"   "_s, QString()},
        {u"\u3000"_s, QString()},
        {QString(), QString()},
        // Other Unicode blanks are text: a no-break space stays.
        {u"\u00A0x\u00A0"_s, u"\u00A0x\u00A0"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.in));
        EXPECT_EQ(trimText(c.in), c.out);
        EXPECT_EQ(trimmedView(c.in).toString(), c.out);
    }
}

// The length is kept: "straße" stays six characters rather than growing to "STRASSE", and a
// surrogate pair or lone surrogate keeps its code units, so positions in the upper-cased text line
// up with the original.
TEST(TextRules, UpperCasingMapsCharacterByCharacterAndKeepsTheLength)
{
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {u"cmdOK_1"_s, u"CMDOK_1"_s},
        {u"ｺﾏﾝﾄﾞﾎﾞﾀﾝ(入力)"_s, u"ｺﾏﾝﾄﾞﾎﾞﾀﾝ(入力)"_s},
        {u"ａｂｃ"_s, u"ＡＢＣ"_s}, // full-width letters have full-width capitals
        {u"éà"_s, u"ÉÀ"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.in));
        EXPECT_EQ(upperText(c.in), c.out);
    }
    // Characters whose full upper case is longer (ß -> SS, ﬁ -> FI, ŉ -> ʼN) keep one
    // character, and a character outside the BMP stays a pair.
    const QString loneSurrogate = u"x"_s + QChar(0xD800) + u"y"_s;
    for (const QString& s : {u"straße"_s, u"ﬁle"_s, u"ŉ"_s, u"a😀b"_s, loneSurrogate}) {
        SCOPED_TRACE(show(s));
        EXPECT_EQ(upperText(s).size(), s.size());
    }
    EXPECT_EQ(upperText(u"a😀b"_s), u"A😀B"_s);
}

// The key is already upper case; only the text is upper-cased, so "begin x" matches "BEGIN ".
// "Begin" is shorter than the key and fails, and equalsUpper also demands the same length, so
// "EndProperty" does not equal "END".
TEST(TextRules, KeyTestsUpperCaseOnlyTheText)
{
    EXPECT_TRUE(startsWithUpper(u"Begin VB.Form"_s, u"BEGIN "));
    EXPECT_TRUE(startsWithUpper(u"begin x"_s, u"BEGIN "));
    EXPECT_FALSE(startsWithUpper(u"BeginProperty Font"_s, u"BEGIN "));
    EXPECT_FALSE(startsWithUpper(u"Begin"_s, u"BEGIN "));
    EXPECT_TRUE(equalsUpper(u"End"_s, u"END"));
    EXPECT_TRUE(equalsUpper(u"eNd"_s, u"END"));
    EXPECT_FALSE(equalsUpper(u"EndProperty"_s, u"END"));
    EXPECT_FALSE(equalsUpper(u"En"_s, u"END"));
}

// Leading blanks are skipped, and a sign must touch the digits. An exponent counts only with
// digits after it. The value is rounded half to even and refused when it falls outside
// -32768..32767; text with no number gives 0. Traced: "25e-1" is 2.5 and gives 2, while "32767.5"
// rounds to 32768 and gives nullopt.
TEST(TextRules, LeadingNumericValueRoundsHalvesToEvenAndRefusesWhatDoesNotFit16Bits)
{
    const struct
    {
        QString in;
        std::optional<std::int16_t> out;
    } cases[] = {
        {u"2x"_s, 2},
        {u"abc"_s, 0},
        {QString(), 0},
        {u" -3"_s, -3},
        {u"\t 7"_s, 7},
        {u"+4"_s, 4},
        {u"0.5"_s, 0},
        {u"1.5"_s, 2},
        {u"2.5"_s, 2},
        {u"3.5"_s, 4},
        {u"-2.5"_s, -2},
        {u"2.51"_s, 3},
        {u".5"_s, 0},
        {u"1e2"_s, 100},
        {u"1E+1"_s, 10},
        {u"25e-1"_s, 2},
        {u"3e"_s, 3},  // an exponent without digits is not part of the number
        {u"1 2"_s, 1}, // no blanks inside a number
        {u"- 3"_s, 0},
        {u"&H10"_s, 0}, // no hexadecimal
        {u"17 'comment"_s, 17},
        {u"32767"_s, 32767},
        {u"-32768"_s, -32768},
        {u"32767.4"_s, 32767},
        {u"32767.5"_s, std::nullopt}, // rounds to 32768
        {u"40000"_s, std::nullopt},
        {u"-40000"_s, std::nullopt},
        {u"1e10"_s, std::nullopt},
        {u"1e999"_s, std::nullopt}, // beyond a double
        {u"1e-999"_s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.in));
        EXPECT_EQ(leadingInt16(c.in), c.out);
    }
}

// The text after the first '=' is returned untrimmed, so later '=' signs and leading spaces stay;
// without any '=' the whole text comes back.
TEST(TextRules, TextAfterFirstEqualsSign)
{
    EXPECT_EQ(afterFirstEq(u"ExeName32=\"a=b.exe\""_s).toString(), u"\"a=b.exe\""_s);
    EXPECT_EQ(afterFirstEq(u"Index   =   3"_s).toString(), u"   3"_s);
    EXPECT_EQ(afterFirstEq(u"no equals"_s).toString(), u"no equals"_s);
    EXPECT_EQ(afterFirstEq(u"="_s).toString(), QString());
}

// The sign goes before the zero padding, so -7 gives "-07" rather than "0-7"; three or more digits
// are never cut.
TEST(TextRules, TwoDigitsPutsTheSignBeforeAtLeastTwoDigits)
{
    const struct
    {
        int n;
        const char* out;
    } cases[] = {{0, "00"}, {7, "07"}, {12, "12"}, {123, "123"}, {-7, "-07"}, {-12, "-12"}, {-32768, "-32768"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(twoDigits(c.n), QLatin1StringView(c.out));
    }
}

// The UTF-8 written without a string between is QString::toUtf8's, lone surrogates included.
TEST(TextRules, AppendUtf8IsToUtf8)
{
    // A high surrogate at the start and a low one at the end are both unpaired, so appendUtf8 must
    // encode unpaired surrogates exactly as toUtf8 does.
    const QString lone = QString(QChar(0xD800)) + u"x"_s + QChar(0xDC00);
    for (const QString& text : {u"path/Form1.frm"_s, u"ﾗﾍﾞﾙ[登録]\u00e9\u0800"_s, u"a\U0001F600b"_s, lone, QString()}) {
        QByteArray out = "head";
        kivra::platform::appendUtf8(out, text);
        EXPECT_EQ(out, "head" + text.toUtf8()) << text.toStdString();
    }
}
