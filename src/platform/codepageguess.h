#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace kivra::platform {

/// The code page a project's files are most likely written in, from their bytes (UTF-8 files
/// with a byte-order mark count for nothing): 932 when their non-ASCII text is code page 932
/// with Japanese in it, which short Japanese files need (a detector alone may call them Greek
/// or Latin-1); otherwise uchardet's answer as a Windows code page; 932 when nothing decides.
/// *how says which way it went, for the user.
int guessCodePage(const std::vector<QByteArray>& files, QString* how = nullptr);

} // namespace kivra::platform
