#include "formreader.h"

#include "platform/textrules.h"

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;

namespace kivra::engine {

ControlKind classifyControl(QStringView t)
{
    struct Row
    {
        std::initializer_list<const char16_t*> needles;
        const char16_t* text;
        int image;
    };
    // The first row with a match decides, so the order matters: a timer also contains "TIME".
    static const Row kTable[] = {
        {{u"COMMAND", u"CMD"}, u"ｺﾏﾝﾄﾞﾎﾞﾀﾝ", 5},
        {{u"DB"}, u"DBｺﾝﾄﾛｰﾙ", 6},
        {{u"TIMER"}, u"ﾀｲﾏｰ", 7},
        {{u"FRAM"}, u"ﾌﾚｰﾑ", 8},
        {{u"TEXT", u"DATE", u"TIME", u"NUMBER"}, u"ﾃｷｽﾄ(入力)", 9},
        {{u"LISTBOX"}, u"ﾘｽﾄﾎﾞｯｸｽ", 10},
        {{u"OPT"}, u"ｵﾌﾟｼｮﾝ", 11},
        {{u"CHECK", u"CHK"}, u"ﾁｪｯｸﾎﾞｯｸｽ", 12},
        {{u"COMBO"}, u"ｺﾝﾎﾞﾎﾞｯｸｽ", 13},
        {{u"LABEL", u"CAPTON"}, u"ﾗﾍﾞﾙ", 14},
        {{u"COMMONDIALOG"}, u"ｺﾓﾝﾀﾞｲｱﾛｸﾞ", 15},
        {{u"GRID", u"アプリ", u"SPREAD"}, u"ｸﾞﾘｯﾄﾞ", 16},
        {{u"PICTURE"}, u"ﾋﾟｸﾁｬｰ", 17},
        {{u"MNU", u"MEN"}, u"ﾒﾆｭｰ", 18},
    };
    for (const Row& row : kTable)
        for (const char16_t* needle : row.needles)
            if (t.contains(QStringView(needle)))
                return {QString::fromUtf16(row.text), row.image};
    return {u"不明"_s, kImageUnknown};
}

bool quotedCaption(QStringView line, QStringView& caption)
{
    const qsizetype first = line.indexOf(u'"');
    if (first < 0)
        return false;
    const QStringView rest = line.sliced(first + 1);
    const qsizetype second = rest.indexOf(u'"');
    if (second < 0)
        return false;
    caption = rest.first(second);
    return true;
}

void FormReader::colect_ctl(LineCursor& file_num, const QString& file_nam, const QString& file_pth,
                            const QString& part_key, const QString& part_nam, QStringView first_ln, int depth)
{
    // "BEGIN " is six characters; the type name runs up to the first blank after it.
    const QStringView rest = first_ln.size() > 6 ? first_ln.sliced(6) : QStringView();
    const qsizetype s = rest.indexOf(u' ');
    QString typeName;
    QString name;
    if (s >= 0) {
        typeName = upperText(trimmedView(rest.first(s + 1)));
        const qsizetype dot = typeName.indexOf(u'.');
        if (dot >= 0)
            typeName = typeName.mid(dot + 1);
        name = trimText(rest.sliced(s));
    }
    const ControlKind kind = classifyControl(typeName);

    QString key = part_key + u'/' + name;
    QString caption;
    m_model.tree.addChild(part_key, key, name + u"[]"_s, kind.image);
    platform::Sheet& grid = m_model.grid;
    const int r = grid.appendRow({upperText(file_nam), upperText(part_nam), upperText(name), QString(),
                                  upperText(kind.text), upperText(file_pth)});

    QStringView raw;
    while (file_num.next(raw)) {
        const QStringView line = trimmedView(raw);
        if (startsWithUpper(line, u"BEGIN ")) {
            if (depth + 1 < kMaxDepth)
                colect_ctl(file_num, file_nam, file_pth, key, part_nam + u'/' + name, line, depth + 1);
        } else if (startsWithUpper(line, u"CAPTION ")) {
            QStringView quoted;
            if (quotedCaption(line, quoted)) {
                caption = trimText(quoted);
                m_model.tree.setText(key, name + u'[' + caption + u']');
                grid.setCell(r, kColCaption, upperText(caption));
            }
        } else if (startsWithUpper(line, u"INDEX ")) {
            const auto n = leadingInt16(afterFirstEq(line));
            if (!n)
                continue; // a value beyond the 16-bit range cannot be an index
            const QString d = twoDigits(*n);
            const QString newKey = key + u'/' + d;
            m_model.tree.rekey(key, newKey);
            key = newKey;
            name = name + u'(' + d + u')';
            m_model.tree.setText(key, name + u'[' + caption + u']');
            grid.setCell(r, kColName, upperText(name));
        } else if (equalsUpper(line, u"END")) {
            return;
        }
    }
}

} // namespace kivra::engine
