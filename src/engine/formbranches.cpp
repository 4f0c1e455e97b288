/*
 * Reads a form's controls into a tree of its own only when its node is first grown, then grafts
 * that branch under the node, warning when the graft fails.
 */
#include "formbranches.h"

#include "platform/uitext.h"

#include "formreader.h"
#include "projectmodel.h"

#include "platform/codepage.h"
#include "platform/paths.h"

#include <QtGlobal>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivra::engine {

bool graftFormBranch(platform::KeyedTree& tree, int node, platform::KeyedTree&& branch)
{
    if (tree.graft(node, std::move(branch)))
        return true;
    qWarning("%s",
             qUtf8Printable(Ui::tr("警告: %1 のコントロールをツリーに加えられませんでした").arg(tree.node(node).key)));
    return false;
}

void FormBranches::grow(int node, platform::KeyedTree& tree)
{
    const auto found = m_waiting.find(node);
    if (found == m_waiting.end())
        return;
    // The form is taken out of the waiting map before reading, so growing the node again does
    // nothing.
    const Form form = std::move(found->second);
    m_waiting.erase(found);
    const QString text = platform::CodePage::decodeFile(form.bytes.constData(), form.bytes.size());
    QString dir, file;
    platform::splitDirFile(form.key, dir, file);
    // Read as at the load: into a tree of the form's own, then hung on its node.
    ProjectModel part;
    // Node room is guessed at one per 256 characters, capped at 65536: a 51,200-character form
    // reserves 200.
    part.tree.reserve(int(std::min<qsizetype>(text.size() / 256, 1 << 16)));
    part.tree.addTopLevel(form.key, form.base + u"[]"_s, form.image);
    FormReader(part, false).readForm(text, form.key, form.base, file, dir);
    graftFormBranch(tree, node, std::move(part.tree));
}

} // namespace kivra::engine
