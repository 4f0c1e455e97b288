#pragma once

#include "settings/runstate.h"

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace kivra::dialogs {

/// "保存ﾃﾞｨﾚｸﾄﾘｰ指定": chooses the directory the comment files are written to. OK sets save_dir
/// (with its trailing separator) and dir_ok; every other way out (the cancel button, Esc, the
/// close box) clears dir_ok and leaves save_dir alone.
class SaveDirDialog : public QDialog
{
    Q_OBJECT
public:
    SaveDirDialog(settings::RunState& state, QWidget* mainWindow);

    QLabel* directoryLabel() const { return m_lab01; }
    QPushButton* okButton() const { return m_cmd01; }
    QPushButton* cancelButton() const { return m_cmd02; }
    QTreeView* directoryList() const { return m_dir01; }
    /// The directory selected in the directory list.
    QString selectedDirectory() const { return m_selected; }
    /// Selects a directory in the list, as a click would.
    void selectDirectory(const QString& path);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void revealSelected();
    void showDirectory(const QString& path, bool userChange);
    void drv01_Change(int index);

    settings::RunState& m_state;
    QFileSystemModel* m_fs;
    QComboBox* m_drv01;
    QTreeView* m_dir01;
    QLabel* m_lab01;
    QPushButton* m_cmd01;
    QPushButton* m_cmd02;
    QString m_selected;
    bool m_loading = true;
    bool m_userMoved = false;
};

} // namespace kivra::dialogs
