#pragma once

#include <QString>

namespace kivra::engine {

/// The code page a project is most likely written in (platform::guessCodePage), from the bytes
/// of its project file and of every source file it names, whatever their kind. *how says which
/// way the guess went. 932 when the project file cannot be read.
int guessProjectCodePage(const QString& vbpPath, QString* how = nullptr);

} // namespace kivra::engine
