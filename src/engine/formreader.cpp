#include "formreader.h"

#include "platform/textrules.h"
#include "platform/uitext.h"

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
    {{u"COMMAND", u"CMD"}, {QT_TRANSLATE_NOOP("Kivra", "ｺﾏﾝﾄﾞﾎﾞﾀﾝ"), 5}},
    {{u"DB"}, {QT_TRANSLATE_NOOP("Kivra", "DBｺﾝﾄﾛｰﾙ"), 6}},
    {{u"TIMER"}, {QT_TRANSLATE_NOOP("Kivra", "ﾀｲﾏｰ"), 7}},
    {{u"FRAM"}, {QT_TRANSLATE_NOOP("Kivra", "ﾌﾚｰﾑ"), 8}},
    {{u"TEXT", u"DATE", u"TIME", u"NUMBER"}, {QT_TRANSLATE_NOOP("Kivra", "ﾃｷｽﾄ(入力)"), 9}},
    {{u"LISTBOX"}, {QT_TRANSLATE_NOOP("Kivra", "ﾘｽﾄﾎﾞｯｸｽ"), 10}},
    {{u"OPT"}, {QT_TRANSLATE_NOOP("Kivra", "ｵﾌﾟｼｮﾝ"), 11}},
    {{u"CHECK", u"CHK"}, {QT_TRANSLATE_NOOP("Kivra", "ﾁｪｯｸﾎﾞｯｸｽ"), 12}},
    {{u"COMBO"}, {QT_TRANSLATE_NOOP("Kivra", "ｺﾝﾎﾞﾎﾞｯｸｽ"), 13}},
    {{u"LABEL", u"CAPTON"}, {QT_TRANSLATE_NOOP("Kivra", "ﾗﾍﾞﾙ"), 14}},
    {{u"COMMONDIALOG"}, {QT_TRANSLATE_NOOP("Kivra", "ｺﾓﾝﾀﾞｲｱﾛｸﾞ"), 15}},
    {{u"GRID", u"アプリ", u"SPREAD"}, {QT_TRANSLATE_NOOP("Kivra", "ｸﾞﾘｯﾄﾞ"), 16}},
    {{u"PICTURE"}, {QT_TRANSLATE_NOOP("Kivra", "ﾋﾟｸﾁｬｰ"), 17}},
    {{u"MNU", u"MEN"}, {QT_TRANSLATE_NOOP("Kivra", "ﾒﾆｭｰ"), 18}},
};

const ControlKind kUnknown{QT_TRANSLATE_NOOP("Kivra", "不明"), kImageUnknown};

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
    const qsizetype first = findChar(line, u'"');
    if (first < 0)
        return false;
    const qsizetype second = findChar(line, u'"', first + 1);
    if (second < 0)
        return false;
    caption = line.sliced(first + 1, second - first - 1);
    return true;
}

void FormReader::startForm(const QString& formKey, const QString& file_nam, const QString& file_pth,
                           const QString& part_nam)
{
    if (formKey != m_formKey || m_fileUpper.isNull()) {
        m_formKey = formKey;
        m_fileUpper = upperText(file_nam);
        m_pathUpper = upperText(file_pth);
        m_topPartUpper = upperText(part_nam);
    }
    m_formNode = m_model.tree.find(formKey);
    m_open.clear();
}

void FormReader::readForm(QStringView text, const QString& formKey, const QString& base, const QString& file_nam,
                          const QString& file_pth)
{
    m_base = base;
    startForm(formKey, file_nam, file_pth, u'/' + file_nam);
    scanForm(text, *this);
}

void FormReader::colect_ctl(LineCursor& file_num, const QString& file_nam, const QString& file_pth,
                            const QString& part_key, const QString& part_nam, QStringView first_ln)
{
    startForm(part_key, file_nam, file_pth, part_nam);
    scanControlBlock(file_num, first_ln, *this);
}

void FormReader::formCaption(QStringView caption)
{
    m_model.tree.setText(m_formKey, m_base + u'[' + caption.toString() + u']');
}

void FormReader::beginControl(const ControlKind& kind, QStringView nameView)
{
    const bool top = m_open.empty();
    const QString& parentKey = top ? m_formKey : m_open.back().key;
    const int parent = top ? m_formNode : m_open.back().node;
    // The upper-cased texts are the grid's alone.
    QString partUpper;
    if (m_gridRows)
        partUpper = top ? m_topPartUpper : m_open.back().partUpper + u'/' + m_open.back().nameUpper;
    QString name = nameView.toString();
    QString key = parentKey + u'/' + name;
    // The node that holds key: this control's, or an earlier one's of the same key (a control
    // named twice), whose text this block's lines then set. A new node gets its text at the end
    // of its block (setTextDue), once.
    int node = m_model.tree.addChildOf(parent, key, QString(), kind.image);
    const bool created = node != KeyedTree::kNone;
    if (!created)
        node = m_model.tree.find(key);
    QString nameUpper = m_gridRows ? upperText(name) : QString();
    const int row =
        m_gridRows
            ? m_model.grid.appendRow({m_fileUpper, partUpper, nameUpper, QString(), kind.text.text(), m_pathUpper})
            : -1;
    m_open.push_back(
        {std::move(key), node, std::move(name), std::move(nameUpper), QString(), row, std::move(partUpper), created});
}

void FormReader::caption(QStringView text)
{
    Open& o = m_open.back();
    o.caption = text.toString();
    o.textDue = true;
    if (o.row >= 0)
        m_model.grid.setCell(o.row, kColCaption, upperText(o.caption));
}

void FormReader::index(std::int16_t n)
{
    Open& o = m_open.back();
    const QString d = twoDigits(n);
    QString newKey = o.key + u'/' + d;
    if (!m_model.tree.rekey(o.key, newKey)) {
        // newKey was taken already (or there is no node): its earlier holder is the node of the
        // key now, and the text due goes to the node it was meant for first.
        setTextDue(o);
        o.node = m_model.tree.find(newKey);
    }
    o.key = std::move(newKey);
    o.name = o.name + u'(' + d + u')';
    o.textDue = true;
    if (o.row >= 0) {
        o.nameUpper = upperText(o.name);
        m_model.grid.setCell(o.row, kColName, o.nameUpper);
    }
}

void FormReader::setTextDue(Open& o)
{
    // The node's text is set once from the name and caption it ends with, not at each line that
    // changes them: nothing reads it in between. A node of this block's own without a caption
    // or index line is "name[]".
    if (o.node != KeyedTree::kNone && (o.textDue || o.created)) {
        QString text; // one allocation for each of the thousands of controls of a big project
        text.reserve(o.name.size() + o.caption.size() + 2);
        text.append(o.name).append(u'[');
        if (o.textDue)
            text.append(o.caption);
        m_model.tree.setTextOf(o.node, std::move(text.append(u']')));
    }
    o.textDue = false;
    o.created = false;
}

} // namespace kivra::engine
