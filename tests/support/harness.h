#pragma once
// A main window with a scripted user, a recording launcher and its own settings directory.

#include "browser/controltreeview.h"
#include "browser/mainwindow.h"
#include "settings/settingsstore.h"
#include "support/fixtures.h"
#include "support/recordinglauncher.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace kivra::test {

struct Harness
{
    QTemporaryDir config;
    settings::RunState state;
    ScriptedInteraction ui;
    settings::SettingsStore store{ui, config.path()};
    RecordingLauncher launcher;
    browser::MainWindow window{state, store, ui, launcher};

    QString treeDump() const
    {
        QString out;
        const auto* model = window.tree()->model();
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
            for (int r = 0; r < model->rowCount(parent); ++r) {
                const QModelIndex i = model->index(r, 0, parent);
                out += QString(depth * 2, u' ') + i.data().toString() + u'\n';
                walk(i, depth + 1);
            }
        };
        walk({}, 0);
        return out;
    }
    QString gridRow(int row) const
    {
        QStringList cells;
        const auto* model = window.grid()->model();
        for (int c = 0; c < model->columnCount(); ++c)
            cells.append(model->index(row, c).data().toString());
        return cells.join(u'|');
    }
};

/// The value of key (a "name=" line) in the harness's settings file; "<missing>" without one.
inline QString stored(Harness& h, const QString& key)
{
    const QString ini = QString::fromUtf8(readBytes(h.store.filePath(QStringLiteral("Kivra.ini"))));
    for (const QString& line : ini.split(QStringLiteral("\r\n")))
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return QStringLiteral("<missing>");
}

/// Runs f on the next modal dialog of type D once it is shown.
template <typename D> void onNextDialog(std::function<void(D*)> f)
{
    QTimer::singleShot(0, [f] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<D*>(w); d && d->isVisible()) {
                f(d);
                return;
            }
        ADD_FAILURE() << "no dialog shown";
    });
}

} // namespace kivra::test
