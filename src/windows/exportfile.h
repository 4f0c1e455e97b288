#pragma once

#include "output/rowsink.h"
#include "output/savepath.h"
#include "output/textexport.h"
#include "platform/codepage.h"
#include "platform/interaction.h"
#include "platform/uitext.h"
#include "settings/runstate.h"
#include "widgets/busyguard.h"

#include <QDir>
#include <QMainWindow>
#include <QStatusBar>
#include <QString>
#include <QWidget>

#include <optional>

namespace kivra::windows {

/// Saves leave the process in save_dir, where the next file dialogs and the save-directory
/// dialog start; the output routines themselves only pass paths.
inline void followSaveDir(const settings::RunState& state)
{
    QDir::setCurrent(state.save_dir);
}

/// Says in window's status bar, once after a write, that characters the code page has no code
/// for were written as "?".
inline void sayLostCharacters(QWidget* window)
{
    if (!platform::CodePage::takeLostCharacters())
        return;
    if (auto* main = qobject_cast<QMainWindow*>(window))
        main->statusBar()->showMessage(
            Ui::tr("文字コード %1 にない文字を \"?\" として書き込みました").arg(platform::CodePage::active()));
}

/// A list's export as every window does it: defaultName proposed in the Save As dialog, then
/// write(sink) fills the TAB-separated text (leading: how the list treats the empty cells that
/// begin a row), written with the hourglass over window; a failure is told to the user. Returns
/// the written path, or nothing when cancelled or failed.
template <typename Write>
std::optional<QString> exportTextFile(QWidget* window, platform::Interaction& interaction, settings::RunState& state,
                                      const QString& defaultName, output::TabTextSink::LeadingEmptyCells leading,
                                      Write write)
{
    QString path;
    bool ok = false;
    output::GetSavePath(interaction, state, defaultName, path, ok, output::tabTextFormat());
    followSaveDir(state);
    if (!ok)
        return std::nullopt;
    widgets::BusyGuard busy(window);
    platform::CodePage::takeLostCharacters(); // only what this write loses is said
    output::TabTextSink sink(leading);
    write(sink);
    if (!output::writeTextFile(interaction, sink.bytes(), path))
        return std::nullopt; // nothing was written, so nothing was lost
    sayLostCharacters(window);
    return path;
}

} // namespace kivra::windows
