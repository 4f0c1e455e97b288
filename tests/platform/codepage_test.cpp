#include "platform/codepage.h"
#include "platform/codepageguess.h"
#include "platform/fileerror.h"
#include "platform/textfile.h"

#include "support/fixtures.h"

#include <QDir>

#include <gtest/gtest.h>

#include <random>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;
using kivra::test::TempProject;

namespace {

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

std::string showBytes(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

std::string showText(const QString& text)
{
    std::string out;
    for (QChar c : text)
        out += QString::number(c.unicode(), 16).rightJustified(4, u'0').toStdString() + ' ';
    return out;
}

QStringList allLines(QStringView text)
{
    QStringList lines;
    LineCursor cursor(text);
    QStringView line;
    while (cursor.next(line))
        lines.append(line.toString());
    return lines;
}

const QChar kBad(0xFFFD);

// Every pair of bytes, each pair on a line of its own.
QByteArray everyBytePair()
{
    QByteArray pairs;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            pairs.append(char(a));
            pairs.append(char(b));
            pairs.append('\n');
        }
    return pairs;
}

} // namespace

// Characters and their code page 932 bytes, in both directions.
TEST(CodePage, JapaneseTextHasItsCodePageBytesBothWays)
{
    const struct
    {
        QString text;
        const char* bytes;
    } cases[] = {
        {u"あア漢"_s, "82a0 8341 8abf"},
        {u"ｱﾞﾟ｡ｰ"_s, "b1 de df a1 b0"},  // half-width katakana are single bytes
        {u"表ソ能"_s, "955c 835c 945c"}, // second byte 0x5C, the backslash
        {u"ファイル名"_s, "8374 8340 8343 838b 96bc"},
        {u"\\~"_s, "5c 7e"}, // 0x00-0x7F one to one
        {u"\u001A\u001C\u007F"_s, "1a 1c 7f"},
        {u"①№㈱"_s, "8740 8782 878a"},    // NEC row 13
        {u"ⅰ纊"_s, "fa40 fa5c"},          // IBM extensions with their IBM codes
        {u"\uE000\uE757"_s, "f040 f9fc"}, // the user-defined area
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QByteArray bytes = QByteArray::fromHex(QByteArray(c.bytes).replace(' ', ""));
        EXPECT_EQ(showBytes(CodePage::encode(c.text)), showBytes(bytes));
        EXPECT_EQ(CodePage::decode(bytes), c.text);
    }
}

