#pragma once

#include "engine/commentextractor.h"
#include "output/commentfile.h"
#include "output/services.h"

#include <QMainWindow>

class QLabel;
class QTableView;

namespace kivra::widgets {
class SheetModel;
}

namespace kivra::windows {

/// "コメント参照": the comment list of one source file, with save and copy.
class CommentWindow : public QMainWindow
{
    Q_OBJECT
public:
    CommentWindow(const output::Services& services, QWidget* mainWindow);
    ~CommentWindow() override;

    /// Builds the list of cur_file and shows it. With auto_save the list (when it has more
    /// than one row) is written as a comment file under its automatic name in save_dir, a_fpath
    /// receives the path, and the window is closed again. Returns how the save ended (Skipped
    /// when the list was too short for a file).
    output::CommentSave Kiv_Comment(bool auto_save, QString& a_fpath);

    /// Closes the window and forgets its list and labels, so the next use starts afresh.
    void unload();

    void mnu_File_Save();
    void mnu_File_Excel();
    void mnu_Edit_AllCopy();
    void mnu_Edit_HardCopy();

    QString fileLabel() const;
    QString formLabel() const;
    const platform::Sheet& list() const { return m_list.rows; }
    QTableView* grid() const { return m_vaSpread1; }

    /// Scrolls to the first row whose procedure name contains name (upper-cased on both
    /// sides) and makes its first text cell current. False when no row matches.
    bool showProcedureOf(const QString& controlName);
    /// Scrolls to the first row of the procedure of that name (in any letter case). False when
    /// the list has none.
    bool showProcedure(const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void buildMenus();
    void saveList(bool openAfterwards);

    output::Services m_services;
    QWidget* m_mainWindow;
    engine::CommentList m_list;
    widgets::SheetModel* m_model;
    QLabel* m_labFilename;
    QLabel* m_labFormname;
    QTableView* m_vaSpread1;
    bool m_loaded = false;
};

} // namespace kivra::windows
