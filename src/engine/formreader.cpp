#include "formreader.h"

#include "platform/textrules.h"

#include <QVarLengthArray>

#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;

namespace kivra::engine {

namespace {

struct KindRow
{
    std::initializer_list<const char16_t*> needles;
    ControlKind kind;
};

// The first row with a match decides, so the order matters: a timer also contains "TIME".
const KindRow kKindTable[] = {
    {{u"COMMAND", u"CMD"}, {u"ｺﾏﾝﾄﾞﾎﾞﾀﾝ"_s, 5}},
    {{u"DB"}, {u"DBｺﾝﾄﾛｰﾙ"_s, 6}},
    {{u"TIMER"}, {u"ﾀｲﾏｰ"_s, 7}},
    {{u"FRAM"}, {u"ﾌﾚｰﾑ"_s, 8}},
    {{u"TEXT", u"DATE", u"TIME", u"NUMBER"}, {u"ﾃｷｽﾄ(入力)"_s, 9}},
    {{u"LISTBOX"}, {u"ﾘｽﾄﾎﾞｯｸｽ"_s, 10}},
    {{u"OPT"}, {u"ｵﾌﾟｼｮﾝ"_s, 11}},
    {{u"CHECK", u"CHK"}, {u"ﾁｪｯｸﾎﾞｯｸｽ"_s, 12}},
    {{u"COMBO"}, {u"ｺﾝﾎﾞﾎﾞｯｸｽ"_s, 13}},
    {{u"LABEL", u"CAPTON"}, {u"ﾗﾍﾞﾙ"_s, 14}},
    {{u"COMMONDIALOG"}, {u"ｺﾓﾝﾀﾞｲｱﾛｸﾞ"_s, 15}},
    {{u"GRID", u"アプリ", u"SPREAD"}, {u"ｸﾞﾘｯﾄﾞ"_s, 16}},
    {{u"PICTURE"}, {u"ﾋﾟｸﾁｬｰ"_s, 17}},
    {{u"MNU", u"MEN"}, {u"ﾒﾆｭｰ"_s, 18}},
};

const ControlKind kUnknown{u"不明"_s, kImageUnknown};

} // namespace

const QString& controlKindText(int image)
{
    for (const KindRow& row : kKindTable)
        if (row.kind.image == image)
            return row.kind.text;
    return kUnknown.text;
}

const ControlKind& classifyControl(QStringView t)
{
    // A project uses few type names: remember the kind of the last ones met.
    thread_local std::vector<std::pair<std::u16string, const ControlKind*>> seen;
    for (const auto& [type, kind] : seen)
        if (QStringView(type) == t)
            return *kind;
    const ControlKind* found = &kUnknown;
    for (const KindRow& row : kKindTable) {
        for (const char16_t* needle : row.needles)
            if (t.contains(QStringView(needle))) {
                found = &row.kind;
                break;
            }
        if (found != &kUnknown)
            break;
    }
    if (seen.size() < 64)
        seen.emplace_back(std::u16string(t.utf16(), size_t(t.size())), found);
    return *found;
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

const FormReader::RowTexts& FormReader::rowTexts(const QString& file_nam, const QString& file_pth)
{
    if (m_rowTexts.file.isNull() || file_nam != m_cachedFile || file_pth != m_cachedPath) {
        m_cachedFile = file_nam;
        m_cachedPath = file_pth;
        m_rowTexts = {upperText(file_nam), upperText(file_pth)};
    }
    return m_rowTexts;
}

void FormReader::colect_ctl(LineCursor& file_num, const QString& file_nam, const QString& file_pth,
                            const QString& part_key, const QString& part_nam, QStringView first_ln, int depth)
{
    readBlock(file_num, file_nam, file_pth, part_key, m_model.tree.find(part_key), upperText(part_nam), first_ln,
              depth);
}

void FormReader::readBlock(LineCursor& file_num, const QString& file_nam, const QString& file_pth,
                           const QString& part_key, int parent, const QString& partUpper, QStringView first_ln,
                           int depth)
{
    // "BEGIN " is six characters; the type name runs up to the first blank after it.
    const QStringView rest = first_ln.size() > 6 ? first_ln.sliced(6) : QStringView();
    const qsizetype s = rest.indexOf(u' ');
    QString name;
    QVarLengthArray<char16_t, 64> typeName;
    if (s >= 0) {
        const QStringView t = trimmedView(rest.first(s + 1));
        for (QChar c : t)
            typeName.append(upperChar(c.unicode()));
        name = trimText(rest.sliced(s));
    }
    QStringView type(typeName.data(), typeName.size());
    if (const qsizetype dot = type.indexOf(u'.'); dot >= 0)
        type = type.sliced(dot + 1);
    const ControlKind& kind = classifyControl(type);

    QString key = part_key + u'/' + name;
    QString caption;
    // The node that holds key: this control's, or an earlier one's of the same key (a control
    // named twice), whose text the lines below then set as the text of the key.
    int node = m_model.tree.addChildOf(parent, key, name + u"[]"_s, kind.image);
    if (node == KeyedTree::kNone)
        node = m_model.tree.find(key);
    platform::Sheet& grid = m_model.grid;
    const RowTexts& texts = rowTexts(file_nam, file_pth);
    QString nameUpper = upperText(name);
    const int r = grid.appendRow({texts.file, partUpper, nameUpper, QString(), kind.text, texts.path});

    // Blocks nested past the depth limit are lines of this block: their Begin and End lines are
    // counted so that their End lines do not end this one, and their properties are not ours.
    int skipped = 0;
    QStringView raw;
    while (file_num.next(raw)) {
        const QStringView line = trimmedView(raw);
        if (line.isEmpty())
            continue;
        if (skipped > 0) {
            if (startsWithUpper(line, u"BEGIN "))
                ++skipped;
            else if (equalsUpper(line, u"END"))
                --skipped;
            continue;
        }
        // One look at the first letter sends most property lines away at once.
        switch (upperChar(line[0].unicode())) {
        case u'B':
            if (startsWithUpper(line, u"BEGIN ")) {
                if (depth + 1 < kMaxDepth)
                    readBlock(file_num, file_nam, file_pth, key, node, partUpper + u'/' + nameUpper, line, depth + 1);
                else
                    skipped = 1;
            }
            break;
        case u'C':
            if (startsWithUpper(line, u"CAPTION ")) {
                QStringView quoted;
                if (quotedCaption(line, quoted)) {
                    caption = trimText(quoted);
                    if (node != KeyedTree::kNone)
                        m_model.tree.setTextOf(node, name + u'[' + caption + u']');
                    grid.setCell(r, kColCaption, upperText(caption));
                }
            }
            break;
        case u'I':
            if (startsWithUpper(line, u"INDEX ")) {
                const auto n = leadingInt16(afterFirstEq(line));
                if (!n)
                    break; // a value beyond the 16-bit range cannot be an index
                const QString d = twoDigits(*n);
                const QString newKey = key + u'/' + d;
                m_model.tree.rekey(key, newKey);
                key = newKey;
                // When newKey was taken already, its earlier holder is the node of the key now.
                node = m_model.tree.find(key);
                name = name + u'(' + d + u')';
                nameUpper = upperText(name);
                if (node != KeyedTree::kNone)
                    m_model.tree.setTextOf(node, name + u'[' + caption + u']');
                grid.setCell(r, kColName, nameUpper);
            }
            break;
        case u'E':
            if (equalsUpper(line, u"END"))
                return;
            break;
        default:
            break;
        }
    }
}

} // namespace kivra::engine
