#pragma once

#include "platform/uitext.h"

namespace kivra::widgets {

/// Shows the windows in language from now on: Kivra's own words (platform::useLanguage) and
/// Qt's (file dialogs, the overwrite question, standard buttons), which are Japanese with the
/// Japanese interface whatever the system's language, and Qt's English otherwise. False when a
/// translation is not installed; the words it would give stay as they were then.
bool useLanguage(platform::Language language);

} // namespace kivra::widgets
