#include "projectreader.h"

#include "controlrows.h"
#include "formbranches.h"
#include "formreader.h"
#include "progresssink.h"

#include "platform/codepage.h"
#include "platform/fileerror.h"
#include "platform/parallel.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/textrules.h"
#include "platform/uitext.h"

#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;

namespace kivra::engine {

namespace {
// The order of the control grid's rows.
const std::vector<int> kGridOrder{kColFile, kColParent, kColName};
} // namespace

const QString ProjectModel::kRootKey = u"root"_s;
const platform::UiText ProjectModel::kKindForm{QT_TRANSLATE_NOOP("Kivra", "ﾌｫｰﾑﾓｼﾞｭｰﾙ")};
const platform::UiText ProjectModel::kKindModule{QT_TRANSLATE_NOOP("Kivra", "ｺｰﾄﾞﾓｼﾞｭｰﾙ")};
const platform::UiText ProjectModel::kKindClass{QT_TRANSLATE_NOOP("Kivra", "ｸﾗｽﾓｼﾞｭｰﾙ")};
const platform::UiText ProjectModel::kKindUserControl{QT_TRANSLATE_NOOP("Kivra", "ﾕｰｻﾞｰｺﾝﾄﾛｰﾙ")};
const platform::UiText ProjectModel::kKindPropertyPage{QT_TRANSLATE_NOOP("Kivra", "ﾌﾟﾛﾊﾟﾃｨﾍﾟｰｼﾞ")};
const platform::UiText ProjectModel::kKindUserDocument{QT_TRANSLATE_NOOP("Kivra", "ﾕｰｻﾞｰﾄﾞｷｭﾒﾝﾄ")};
const platform::UiText ProjectModel::kKindDesigner{QT_TRANSLATE_NOOP("Kivra", "ﾃﾞｻﾞｲﾅ")};

namespace {

// Title= and Name=: the text after the first double quote without its last character, when
// that leaves something.
bool quotedValue(QStringView line, QString& out)
{
    const qsizetype q = line.indexOf(u'"');
    const QStringView v = trimmedView(q < 0 ? line : line.sliced(q + 1));
    if (v.size() <= 1)
        return false;
    out = upperText(v.first(v.size() - 1));
    return true;
}

// A value without the double quotes around it: Startup="Sub Main".
QString withoutQuotes(QStringView value)
{
    QStringView v = trimmedView(value);
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.sliced(1, v.size() - 2);
    return v.toString();
}

} // namespace

void ProjectReader::sortByBaseName(std::vector<FileEntry>& entries)
{
    // By UTF-16 code units, as a binary string comparison orders them; equal names keep the
    // project file's order.
    std::stable_sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) {
        return QStringView(a.base).compare(QStringView(b.base)) < 0;
    });
}

QString ProjectReader::Hidden::what() const
{
    QStringList parts;
    if (files > 0)
        parts.append(Ui::tr("ファイル %n 個", nullptr, files));
    if (customControls > 0)
        parts.append(Ui::tr("カスタムコントロール %n 個", nullptr, customControls));
    return parts.join(Ui::tr("、"));
}

ProjectReader::FileEntry ProjectReader::formEntry(QStringView value, const QString& kind)
{
    return {trimText(value), projectBaseName(value), QString(), &kind};
}

ProjectReader::FileEntry ProjectReader::moduleEntry(QStringView value, const QString& kind)
{
    const qsizetype semi = value.indexOf(u';');
    // Without ";" the whole value is the path and the name is its base name.
    const QString path = trimText(semi < 0 ? value : value.sliced(std::min(semi + 2, value.size())));
    const QString base = projectBaseName(path);
    const QString name = semi < 0 ? base : upperText(trimmedView(value.first(semi)));
    return {path, base, name, &kind};
}

