#pragma once

#include "output/savepath.h"
#include "output/textexport.h"
#include "platform/interaction.h"
#include "platform/textwriter.h"
#include "settings/runstate.h"
#include "widgets/busyguard.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace kivra::windows {

/// A list's export as every window does it: defaultName proposed in the Save As dialog, then
/// write(writer) fills the file, written with the hourglass over window; a failure is told to
/// the user. Returns the written path, or nothing when cancelled or failed.
template <typename Write>
std::optional<QString> exportTextFile(QWidget* window, platform::Interaction& interaction, settings::RunState& state,
                                      const QString& defaultName, Write write)
{
    QString path;
    bool ok = false;
    output::GetSavePath(interaction, state, defaultName, path, ok);
    if (!ok)
        return std::nullopt;
    widgets::BusyGuard busy(window);
    platform::TextWriter writer;
    write(writer);
    if (!output::writeTextFile(interaction, writer, path))
        return std::nullopt;
    return path;
}

} // namespace kivra::windows