TEST(CodePage, OtherCodesOfTheSameCharacterDecodeToIt)
{
    const struct
    {
        const char* bytes;
        QString text;
    } cases[] = {
        {"ed40", u"纊"_s},                       // NEC-selected IBM extension
        {"eeef", u"ⅰ"_s},      {"879a", u"∵"_s}, // NEC row 13 duplicate of 0x81E6
        {"815c", u"\u2015"_s}, {"817c", u"\uFF0D"_s}, {"8160", u"\uFF5E"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(CodePage::decode(hex(c.bytes)), c.text);
    }
    // The one code a duplicate is written back with.
    EXPECT_EQ(showBytes(CodePage::encode(u"∵"_s)), showBytes(hex("81e6")));
}

TEST(CodePage, LookAlikesAreWrittenAsTheWindowsTableWritesThem)
{
    const struct
    {
        char16_t c;
        const char* bytes;
    } cases[] = {
        {u'\u00A2', "8191"}, {u'\u00A3', "8192"}, {u'\u00A5', "5c"},   {u'\u00AC', "81ca"}, {u'\u2016', "8161"},
        {u'\u203E', "7e"},   {u'\u2014', "815c"}, {u'\u2212', "817c"}, {u'\u301C', "8160"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(showBytes(CodePage::encode(QString(QChar(c.c)))), showBytes(hex(c.bytes)));
    }
}

TEST(CodePage, CharactersWithoutACodeAreWrittenAsOneQuestionMark)
{
    const struct
    {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {u"a😀b"_s, "a?b"}, // a surrogate pair is one character
        {u"\uFFFD"_s, "?"},
        {u"é€"_s, "??"},
        {u"😀😀"_s, "??"},
        {u"x"_s + QChar(0xD83D), "x?"}, // a lone high surrogate at the end
        {QChar(0xDC00) + u"y"_s, "?y"}, // a lone low surrogate
        {u"受😀注"_s, hex("8ef3") + '?' + hex("928d")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(showText(c.text));
        EXPECT_EQ(showBytes(CodePage::encode(c.text)), showBytes(c.bytes));
    }
}

TEST(CodePage, ByteSequencesThatAreNoCharacterBecomeReplacementCharacters)
{
    const QString bad(kBad);
    const struct
    {
        QByteArray bytes;
        QString text;
    } cases[] = {
        // A lead byte with a trail byte that together are unassigned: one replacement.
        {hex("8540"), bad},
        {"a" + hex("eb40") + "b", u"a"_s + bad + u"b"_s},
        // The trail position holds a lead byte: still one pair.
        {hex("858540"), bad + u"@"_s},
        // A lead byte without a trail byte: the next byte is read again.
        {"a" + hex("81"), u"a"_s + bad},
        {hex("8120") + "a", bad + u" a"_s},
        {hex("81") + "\r\n", bad + u"\r\n"_s},
        {hex("8182a0"), u"≠"_s + bad}, // a valid pair, then a byte that is no character
        // Single bytes that are no character.
        {hex("80"), bad},
        {hex("a0"), bad},
        {hex("fdfeff"), bad + bad + bad},
        {hex("fd40"), bad + u"@"_s},
        {hex("82a080") + hex("82a0"), u"あ"_s + bad + u"あ"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(showBytes(c.bytes));
        EXPECT_EQ(showText(CodePage::decode(c.bytes)), showText(c.text));
    }
}

TEST(CodePage, DecodingGoesOnThroughALongBufferWithManyFaults)
{
    // The whole buffer is decoded in one call: faults spread over it must each cost one
    // replacement and leave the text around them intact.
    QByteArray bytes;
    QString expected;
    for (int i = 0; i < 5000; ++i) {
        bytes += hex("8ef3928d") + "Ab" + hex("b1") + hex("80") + hex("8540") + "\r\n";
        expected += u"受注Abｱ"_s + kBad + kBad + u"\r\n"_s;
    }
    bytes += hex("81");
    expected += kBad;
    EXPECT_EQ(CodePage::decode(bytes), expected);
}

TEST(CodePage, UnicodeTextOfTheTableSurvivesARoundTrip)
{
    const QString text = u"受注管理ｼｽﾃﾑ ﾃﾞｰﾀﾍﾞｰｽ「得意先」、①②③ ⅰⅱ 纊 \uE000 ＡＢＣ abc\\~\r\n"_s;
    EXPECT_EQ(CodePage::decode(CodePage::encode(text)), text);
}

TEST(CodePage, AFileWithAUtf8ByteOrderMarkIsReadAsUtf8)
{
    const QString text = u"Caption = \"日本語 ｶﾅ 😀\"\r\n"_s;
    const QByteArray utf8 = text.toUtf8();
    const QByteArray withMark = "\xEF\xBB\xBF" + utf8;
    EXPECT_EQ(CodePage::decodeFile(withMark.constData(), withMark.size()), text);
    // Without the mark the same bytes are code page 932 and give other characters.
    EXPECT_NE(CodePage::decodeFile(utf8.constData(), utf8.size()), text);

    TempProject project;
    const auto file = TextFile::read(project.writeBytes(u"bom.frm"_s, withMark));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->text(), text);
}

TEST(TextFile, ReadsAFileAsCodePage932InOnePiece)
{
    TempProject project;
    // Larger than any fixed read buffer, with a double-byte character on every boundary.
    QString text;
    for (int i = 0; i < 40000; ++i)
        text += u"表示ｱ\r\n"_s;
    const QString path = project.writeBytes(u"big.frm"_s, CodePage::encode(text));
    const auto file = TextFile::read(path);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->text(), text);

    const auto empty = TextFile::read(project.writeBytes(u"empty.frm"_s, QByteArray()));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->text().isEmpty());
}

TEST(TextFile, AFileOfUnknownSizeIsReadToItsEnd)
{
    // Files under /proc report the size 0; their contents must still be read whole.
    const auto file = TextFile::read(u"/proc/self/status"_s);
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(file->text().startsWith(u"Name:"_s));
    EXPECT_TRUE(file->text().contains(u"\nPid:"_s));
}

TEST(TextFile, AFileThatCannotBeReadGivesAReason)
{
    TempProject project;
    QDir().mkpath(project.path(u"Form1.frm"_s));
    const struct
    {
        QString path;
        int errnum;
    } cases[] = {
        {project.path(u"missing.frm"_s), ENOENT},
        {project.path(u"Form1.frm"_s), EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        EXPECT_FALSE(TextFile::read(c.path, &error).has_value());
        EXPECT_EQ(error, fileErrorReason(c.errnum));
    }
}

TEST(TextFileReadAhead, GivesEachFileAsReadWouldInTheListsOrder)
{
    TempProject project;
    std::vector<QString> paths;
    for (int i = 0; i < 12; ++i)
        paths.push_back(project.writeBytes(u"f%1.frm"_s.arg(i), CodePage::encode(u"第%1\r\n"_s.arg(i))));
    paths[4] = project.path(u"missing.frm"_s);
    QDir().mkpath(paths[7] = project.path(u"dir.frm"_s));

    TextFileReadAhead files(paths, 3);
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        QString expectedError;
        const auto expected = TextFile::read(paths[i], &expectedError);
        QString error = u"stale"_s;
        const auto file = files.take(i, &error);
        ASSERT_EQ(file.has_value(), expected.has_value());
        EXPECT_EQ(error, expectedError);
        if (file) {
            EXPECT_EQ(file->text(), u"第%1\r\n"_s.arg(i));
        }
    }
}

TEST(TextFileReadAhead, StopsWhenLeftBeforeTheEnd)
{
    // A cancelled load leaves after a few files; the reader must not wait for the rest.
    TempProject project;
    std::vector<QString> paths(50, project.writeBytes(u"a.frm"_s, "Begin\r\n"));
    {
        TextFileReadAhead files(paths);
        ASSERT_TRUE(files.take(0).has_value());
    }
    TextFileReadAhead untouched(paths);
}

TEST(LineCursor, EveryLineEndEndsALineAndALastLineWithoutEndCounts)
{
    const struct
    {
        QString text;
        QStringList lines;
    } cases[] = {
        {u"a\r\nb\r\n"_s, {u"a"_s, u"b"_s}},
        {u"a\nb\n"_s, {u"a"_s, u"b"_s}},
        {u"a\rb\r"_s, {u"a"_s, u"b"_s}},
        {u"a\r\nb\nc\rd"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
        {u"last"_s, {u"last"_s}},
        {u"a\r\n\r\nb"_s, {u"a"_s, QString(), u"b"_s}},
        {u"a\r\r\nb"_s, {u"a"_s, QString(), u"b"_s}}, // CR, then CR LF
        {u"a\n\rb"_s, {u"a"_s, QString(), u"b"_s}},   // LF, then a lone CR
        {u"\r\n"_s, {QString()}},
        {u"\n\n"_s, {QString(), QString()}},
        {u" \t x \u3000"_s, {u" \t x \u3000"_s}}, // lines are not trimmed here
        {QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(showText(c.text));
        EXPECT_EQ(allLines(c.text), c.lines);
    }
}

TEST(LineCursor, LineEndsAtEveryPlaceOfLongLinesAreFound)
{
    // Lines are scanned several characters at a time: line ends at every offset, in runs and
    // at the very end, against the rule written out one character after the other.
    auto reference = [](const QString& text) {
        QStringList lines;
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != u'\r' && text[i] != u'\n')
                continue;
            lines.append(text.mid(start, i - start));
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        if (start < text.size())
            lines.append(text.mid(start));
        return lines;
    };
    const char16_t alphabet[] = {u'a', u'\r', u'\n', u'表', u' ', u'\x0c', u'\xff0d'};
    std::mt19937 random(7);
    for (int round = 0; round < 4000; ++round) {
        QString text;
        const int length = int(random() % 70);
        // Mostly ordinary characters, so that long lines occur.
        for (int i = 0; i < length; ++i)
            text.append(QChar(random() % 6 == 0 ? alphabet[1 + random() % 2] : alphabet[random() % 7]));
        SCOPED_TRACE(showText(text));
        ASSERT_EQ(allLines(text), reference(text));
        // The same lines over the text's code page 932 bytes (the table's trail bytes are
        // never line ends).
        const QByteArray bytes = CodePage::encode(text);
        QStringList byteLines;
        ByteLineCursor cursor(std::string_view(bytes.constData(), size_t(bytes.size())));
        std::string_view line;
        while (cursor.next(line))
            byteLines.append(CodePage::decode(line.data(), qsizetype(line.size())));
        ASSERT_EQ(byteLines, reference(text));
    }
}

TEST(LineCursor, StaysAtTheEnd)
{
    LineCursor cursor(u"x\r\n"_s);
    QStringView line;
    ASSERT_TRUE(cursor.next(line));
    EXPECT_TRUE(cursor.atEnd());
    EXPECT_FALSE(cursor.next(line));
    EXPECT_FALSE(cursor.next(line));
}

// The table decoder is built from iconv; over every byte pair and over random buffers full of
// faults it must give exactly what iconv with the fault rule gives.
TEST(CodePage, TableDecoderAgreesWithIconvOnEveryPairAndOnRandomBytes)
{
    const QByteArray pairs = everyBytePair();
    EXPECT_EQ(kivra::platform::CodePage::decode(pairs),
              kivra::platform::decodeWithIconv(pairs.constData(), pairs.size()));

    std::mt19937 random(932);
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(int(random() % 64), Qt::Uninitialized);
        for (char& c : bytes)
            c = char(random() % 3 == 0 ? 0x81 + random() % 0x7C : random() % 256);
        ASSERT_EQ(kivra::platform::CodePage::decode(bytes),
                  kivra::platform::decodeWithIconv(bytes.constData(), bytes.size()))
            << bytes.toHex().toStdString();
    }
}

// Comment files are made from a source's bytes without decoding it: read character by character,
// the bytes must give the characters decode() gives, the characters must start where its
// characters start, and re-encoding must give what encode(decode()) gives, over every byte pair
// and over random buffers full of faults, duplicate codes and half-width kana.
TEST(CodePage, BytesReadCharacterByCharacterAreTheDecodedText)
{
    const auto check = [](const QByteArray& bytes) {
        const std::string_view view(bytes.constData(), size_t(bytes.size()));
        QString chars;
        std::vector<bool> starts(view.size() + 1, false);
        for (size_t i = 0, length = 1; i < view.size(); i += length) {
            starts[i] = true;
            chars.append(QChar(CodePage::charAt(view, i, &length)));
        }
        starts[view.size()] = true;
        ASSERT_EQ(showText(chars), showText(CodePage::decode(bytes))) << showBytes(bytes);
        for (size_t i = 0; i <= view.size(); ++i)
            ASSERT_EQ(CodePage::isCharStart(view, i), bool(starts[i])) << showBytes(bytes) << " at " << i;
        ASSERT_EQ(showBytes(CodePage::recode(view)), showBytes(CodePage::encode(CodePage::decode(bytes))));
    };
    const QByteArray pairs = everyBytePair();
    check(pairs);
    // The comment reading trims full-width blanks by their code: it must be their only one.
    const std::string_view view(pairs.constData(), size_t(pairs.size()));
    for (size_t i = 0, length = 1; i < view.size(); i += length) {
        if (CodePage::charAt(view, i, &length) == u'\u3000') {
            EXPECT_EQ(showBytes(QByteArray(view.data() + i, qsizetype(length))), "81 40");
        }
    }

    std::mt19937 random(9320);
    const char* const pieces[] = {"\x81\x40", "\x87\x90", "\xed\x40", "\xfa\x55", "\x83\x5c", "\xb1", "\x80", "\xa0",
                                  "\xfd",     "\xff",     "\x81",     "\xe0",     " ",        "a",    "'",    "\r\n"};
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        for (int n = int(random() % 24); n > 0; --n)
            bytes.append(random() % 2 ? pieces[random() % std::size(pieces)] : QByteArray(1, char(random() % 256)));
        check(bytes);
    }
}