void ProjectReader::readProjectFile(const QString& text, QString& titleText, QString& nameText)
{
    // The lines of VB5/6 items: read by the reading of all items, counted as hidden otherwise.
    struct Item
    {
        QStringView key;
        const QString& kind;
        bool formLike;
    };
    const Item items[] = {
        {u"CLASS=", ProjectModel::kKindClass, false},
        {u"USERCONTROL=", ProjectModel::kKindUserControl, true},
        {u"PROPERTYPAGE=", ProjectModel::kKindPropertyPage, true},
        {u"USERDOCUMENT=", ProjectModel::kKindUserDocument, true},
        {u"DESIGNER=", ProjectModel::kKindDesigner, true},
    };
    ProjectValues& p = m_state.project;
    LineCursor lines(text);
    QStringView raw;
    while (lines.next(raw)) {
        const QStringView line = trimmedView(raw);
        if (startsWithUpper(line, u"FORM=")) {
            m_forms.push_back(formEntry(line.sliced(5), ProjectModel::kKindForm));
        } else if (startsWithUpper(line, u"OBJECT=")) {
            m_recognisedAny = true;
            if (!m_allItems && p.cstm_last + 1 >= ProjectValues::kMaxCustomControls) {
                ++m_hidden.customControls; // the table holds 101 entries; later lines are not kept
                continue;
            }
            ++p.cstm_last;
            const QStringView v = line.size() > 8 ? line.sliced(8) : QStringView();
            const qsizetype semi = v.indexOf(u';');
            p.cstm_ctl[0].append(trimText(semi < 0 ? v : v.first(semi)));
            p.cstm_ctl[1].append(semi < 0 ? QString() : trimText(v.sliced(semi + 1)));
        } else if (startsWithUpper(line, u"MODULE=")) {
            m_modules.push_back(moduleEntry(line.sliced(7), ProjectModel::kKindModule));
        } else if (const auto item = std::find_if(std::begin(items), std::end(items),
                                                  [&](const Item& i) { return startsWithUpper(line, i.key); });
                   item != std::end(items)) {
            if (!m_allItems) {
                ++m_hidden.files;
                continue;
            }
            const QStringView value = line.sliced(item->key.size());
            if (item->formLike)
                m_formLikes.push_back(formEntry(value, item->kind));
            else
                m_classes.push_back(moduleEntry(value, item->kind));
        } else if (startsWithUpper(line, u"REFERENCE=")) {
            // Kept for the report; a line the lists never showed, so it does not make the file
            // one that was recognised.
            p.references.append(line.sliced(10).toString());
            continue;
        } else if (startsWithUpper(line, u"TYPE=")) {
            // Read for the code analysis only (what a project exposes, where it starts), like
            // the references.
            p.proj_type = trimText(line.sliced(5));
            continue;
        } else if (startsWithUpper(line, u"STARTUP=")) {
            p.proj_startup = withoutQuotes(line.sliced(8));
            continue;
        } else if (startsWithUpper(line, u"TITLE=")) {
            if (quotedValue(line, titleText))
                p.proj_title = titleText;
        } else if (startsWithUpper(line, u"NAME=")) {
            if (quotedValue(line, nameText))
                p.proj_name = nameText;
        } else if (startsWithUpper(line, u"EXENAME")) {
            p.proj_exename = afterFirstEq(line).toString();
        } else if (startsWithUpper(line, u"VERSIONCOMMENTS")) {
            p.ver_comments = afterFirstEq(line).toString();
        } else if (startsWithUpper(line, u"VERSIONCOMPANYNAME")) {
            p.ver_company = afterFirstEq(line).toString();
        } else if (startsWithUpper(line, u"VERSIONFILEDESCRIPTION")) {
            p.ver_filedesc = afterFirstEq(line).toString();
        } else if (startsWithUpper(line, u"VERSIONLEGALCOPYRIGHT")) {
            p.ver_copyright = afterFirstEq(line).toString();
        } else if (startsWithUpper(line, u"VERSIONLEGALTRADEMARKS")) {
            p.ver_trademarks = afterFirstEq(line).toString();
        } else if (startsWithUpper(line, u"VERSIONPRODUCTNAME")) {
            p.ver_product = afterFirstEq(line).toString();
        } else if (startsWithUpper(line, u"MAJORVER")) {
            p.ver_major = leadingInt16(afterFirstEq(line)).value_or(p.ver_major);
        } else if (startsWithUpper(line, u"MINORVER")) {
            p.ver_minor = leadingInt16(afterFirstEq(line)).value_or(p.ver_minor);
        } else if (startsWithUpper(line, u"REVISIONVER")) {
            p.ver_revision = leadingInt16(afterFirstEq(line)).value_or(p.ver_revision);
        } else {
            continue;
        }
        m_recognisedAny = true;
    }
}

