#pragma once

#include <QStringList>
#include <QStringView>

namespace kivra::engine {

/// The lines at the start of a form file that describe the form rather than hold code: through
/// the line that closes the form's own Begin block (nested blocks counted). None when there is no
/// such block or it is never closed: then every line is code, as in a module.
struct DesignPart
{
    long long lines = 0;
    qsizetype end = 0;    // where the code starts
    bool mdiForm = false; // the block is "Begin VB.MDIForm"
};
DesignPart formDesignPart(QStringView text);

/// The event names accepted in "object_Event", in the order the help file lists them: the file's
/// own events and those of the controls. An event of a control outside the list is still bound to
/// the control, as not known.
const QStringList& acceptedEventNames();
/// Whether name is one of acceptedEventNames(), in any letter case.
bool isAcceptedEventName(QStringView name);
/// Whether object names a file itself in its event procedures: "Form" ("MDIForm" in an MDI
/// form), "UserControl", "PropertyPage", ... in a form-like file, "Class" in a class.
bool isOwnEventObject(QStringView object, bool formLike, bool isClass, bool mdiForm);

} // namespace kivra::engine
