#pragma once

#include <QIcon>

#include <vector>

namespace kivra::widgets {

/// The 20 pictures of the control tree, "i1" to "i20": project root, code module, form,
/// unknown control, one per control kind, then class module and form-like item (user
/// control, property page, user document, designer).
std::vector<QIcon> treeIcons();

/// The program's own icon.
QIcon programIcon();

} // namespace kivra::widgets
