#pragma once

namespace kivra::widgets {

/// Qt's own words (file dialogs, the overwrite question, standard buttons) in Japanese, whatever
/// the system's language: the rest of the interface is Japanese too. False when the translation
/// is not installed; Qt's English words stay then.
bool installJapaneseQtTranslation();

} // namespace kivra::widgets
