// The GUI load measured: the real main window, offscreen, from the open command to a filled
// tree and grid. Prints the median seconds over RUNS loads.
//
//   guiload PROJECT.vbp [RUNS] [--all-items]

#include "browser/controltreeview.h"
#include "browser/mainwindow.h"
#include "output/launch.h"
#include "platform/interaction.h"
#include "settings/settingsstore.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Answers every message with Ok and turns down every file dialog, so a load never waits for a user
// and a failure shows only through the row counts checked below.
class SilentUser : public kivra::platform::Interaction
{
public:
    kivra::platform::MessageAnswer message(const QString&, const QString&, kivra::platform::MessageIcon,
                                           kivra::platform::MessageButtons) override
    {
        return kivra::platform::MessageAnswer::Ok;
    }
    std::optional<QString> openFileName(const kivra::platform::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFileName(const kivra::platform::FileDialogRequest&) override { return std::nullopt; }
};

// Reports every start and every document open as failed, so nothing outside the benchmark is
// launched while it runs.
class NoLauncher : public kivra::platform::Launcher
{
public:
    bool start(const QString&, const QStringList&) override { return false; }
    bool openDocument(const QString&) override { return false; }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: guiload PROJECT.vbp [RUNS] [--all-items]\n");
        return 2;
    }
    const QString project = QString::fromLocal8Bit(argv[1]);
    // RUNS defaults to 5. Anything below 1, including text that atoi reads as 0, becomes 1, so the
    // median below always has a value to pick.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    // Settings are kept in a fresh temporary directory, so stored user settings neither shape the
    // runs nor are changed by them.
    QTemporaryDir config;
    kivra::settings::RunState state;
    SilentUser user;
    NoLauncher launcher;
    kivra::settings::SettingsStore settings(user, config.path());
    kivra::browser::MainWindow window(state, settings, user, launcher);
    window.resize(1000, 700);
    window.show();
    // The flag is only looked for as the third argument, so RUNS must be given before it.
    if (argc > 3 && std::strcmp(argv[3], "--all-items") == 0)
        window.setAllItems(true);
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Each run loads the same project again. The previous load's data is already in the
        // window, so every run after the first also times emptying the views.
        window.openProjectFile(project);
        // Filled: both views hold the rows and have laid them out.
        QCoreApplication::processEvents();
        seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
        // An empty tree or grid ends the benchmark with status 1, so a failed load is never
        // reported as a fast one.
        if (window.tree()->model()->rowCount() == 0 || window.grid()->model()->rowCount() == 0) {
            std::fprintf(stderr, "guiload: the project did not load\n");
            return 1;
        }
    }
    std::sort(seconds.begin(), seconds.end());
    // The sorted value at size/2 is the median: index 2 of 5 runs. For an even count it is the
    // upper middle value, for example index 2 of 4 runs.
    std::printf("%.3f\n", seconds[seconds.size() / 2]);
    return 0;
}
