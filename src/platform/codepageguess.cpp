#include "codepageguess.h"

#include "codepage.h"
#include "uitext.h"

#include <uchardet/uchardet.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kivra::platform {

namespace {

// How the non-ASCII bytes of a file fall into the characters of code page 932: double-byte
// characters of the first rows (lead byte 0x81-0x9F: punctuation, kana, full-width letters, the
// everyday kanji of level 1 and the first of level 2), and those that stand beside another
// non-ASCII character, as the characters of Japanese words do. Text of another code page read
// this way gives half-width katakana and kanji of the later rows (lead byte 0xE0 and above), or
// one double-byte character at a time between ASCII letters.
struct DoubleBytes
{
    qsizetype all = 0;
    qsizetype common = 0;
    qsizetype paired = 0;

    void add(const QByteArray& bytes)
    {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
        const qsizetype n = bytes.size();
        bool afterNonAscii = false;
        for (qsizetype i = 0; i < n;) {
            const unsigned char c = b[i];
            const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
            if (c < 0x80 || !lead || i + 1 >= n) {
                afterNonAscii = c >= 0x80;
                ++i;
                continue;
            }
            ++all;
            common += c <= 0x9F ? 1 : 0;
            paired += (afterNonAscii || (i + 2 < n && b[i + 2] >= 0x80)) ? 1 : 0;
            afterNonAscii = true;
            i += 2;
        }
    }
};

// Whether the files' non-ASCII bytes read as Japanese in code page 932: characters of the table
// (a byte sequence that is none, or a character of the user-defined area, at most one in a
// hundred: a comment cut in the middle of a character happens), and either kana among them or
// words of everyday kanji. Text of another code page read this way gives half-width katakana
// and odd kanji, hardly ever the hiragana and katakana every Japanese sentence is full of, nor
// runs of the common kanji that captions such as 顧客管理 are made of.
bool readsAsJapanese(const std::vector<QByteArray>& files)
{
    qsizetype nonAscii = 0, kana = 0, strange = 0;
    DoubleBytes doubles;
    for (const QByteArray& bytes : files) {
        if (CodePage::hasUtf8Mark(bytes.constData(), bytes.size()))
            continue;
        doubles.add(bytes);
        for (const QChar c : CodePage::decode932(bytes)) {
            const char16_t u = c.unicode();
            if (u < 0x80)
                continue;
            ++nonAscii;
            strange += (u == 0xFFFD || (u >= 0xE000 && u <= 0xF8FF)) ? 1 : 0;
            kana += (u >= 0x3041 && u <= 0x30FF) ? 1 : 0;
        }
    }
    if (nonAscii == 0 || strange * 100 > nonAscii)
        return false;
    const bool kanjiWords = doubles.common * 10 >= nonAscii * 6 && doubles.paired * 2 >= doubles.all;
    return kana * 10 >= nonAscii || kanjiWords;
}

// A charset name of uchardet as the Windows code page that holds the same script.
int windowsCodePage(const QString& charset)
{
    const struct
    {
        int codePage;
        const char16_t* names[7];
    } kinds[] = {
        {65001, {u"UTF-8"}},
        {932, {u"SHIFT_JIS", u"EUC-JP", u"ISO-2022-JP"}},
        {1250, {u"WINDOWS-1250", u"ISO-8859-2", u"IBM852", u"MAC-CENTRALEUROPE"}},
        {1251, {u"WINDOWS-1251", u"ISO-8859-5", u"KOI8-R", u"KOI8-U", u"IBM855", u"IBM866", u"MAC-CYRILLIC"}},
        {1252, {u"WINDOWS-1252", u"ISO-8859-1", u"ISO-8859-15"}},
        {1253, {u"WINDOWS-1253", u"ISO-8859-7"}},
        {1254, {u"WINDOWS-1254", u"ISO-8859-9"}},
        {1257, {u"WINDOWS-1257", u"ISO-8859-13", u"ISO-8859-4"}},
        {874, {u"TIS-620", u"WINDOWS-874", u"ISO-8859-11"}},
        {936, {u"GB18030", u"GB2312", u"GBK", u"HZ-GB-2312"}},
        {949, {u"EUC-KR", u"UHC", u"ISO-2022-KR", u"JOHAB"}},
        {950, {u"BIG5", u"EUC-TW"}},
    };
    for (const auto& kind : kinds)
        for (const char16_t* name : kind.names)
            if (name && charset.compare(QStringView(name), Qt::CaseInsensitive) == 0)
                return kind.codePage;
    return 0;
}

} // namespace

int guessCodePage(const std::vector<QByteArray>& files, QString* how)
{
    const auto say = [how](const QString& text) {
        if (how)
            *how = text;
    };
    if (readsAsJapanese(files)) {
        say(Ui::tr("日本語 (コードページ 932 として読めます)"));
        return 932;
    }
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(uchardet_new(),
                                                                                            &uchardet_delete);
    bool anyNonAscii = false;
    for (const QByteArray& bytes : files) {
        if (CodePage::hasUtf8Mark(bytes.constData(), bytes.size()))
            continue;
        anyNonAscii = anyNonAscii || std::any_of(bytes.begin(), bytes.end(), [](char b) { return b & 0x80; });
        uchardet_handle_data(detector.get(), bytes.constData(), size_t(bytes.size()));
    }
    uchardet_data_end(detector.get());
    const QString charset = QString::fromLatin1(uchardet_get_charset(detector.get()));
    const int codePage = anyNonAscii ? windowsCodePage(charset) : 0;
    if (codePage == 0) {
        say(anyNonAscii ? Ui::tr("判別できません (%1)").arg(charset.isEmpty() ? u"-"_s : charset)
                        : Ui::tr("ASCII の文字だけです"));
        return 932;
    }
    say(charset);
    return codePage;
}

} // namespace kivra::platform