void ProjectReader::resetForLoad(ProjectModel& model)
{
    m_forms.clear();
    m_formLikes.clear();
    m_modules.clear();
    m_classes.clear();
    m_warnings.clear();
    m_hidden = {};
    m_recognisedAny = false;
    m_fileKinds.clear();
    if (m_later)
        m_later->clear();
    ProjectValues& p = m_state.project;
    p.ver_major = p.ver_minor = p.ver_revision = 0;
    model.clear();
    if (m_progress)
        m_progress->setFile(Ui::tr("プロジェクトファイル"));
    p.cstm_last = -1;
    p.cstm_ctl[0].clear();
    p.cstm_ctl[1].clear();
    p.references.clear();
}

bool ProjectReader::readProjectValues(const QString& vbpPath, QString& titleText, QString& nameText)
{
    QString error;
    const auto project = TextFile::read(vbpPath, &error);
    if (project)
        readProjectFile(project->text(), titleText, nameText);
    else
        m_warnings.append(fileErrorMessage(vbpPath, error));
    return bool(project);
}

void ProjectReader::cutAndSortEntries()
{
    if (!m_allItems) {
        for (std::vector<FileEntry>* entries : {&m_forms, &m_modules}) {
            if (entries->size() > size_t(kMaxFiles)) {
                m_hidden.files += int(entries->size()) - kMaxFiles;
                entries->resize(kMaxFiles);
            }
        }
    }
    sortByBaseName(m_forms);
    sortByBaseName(m_formLikes);
    sortByBaseName(m_modules);
    sortByBaseName(m_classes);
}

ProjectReader::FormFiles ProjectReader::addFileNodes(ProjectModel& model)
{
    // Forms and form-like items are read for their controls, in the order of their nodes.
    FormFiles forms;
    forms.entries.reserve(m_forms.size() + m_formLikes.size());
    for (const std::vector<FileEntry>* entries : {&m_forms, &m_formLikes})
        for (const FileEntry& entry : *entries)
            forms.entries.push_back(&entry);

    const QString& readDir = m_state.read_dir;
    forms.keys.reserve(forms.entries.size());
    forms.nodes.reserve(forms.entries.size());
    for (const FileEntry* form : forms.entries) {
        forms.keys.push_back(resolveProjectPath(readDir, form->written));
        forms.nodes.push_back(
            model.tree.addChild(ProjectModel::kRootKey, forms.keys.back(), form->base + u"[]"_s, formImage(*form)));
    }
    for (const std::vector<FileEntry>* entries : {&m_modules, &m_classes}) {
        for (const FileEntry& module : *entries) {
            const QString key = resolveProjectPath(readDir, module.written);
            model.tree.addChild(ProjectModel::kRootKey, key, module.base + u'[' + module.extra + u']',
                                module.kind == &ProjectModel::kKindModule.text() ? kImageModule : kImageClass);
            addFileRow(model, key, module.base, module.extra, *module.kind);
            m_fileKinds.emplace_back(key, module.kind);
        }
    }
    for (size_t i = 0; i < forms.entries.size(); ++i)
        m_fileKinds.emplace_back(forms.keys[i], forms.entries[i]->kind);
    return forms;
}

bool ProjectReader::load(const QString& vbpPath, ProjectModel& model)
{
    resetForLoad(model);
    QString titleText = u"Unknown"_s;
    QString nameText;
    const bool readable = readProjectValues(vbpPath, titleText, nameText);
    model.caption = u"Orbane ["_s + nameText + u"  Ver"_s + m_state.project.versionText() + u']';
    model.tree.addTopLevel(ProjectModel::kRootKey, titleText, kImageRoot);
    cutAndSortEntries();
    const FormFiles forms = addFileNodes(model);
    model.tree.setText(ProjectModel::kRootKey, nameText + u'[' + titleText + u']');

    m_state.cancel_flg = false;
    const bool readApart = m_readForms && formsReadApart(model.tree, forms.nodes);
    // Where the rows of each form read apart start in the grid, with their order found apart.
    std::vector<Sheet::SortedRun> sortedRuns;
    if (m_readForms && !readForms(forms, readApart, model, sortedRuns)) {
        model.tree.clear();
        if (m_later)
            m_later->clear();
        // The rows gathered so far, as they were read.
        if (m_rows && !readApart)
            m_rows->appendSheet(model.grid);
        return readable;
    }

    model.tree.setText(ProjectModel::kRootKey, nameText + u'[' + titleText + u']');
    if (m_rows) {
        if (!readApart)
            m_rows->appendSheet(model.grid);
        m_rows->sort();
    } else {
        model.grid.sortRows(kGridOrder, sortedRuns);
    }
    return readable;
}

