#pragma once

#include <QIcon>

#include <vector>

namespace kivra::widgets {

/// The 18 pictures of the control tree, "i1" to "i18": project root, code module, form,
/// unknown control, then one per control kind.
std::vector<QIcon> treeIcons();

/// The program's own icon.
QIcon programIcon();

} // namespace kivra::widgets
