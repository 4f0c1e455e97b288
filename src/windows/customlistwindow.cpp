/*
 * Lists the loaded project's custom controls in a two-column tree (file, class identifier), with
 * menus to save the list as a text file and to copy it. The tree is filled once in the constructor
 * from m_services.state.project. Save and copy read the state and m_project at the time of the
 * call, so they follow the project loaded then, while the tree keeps what it showed when it was
 * built. WA_DeleteOnClose makes the window delete itself when closed.
 */
#include "customlistwindow.h"

#include "dialogs/versionbox.h"
#include "output/controllist.h"
#include "output/launch.h"
#include "output/projectinfoexport.h"
#include "platform/uitext.h"
#include "widgets/menuentry.h"
#include "widgets/twips.h"
#include "windows/exportfile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QTreeWidget>

#include <QMenuBar>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivra::windows {

namespace {
namespace text {
const platform::UiText kCaption{QT_TRANSLATE_NOOP("Kivra", "ｶｽﾀﾑｺﾝﾄﾛｰﾙ一覧")};
const platform::UiText kMenuEdit{QT_TRANSLATE_NOOP("Kivra", "編集(&E)")};
const platform::UiText kCopy{QT_TRANSLATE_NOOP("Kivra", "コピー(&C)")};
QStringList headers()
{
    return platform::translated({QT_TRANSLATE_NOOP("Kivra", "ファイル名"), QT_TRANSLATE_NOOP("Kivra", "クラス識別子")});
}
} // namespace text
} // namespace

CustomListWindow::CustomListWindow(const output::Services& services, const engine::ProjectModel& project,
                                   QWidget* mainWindow)
    : QMainWindow(nullptr), m_services(services), m_project(project)
{
    setObjectName(u"Kivra_K"_s);
    setWindowTitle(text::kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    m_lst01 = new QTreeWidget(this);
    m_lst01->setObjectName(u"lst01"_s);
    m_lst01->setColumnCount(2);
    m_lst01->setHeaderLabels(text::headers());
    m_lst01->setRootIsDecorated(false);
    m_lst01->setUniformRowHeights(true);
    setCentralWidget(m_lst01);
    // Filled once: a window already open keeps what it showed.
    const engine::ProjectValues& values = m_services.state.project;
    // cstm_last is the last index and is inclusive: with cstm_last = 2 three rows are made, and -1
    // leaves the tree empty. Row i puts cstm_ctl[1][i] in the file column and cstm_ctl[0][i] in
    // the class column.
    for (int i = 0; i <= values.cstm_last; ++i)
        new QTreeWidgetItem(m_lst01, {values.cstm_ctl[1][i], values.cstm_ctl[0][i]});
    m_lst01->resizeColumnToContents(0);
    m_lst01->resizeColumnToContents(1);

    widgets::MenuBuilder add(this);
    QMenu* file = add.menu(widgets::fileMenu::kMenu, u"mnu_File"_s);
    add(file, u"mnu_File_save"_s, widgets::fileMenu::kSave, {}, [this] { mnu_File_save(); });
    file->addSeparator();
    add(file, u"mnu_File_close"_s, widgets::fileMenu::kClose, {}, [this] { close(); });
    file->addSeparator();
    add(file, u"mnu_File_end"_s, widgets::fileMenu::kEnd, {}, [] { QCoreApplication::exit(0); });
    QMenu* edit = add.menu(text::kMenuEdit, u"mnu_edit"_s);
    add(edit, u"mnu_edit_Copy"_s, text::kCopy, {}, [this] { mnu_edit_Copy(); });
    dialogs::addHelpMenu(this, m_services.launcher, m_services.interaction, m_services.state, u"mnu_help"_s,
                         u"menu_Help_Help"_s, u"mnu_help_ver"_s);
    // Wide enough for both columns, so that no identifier is cut.
    const int wanted = m_lst01->columnWidth(0) + m_lst01->columnWidth(1) + 4 * m_lst01->frameWidth() + 24;
    resize(std::max(480, wanted), 260);
    widgets::placeBeside(this, mainWindow, 900, 1200);
}

void CustomListWindow::mnu_File_save()
{
    // The title's defaultName is the name offered for the file, and title.title is written into
    // the file itself.
    const auto title = output::customListTitle(m_project.rootText());
    exportTextFile(
        this, m_services.interaction, m_services.state, title.defaultName, output::kCustomListLeading,
        [&](output::RowSink& sink) { output::writeCustomList(sink, title.title, m_services.state.project); });
}

// Covers the same inclusive range as the tree, one line per entry with CRLF after each, including
// the last.
void CustomListWindow::mnu_edit_Copy()
{
    const engine::ProjectValues& values = m_services.state.project;
    QString text;
    for (int i = 0; i <= values.cstm_last; ++i)
        text += output::customEntryLine(values, i) + u"\r\n"_s;
    QApplication::clipboard()->setText(text);
}

} // namespace kivra::windows