void ProjectReader::tellProgress(const FormFiles& forms, size_t i, bool inPassing) const
{
    // Forms read apart are taken many a second: the progress window may show a name with the
    // next ones, but shows the last one whenever the load waits for a form.
    if (!m_progress)
        return;
    const FileEntry& form = *forms.entries[i];
    m_progress->setCount(int(i) + 1, int(forms.entries.size()));
    const QString name = form.kind == &ProjectModel::kKindForm.text()
                             ? form.base + u".frm"_s
                             : forms.keys[i].sliced(fileNameStart(forms.keys[i]));
    if (inPassing)
        m_progress->passFile(name);
    else
        m_progress->setFile(name);
}

namespace {

// A form that keeps the load waiting longer than a frame of the screen has its name shown.
constexpr std::chrono::milliseconds kPatience{16};

} // namespace

bool ProjectReader::readForms(const FormFiles& forms, bool readApart, ProjectModel& model,
                              std::vector<Sheet::SortedRun>& sortedRuns)
{
    if (readApart && m_rows)
        return readFormRowsApart(forms, model);
    if (readApart)
        return readFormModelsApart(forms, model, sortedRuns);
    return readFormsInTurn(forms, model);
}

bool ProjectReader::readFormRowsApart(const FormFiles& forms, ProjectModel& model)
{
    // The control grid's rows as bytes: each form's rows are made on any thread and added after
    // the modules' rows in the project's order.
    struct RowsRead
    {
        ControlRows rows;
        QString formText;
        QByteArray bytes; // kept for a branch read later
        QStringList warnings;
    };
    m_rows->appendSheet(model.grid);
    const auto read = [&](size_t i, RowsRead& r) {
        const FileEntry& form = *forms.entries[i];
        QString dir, file;
        splitDirFile(forms.keys[i], dir, file);
        r.rows.setKeepsTexts(m_rows->keepsTexts());
        ControlRowBuilder builder(r.rows, form.base, file, dir);
        QString error;
        if (auto bytes = readFileBytes(forms.keys[i], &error)) {
            scanForm(CodePage::decodeFile(bytes->constData(), bytes->size()), builder);
            if (m_later && r.rows.rowCount() > 0)
                r.bytes = std::move(*bytes);
        } else {
            r.warnings.append(fileErrorMessage(forms.keys[i], error));
        }
        r.formText = builder.formText();
        const auto [name, caption] = nameAndCaption(r.formText);
        ControlRows::Row row;
        const auto cells = fileRowCells(dir, file, name, caption, *form.kind);
        for (size_t c = 0; c < cells.size(); ++c)
            row[c] = r.rows.addText(cells[c]);
        r.rows.appendRow(row);
        // Put in order with the others' once all are read; a load stopped early keeps the rows as
        // they were read.
        r.rows.findOrder();
    };
    return forEachInOrder<RowsRead>(
        forms.entries.size(), workerThreads(), read,
        [&](size_t i, RowsRead& r) {
            if (m_state.cancel_flg)
                return false;
            tellProgress(forms, i, true);
            m_rows->append(r.rows);
            m_warnings.append(r.warnings);
            // The form's node and file box entry, as a reading into the model gives them.
            model.tree.setTextOf(forms.nodes[i], r.formText);
            QString dir, file;
            splitDirFile(forms.keys[i], dir, file);
            model.fileBox.append(upperText(trimmedView(file)));
            if (!r.bytes.isEmpty())
                m_later->add(forms.nodes[i],
                             {forms.keys[i], forms.entries[i]->base, formImage(*forms.entries[i]), std::move(r.bytes)});
            return true;
        },
        kPatience,
        [&] {
            if (m_progress)
                m_progress->catchUp();
        });
}

