#include "projectreader.h"

#include "formreader.h"
#include "progresssink.h"

#include "platform/fileerror.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/textrules.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;

namespace kivra::engine {

const QString ProjectModel::kRootKey = u"root"_s;
const QString ProjectModel::kKindForm = u"ﾌｫｰﾑﾓｼﾞｭｰﾙ"_s;
const QString ProjectModel::kKindModule = u"ｺｰﾄﾞﾓｼﾞｭｰﾙ"_s;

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

} // namespace

void ProjectReader::sortByBaseName(std::vector<FileEntry>& entries)
{
    // By UTF-16 code units, as a binary string comparison orders them; equal names keep the
    // project file's order.
    std::stable_sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) {
        return QStringView(a.base).compare(QStringView(b.base)) < 0;
    });
}

void ProjectReader::readProjectFile(const QString& text, QString& titleText, QString& nameText)
{
    ProjectValues& p = m_state.project;
    LineCursor lines(text);
    QStringView raw;
    while (lines.next(raw)) {
        const QStringView line = trimmedView(raw);
        if (startsWithUpper(line, u"FORM=")) {
            const QStringView v = line.sliced(5);
            m_forms.push_back({trimText(v), projectBaseName(v), QString()});
        } else if (startsWithUpper(line, u"OBJECT=")) {
            m_recognisedAny = true;
            if (p.cstm_last + 1 >= ProjectValues::kMaxCustomControls)
                continue; // the table holds 101 entries; later lines are not kept
            ++p.cstm_last;
            const QStringView v = line.size() > 8 ? line.sliced(8) : QStringView();
            const qsizetype semi = v.indexOf(u';');
            p.cstm_ctl[0][size_t(p.cstm_last)] = trimText(semi < 0 ? v : v.first(semi));
            p.cstm_ctl[1][size_t(p.cstm_last)] = semi < 0 ? QString() : trimText(v.sliced(semi + 1));
        } else if (startsWithUpper(line, u"MODULE=")) {
            const QStringView v = line.sliced(7);
            const qsizetype semi = v.indexOf(u';');
            // Without ";" the whole value is the path and the name is its base name.
            const QString path = trimText(semi < 0 ? v : v.sliced(std::min(semi + 2, v.size())));
            const QString base = projectBaseName(path);
            const QString name = semi < 0 ? base : upperText(trimmedView(v.first(semi)));
            m_modules.push_back({path, base, name});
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

bool ProjectReader::load(const QString& vbpPath, ProjectModel& model)
{
    m_forms.clear();
    m_modules.clear();
    m_warnings.clear();
    m_recognisedAny = false;
    ProjectValues& p = m_state.project;
    QString titleText = u"Unknown"_s;
    QString nameText;
    p.ver_major = p.ver_minor = p.ver_revision = 0;
    model.clear();
    if (m_progress)
        m_progress->setFile(u"プロジェクトファイル"_s);
    p.cstm_last = -1;

    QString error;
    const auto project = TextFile::read(vbpPath, &error);
    if (project)
        readProjectFile(project->text(), titleText, nameText);
    else
        m_warnings.append(fileErrorMessage(vbpPath, error));

    model.caption = u"Orbane ["_s + nameText + u"  Ver"_s + p.versionText() + u']';
    model.tree.addTopLevel(ProjectModel::kRootKey, titleText, kImageRoot);

    if (m_forms.size() > size_t(kMaxFiles))
        m_forms.resize(kMaxFiles);
    if (m_modules.size() > size_t(kMaxFiles))
        m_modules.resize(kMaxFiles);
    sortByBaseName(m_forms);
    sortByBaseName(m_modules);

    const QString& readDir = m_state.read_dir;
    std::vector<QString> formKeys;
    formKeys.reserve(m_forms.size());
    for (const FileEntry& form : m_forms) {
        formKeys.push_back(resolveProjectPath(readDir, form.written));
        model.tree.addChild(ProjectModel::kRootKey, formKeys.back(), form.base + u"[]"_s, kImageForm);
    }
    for (const FileEntry& module : m_modules) {
        const QString key = resolveProjectPath(readDir, module.written);
        model.tree.addChild(ProjectModel::kRootKey, key, module.base + u'[' + module.extra + u']', kImageModule);
        addFileRow(model, key, module.base, module.extra, ProjectModel::kKindModule);
    }
    model.tree.setText(ProjectModel::kRootKey, nameText + u'[' + titleText + u']');

    m_state.cancel_flg = false;
    if (m_readForms) {
        // The next forms are read and decoded while this one is taken apart.
        TextFileReadAhead files(formKeys);
        for (size_t i = 0; i < m_forms.size(); ++i) {
            if (m_state.cancel_flg) {
                model.tree.clear();
                return bool(project);
            }
            if (m_progress) {
                m_progress->setCount(int(i) + 1, int(m_forms.size()));
                m_progress->setFile(m_forms[i].base + u".frm"_s);
            }
            QString error;
            auto source = files.take(i, &error);
            readForm(formKeys[i], m_forms[i], std::move(source), error, model);
        }
    }

    model.tree.setText(ProjectModel::kRootKey, nameText + u'[' + titleText + u']');
    model.grid.sortRows({kColFile, kColParent, kColName});
    return bool(project);
}

void ProjectReader::readForm(const QString& formKey, const FileEntry& form, std::optional<TextFile> source,
                             const QString& error, ProjectModel& model)
{
    QString dir, file;
    splitDirFile(formKey, dir, file);

    if (!source) {
        m_warnings.append(fileErrorMessage(formKey, error));
    } else {
        LineCursor lines(source->text());
        QStringView raw;
        // The form's own Begin line; the version and object lines before it are skipped.
        bool inForm = false;
        while (lines.next(raw)) {
            if (startsWithUpper(trimmedView(raw), u"BEGIN ")) {
                inForm = true;
                break;
            }
        }
        FormReader reader(model);
        const QString parentPath = u'/' + file;
        while (inForm && lines.next(raw)) {
            const QStringView line = trimmedView(raw);
            if (startsWithUpper(line, u"BEGIN ")) {
                reader.colect_ctl(lines, file, dir, formKey, parentPath, line);
            } else if (startsWithUpper(line, u"CAPTION ")) {
                QStringView caption;
                if (quotedCaption(line, caption))
                    model.tree.setText(formKey, form.base + u'[' + caption.toString() + u']');
            } else if (equalsUpper(line, u"END")) {
                break;
            }
        }
    }

    // The form's own row, after its controls, from the node text "NAME[caption]".
    const int node = model.tree.find(formKey);
    const QString t = node == KeyedTree::kNone ? QString() : model.tree.node(node).text;
    const qsizetype bracket = t.indexOf(u'[');
    const QString controlName = bracket > 0 ? t.left(bracket) : t;
    const QString caption = bracket > 0 ? ProjectModel::captionOf(t) : QString();
    addFileRow(model, formKey, controlName, caption, ProjectModel::kKindForm);
}

void ProjectReader::addFileRow(ProjectModel& model, const QString& key, const QString& name, const QString& caption,
                               const QString& kind)
{
    QString dir, file;
    splitDirFile(key, dir, file);
    model.fileBox.append(upperText(trimmedView(file)));
    model.grid.appendRow({upperText(file), u"/"_s, upperText(name), upperText(caption), kind, upperText(dir)});
}

} // namespace kivra::engine
