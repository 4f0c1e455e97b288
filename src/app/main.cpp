// kivra: the desktop program.

#include "browser/mainwindow.h"
#include "platform/allocator.h"
#include "settings/runstate.h"
#include "settings/settingsstore.h"
#include "widgets/processlauncher.h"
#include "widgets/qtinteraction.h"
#include "widgets/translation.h"
#include "widgets/treeicons.h"

#include <QApplication>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv)
{
    kivra::platform::keepFreedMemory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Kivra"_s);
    QApplication::setApplicationVersion(QStringLiteral(KIVRA_VERSION_TEXT));
    QApplication::setWindowIcon(kivra::widgets::programIcon());
    kivra::widgets::installJapaneseQtTranslation();

    kivra::settings::RunState state;
    kivra::widgets::QtInteraction interaction;
    kivra::settings::SettingsStore settings(interaction);
    kivra::widgets::ProcessLauncher launcher;
    kivra::browser::MainWindow window(state, settings, interaction, launcher);
    interaction.setParent(&window);

    // A project named on the command line is opened instead of asking for one.
    const QStringList args = QApplication::arguments();
    return window.run(args.size() > 1 ? args.at(1) : QString());
}