bool ProjectReader::readFormModelsApart(const FormFiles& forms, ProjectModel& model,
                                        std::vector<Sheet::SortedRun>& sortedRuns)
{
    // Each form is read into a model of its own on any thread, and its nodes, rows and messages
    // are added to the project's in the project's order.
    struct FormRead
    {
        ProjectModel part;
        std::vector<int> order;
        QStringList warnings;
    };
    const auto read = [&](size_t i, FormRead& r) {
        QString error;
        auto source = TextFile::read(forms.keys[i], &error);
        // A form holds a control for every few hundred characters: room made once for about that
        // many, rather than grown step by step.
        if (source)
            r.part.tree.reserve(int(std::min<qsizetype>(source->text().size() / 256, 1 << 16)));
        r.part.tree.addTopLevel(forms.keys[i], forms.entries[i]->base + u"[]"_s, formImage(*forms.entries[i]));
        readForm(forms.keys[i], *forms.entries[i], std::move(source), error, r.part, r.warnings);
        // The order of its rows found here, side by side; the project's rows are put in order run
        // by run once all are read (a cancelled load keeps them as read).
        r.order = r.part.grid.sortedOrder(kGridOrder);
    };
    return forEachInOrder<FormRead>(
        forms.entries.size(), workerThreads(), read,
        [&](size_t i, FormRead& r) {
            if (m_state.cancel_flg)
                return false;
            tellProgress(forms, i, true);
            graftFormBranch(model.tree, forms.nodes[i], std::move(r.part.tree));
            sortedRuns.push_back({model.grid.rowCount(), std::move(r.order)});
            model.grid.appendRows(std::move(r.part.grid));
            model.fileBox.append(r.part.fileBox);
            m_warnings.append(r.warnings);
            return true;
        },
        kPatience,
        [&] {
            if (m_progress)
                m_progress->catchUp();
        });
}

bool ProjectReader::readFormsInTurn(const FormFiles& forms, ProjectModel& model)
{
    // Forms whose keys meet (a form named twice, a path below another file's) are read into the
    // one model in turn, the next ones read and decoded meanwhile.
    TextFileReadAhead files(forms.keys);
    for (size_t i = 0; i < forms.entries.size(); ++i) {
        if (m_state.cancel_flg)
            return false;
        tellProgress(forms, i, false);
        QString error;
        auto source = files.take(i, &error);
        readForm(forms.keys[i], *forms.entries[i], std::move(source), error, model, m_warnings);
    }
    return true;
}

int ProjectReader::formImage(const FileEntry& form)
{
    return form.kind == &ProjectModel::kKindForm.text() ? kImageForm : kImageFormLike;
}

bool ProjectReader::formsReadApart(const KeyedTree& tree, const std::vector<int>& formNodes)
{
    // Every key a form's reading makes begins with the form's key and "/". No other form may
    // have that key, and no key of the tree may begin with another key and "/", for then the
    // forms cannot meet.
    if (std::find(formNodes.begin(), formNodes.end(), KeyedTree::kNone) != formNodes.end())
        return false;
    QSet<QString> keys;
    for (int i = 0; i < tree.size(); ++i)
        keys.insert(tree.node(i).key);
    for (const QString& key : keys)
        for (qsizetype slash = key.indexOf(u'/'); slash >= 0; slash = key.indexOf(u'/', slash + 1))
            if (keys.contains(key.first(slash)))
                return false;
    return true;
}

void ProjectReader::readForm(const QString& formKey, const FileEntry& form, std::optional<TextFile> source,
                             const QString& error, ProjectModel& model, QStringList& warnings) const
{
    QString dir, file;
    splitDirFile(formKey, dir, file);

    if (source)
        FormReader(model, m_controlsInGrid).readForm(source->text(), formKey, form.base, file, dir);
    else
        warnings.append(fileErrorMessage(formKey, error));

    // The form's own row, after its controls, from the node text "NAME[caption]".
    const int node = model.tree.find(formKey);
    const auto [name, caption] = nameAndCaption(node == KeyedTree::kNone ? QString() : model.tree.node(node).text);
    addFileRow(model, formKey, name, caption, *form.kind);
}

std::pair<QString, QString> ProjectReader::nameAndCaption(const QString& nodeText)
{
    const qsizetype bracket = nodeText.indexOf(u'[');
    if (bracket <= 0)
        return {nodeText, QString()};
    return {nodeText.left(bracket), ProjectModel::captionOf(nodeText)};
}

std::array<QString, kControlColumns> ProjectReader::fileRowCells(const QString& dir, const QString& file,
                                                                 const QString& name, const QString& caption,
                                                                 const QString& kind)
{
    return {upperText(file), u"/"_s, upperText(name), upperText(caption), kind, upperText(dir)};
}

void ProjectReader::addFileRow(ProjectModel& model, const QString& key, const QString& name, const QString& caption,
                               const QString& kind)
{
    QString dir, file;
    splitDirFile(key, dir, file);
    const auto cells = fileRowCells(dir, file, name, caption, kind);
    model.fileBox.append(upperText(trimmedView(file)));
    model.grid.appendRow({cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]});
}

} // namespace kivra::engine