// The encoder keeps a code per character learnt from iconv; it must write what iconv writes,
// "?" for what iconv refuses, over every BMP character and over surrogates.
TEST(CodePage, CachedEncoderAgreesWithIconvOnEveryCharacter)
{
    QString all;
    for (char32_t c = 1; c < 0x10000; ++c)
        if (!QChar::isSurrogate(c))
            all.append(QChar(char16_t(c)));
    QByteArray expected;
    for (QChar c : all)
        kivra::platform::encodeWithIconv(QStringView(&c, 1), expected);
    EXPECT_EQ(kivra::platform::CodePage::encode(all), expected);

    const QString astral = QString::fromUcs4(U"a\U0001F600b") + QChar(char16_t(0xD800)) + u'c';
    EXPECT_EQ(kivra::platform::CodePage::encode(astral), QByteArray("a?b?c"));
}

namespace {

// Makes a code page active for one test and code page 932 again after it.
struct ActiveCodePage
{
    explicit ActiveCodePage(int codePage) { ok = CodePage::setActive(codePage); }
    ~ActiveCodePage() { CodePage::setActive(932); }
    bool ok = false;
};

} // namespace

// Each code page that can be chosen: a text of its script and its bytes both ways, every byte
// and pair as iconv reads them, "?" for a character it cannot hold (and that said once).
TEST(CodePage, EveryChosenCodePageReadsAndWritesAsItsWindowsTable)
{
    const struct
    {
        int codePage;
        QString text;
        const char* bytes;
    } cases[] = {
        {1252, u"Größe Übung €"_s, "4772f6df6520dc62756e672080"},
        {1250, u"Łódź šťastný"_s, "a3f3649f209a9d6173746efd"},
        {1251, u"Склад учёт"_s, "d1eaebe0e420f3f7b8f2"},
        {1253, u"Αθήνα"_s, "c1e8deede1"},
        {1254, u"İstanbul ğ"_s, "dd7374616e62756c20f0"},
        {1257, u"Rīga ā"_s, "52ee676120e2"},
        {874, u"ภาษาไทย"_s, "c0d2c9d2e4b7c2"},
        {936, u"中文"_s, "d6d0cec4"},
        {949, u"한국"_s, "c7d1b1b9"},
        {950, u"中文"_s, "a4a4a4e5"},
        {65001, u"Größe 中文"_s, "4772c3b6c39f6520e4b8ade69687"},
        {932, u"日本語"_s, "93fa967b8cea"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        const ActiveCodePage active(c.codePage);
        ASSERT_TRUE(active.ok);
        EXPECT_EQ(CodePage::active(), c.codePage);
        CodePage::takeLostCharacters(); // what earlier writes left
        const QByteArray bytes = QByteArray::fromHex(QByteArray(c.bytes).replace(' ', ""));
        EXPECT_EQ(showBytes(CodePage::encode(c.text)), showBytes(bytes));
        EXPECT_EQ(CodePage::decode(bytes), c.text);
        EXPECT_TRUE(CodePage::encodesExactly(c.text));
        EXPECT_FALSE(CodePage::takeLostCharacters());
        // Every byte and pair as iconv reads them in one stream: for the single-byte code pages
        // (the other double-byte tables read some pairs as the start of a longer sequence in a
        // stream, which no file of that code page holds; code page 932 has its own test).
        if (c.codePage != 65001 && c.codePage != 936 && c.codePage != 949 && c.codePage != 950) {
            const QByteArray pairs = everyBytePair();
            EXPECT_EQ(showText(CodePage::decode(pairs)), showText(decodeWithIconv(pairs.constData(), pairs.size())));
        }
        // A character of no code page but UTF-8's.
        const QString emoji = u"a\U0001F600b"_s;
        EXPECT_EQ(CodePage::encode(emoji), c.codePage == 65001 ? emoji.toUtf8() : QByteArray("a?b"));
        EXPECT_EQ(CodePage::takeLostCharacters(), c.codePage != 65001);
        EXPECT_FALSE(CodePage::takeLostCharacters());
    }
    // Kivra's settings stay in code page 932 whichever code page reads the projects.
    const ActiveCodePage german(1252);
    EXPECT_EQ(showBytes(CodePage::encode932(u"日本語"_s)), "93 fa 96 7b 8c ea");
    EXPECT_EQ(CodePage::decode932(hex("93fa967b8cea")), u"日本語"_s);
    EXPECT_FALSE(CodePage::setActive(437));
    EXPECT_EQ(CodePage::active(), 1252);
}

// The guess of a project's code page from its files' bytes.
TEST(CodePageGuess, JapaneseStaysJapaneseAndOtherScriptsGetTheirWindowsCodePage)
{
    const auto in = [](const QString& text, const char* codec) {
        QByteArray bytes;
        if (qstrcmp(codec, "UTF-8") == 0)
            return text.toUtf8();
        const ActiveCodePage active(QByteArray(codec).toInt());
        bytes = CodePage::encode(text);
        return bytes;
    };
    const QString japanese = u"' 得意先コードを入力してください\r\n' 受注の明細を表示する\r\n"_s;
    QByteArray cut = in(japanese.repeated(20), "932");
    cut.append("\xfd"); // one byte that is no character among hundreds that are
    const struct
    {
        const char* what;
        std::vector<QByteArray> files;
        int codePage;
    } cases[] = {
        {"short Japanese", {in(u"' 終了する"_s, "932")}, 932},
        {"kanji without kana", {in(u"Title=\"曖昧\"\r\n"_s, "932"), in(u"' 曖昧\r\n"_s, "932")}, 932},
        {"captions of kanji words",
         {in(u"Caption = \"顧客管理\"\r\nCaption = \"登録\"\r\nCaption = \"検索\"\r\n"_s, "932")},
         932},

        {"Japanese with one bad byte", {cut}, 932},
        {"ASCII only", {QByteArray("Attribute VB_Name = \"Module1\"\r\n")}, 932},
        {"nothing", {}, 932},
        {"German",
         {in(u"' Öffnet die Datei und prüft die Größe der Übergabe für Müller\r\n"_s.repeated(3), "1252")},
         1252},
        {"Russian",
         {in(u"' Сохраняет остатки на складе и пишет журнал учёта товаров\r\n"_s.repeated(3), "1251")},
         1251},
        {"UTF-8 without a mark", {in(japanese, "UTF-8")}, 65001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString how;
        EXPECT_EQ(guessCodePage(c.files, &how), c.codePage) << how.toStdString();
        EXPECT_FALSE(how.isEmpty());
    }
    // Text of other code pages that holds bytes of the first double-byte rows of code page 932
    // is not taken for Japanese (which Windows code page it then is, is the detector's guess).
    const struct
    {
        const char* what;
        QByteArray bytes;
    } others[] = {
        {"Polish", in(u"' Zapisuje stan magazynu, gęś, źdźbło, żółć i łąkę\r\n"_s.repeated(3), "1250")},
        {"English with curly quotes", in(u"' Press \u201cSave\u201d \u2013 it\u2019s done\r\n"_s.repeated(3), "1252")},
        {"Cyrillic with dashes", in(u"' Остатки \u2014 «склад» \u2014 журнал\r\n"_s.repeated(3), "1251")},
    };
    for (const auto& o : others) {
        SCOPED_TRACE(o.what);
        EXPECT_NE(guessCodePage({o.bytes}), 932);
    }
}
