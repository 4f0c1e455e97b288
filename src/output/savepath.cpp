#include "savepath.h"

#include "platform/interaction.h"
#include "platform/paths.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

QString directoryFromChoice(const QString& fullName)
{
    // The directory ends at the last separator: the file's name may also stand inside a folder
    // name before it ("/xb.txt/b.txt").
    const QString native = QDir::toNativeSeparators(fullName);
    const qsizetype start = platform::fileNameStart(native);
    return start > 0 ? native.left(start) : platform::homeDirectory();
}

void GetSavePath(platform::Interaction& interaction, settings::RunState& state, const QString& defaultName,
                 QString& path, bool& ok, const FileFormat& format)
{
    ok = false;
    platform::FileDialogRequest request;
    request.filter = format.filter;
    request.directory = state.save_dir;
    request.fileName = state.save_dir + defaultName;
    request.defaultSuffix = format.suffix;
    const auto chosen = interaction.saveFileName(request);
    if (!chosen) {
        path.clear();
        return;
    }
    state.save_dir = directoryFromChoice(*chosen);
    path = QDir::toNativeSeparators(*chosen);
    ok = true;
}

} // namespace kivra::output
