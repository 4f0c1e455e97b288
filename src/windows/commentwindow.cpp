/*
 * Shows the comments extracted from one source file in an editable grid, below a strip with the
 * file and module labels, and lets the user save the list, save and open it, or copy it.
 * Kiv_Comment is the entry point. It calls load to place the window, then fills m_list either from
 * a bulk comment file write (auto_save) or from the extractor, and resets the model from
 * m_list.rows. unload hides the window, empties the list, model and labels, and clears m_loaded so
 * that the next load places the window again. closeEvent goes through unload, so closing hides the
 * window instead of ending it. Each assignment to m_list in this file is followed by
 * m_model->reset with the new rows.
 */
#include "commentwindow.h"

#include "dialogs/columnmemory.h"
#include "dialogs/versionbox.h"
#include "exportfile.h"
#include "output/launch.h"
#include "platform/textrules.h"
#include "platform/uitext.h"
#include "settings/settingsstore.h"
#include "widgets/busyguard.h"
#include "widgets/menuentry.h"
#include "widgets/sheetmodel.h"
#include "widgets/twips.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kivra::windows {

namespace {

namespace text {
const platform::UiText kCaption{QT_TRANSLATE_NOOP("Kivra", "コメント参照")};
const platform::UiText kFileName{QT_TRANSLATE_NOOP("Kivra", "ファイル名")};
const platform::UiText kModuleName{QT_TRANSLATE_NOOP("Kivra", "モジュール名")};
const platform::UiText kMenuEdit{QT_TRANSLATE_NOOP("Kivra", "編集(&E)")};
const platform::UiText kAllCopy{QT_TRANSLATE_NOOP("Kivra", "全てｺﾋﾟｰ(&A)")};
const platform::UiText kHardCopy{QT_TRANSLATE_NOOP("Kivra", "ﾊｰﾄﾞｺﾋﾟｰ(&H)")};
// Nineteen captions: module, procedure, "Num", then the numbers 1 to 16 for the text columns.
QStringList headers()
{
    QStringList h = {Ui::tr("モジュール名"), Ui::tr("プロシージャ名"), u"Num"_s};
    for (int i = 1; i <= 16; ++i)
        h.append(QString::number(i));
    return h;
}
} // namespace text

// Column background colours, handed to the model in the constructor by column kind.
const QColor kNumColor(192, 192, 255);
const QColor kTextColor(230, 230, 230);
const QColor kSeparatorColor(160, 255, 160);

// Separator rows carry a solid line along the top and the bottom of each cell.
class SeparatorDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The normal cell is painted first so that the two lines land on top of its background.
    // save/restore keeps the black pen from carrying over to the next cell painted. A row counts
    // as a separator when its SeparatorRole data is true.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (index.data(widgets::SheetModel::SeparatorRole).toBool()) {
            painter->save();
            painter->setPen(QPen(Qt::black, 1));
            painter->drawLine(option.rect.topLeft(), option.rect.topRight());
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
            painter->restore();
        }
    }
};

} // namespace

// The window has no Qt parent, so it is a top-level window of its own. mainWindow serves only for
// placement and as the Tab target.
CommentWindow::CommentWindow(const output::Services& services, QWidget* mainWindow)
    : QMainWindow(nullptr), m_services(services), m_mainWindow(mainWindow)
{
    setObjectName(u"Kivra_C"_s);
    setWindowTitle(text::kCaption);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* picture0 = new QWidget(central);
    picture0->setObjectName(u"Picture0"_s);
    // Takes the larger of the twips height and the font height plus 8 pixels, so a large font does
    // not clip the labels.
    picture0->setFixedHeight(qMax(widgets::twipsToPixelsY(this, 400), fontMetrics().height() + 8));
    auto* strip = new QHBoxLayout(picture0);
    strip->setContentsMargins(6, 0, 6, 0);
    auto* label0 = new QLabel(text::kFileName, picture0);
    label0->setObjectName(u"Label1_0"_s);
    m_labFilename = new QLabel(picture0);
    m_labFilename->setObjectName(u"lab_filename"_s);
    m_labFilename->setFrameShape(QFrame::StyledPanel);
    m_labFilename->setMinimumWidth(160);
    auto* label1 = new QLabel(text::kModuleName, picture0);
    label1->setObjectName(u"Label1_1"_s);
    m_labFormname = new QLabel(picture0);
    m_labFormname->setObjectName(u"lab_formname"_s);
    m_labFormname->setFrameShape(QFrame::StyledPanel);
    m_labFormname->setMinimumWidth(200);
    strip->addWidget(label0);
    strip->addWidget(m_labFilename);
    strip->addSpacing(12);
    strip->addWidget(label1);
    strip->addWidget(m_labFormname, 1);

    m_vaSpread1 = new QTableView(central);
    m_vaSpread1->setObjectName(u"vaSpread1"_s);
    // m_list.rows is still empty at this point. The grid gets content only through the reset calls
    // that follow each change of m_list.
    m_model = new widgets::SheetModel(m_list.rows, text::headers(), this);
    m_model->setEditable(true);
    m_model->setSeparatorColor(kSeparatorColor);
    // Every column starts with kTextColor. The first two columns then get an invalid QColor and
    // the number column gets kNumColor. This relies on kCmtNum being below kCommentColumns.
    std::vector<QColor> colors(engine::kCommentColumns, kTextColor);
    colors[0] = colors[1] = QColor();
    colors[engine::kCmtNum] = kNumColor;
    m_model->setColumnColors(colors);
    m_vaSpread1->setModel(m_model);
    m_vaSpread1->setItemDelegate(new SeparatorDelegate(m_vaSpread1));
    m_vaSpread1->verticalHeader()->hide();
    // File and procedure hidden, the running number, then the text columns.
    std::vector<double> widths(engine::kCommentColumns, 7);
    // A width of zero hides the file and procedure columns, while their cells stay in the model.
    // showProcedure and showProcedureOf search the procedure column.
    widths[engine::kCmtFile] = widths[engine::kCmtProc] = 0;
    widths[engine::kCmtNum] = 3.37;
    widgets::setUpGridView(m_vaSpread1, this, widths);
    // Column widths are fitted through the settings store, using the window's object name as the
    // key.
    dialogs::fitColumns(m_vaSpread1, m_services.settings, u"Kivra_C"_s);
    // The filter lets eventFilter catch Tab before the grid handles it.
    m_vaSpread1->installEventFilter(this);

    layout->addWidget(picture0);
    layout->addWidget(m_vaSpread1, 1);
    setCentralWidget(central);
    buildMenus();
    // The menu bar's height is added so that the area below the menu keeps the size given in
    // twips.
    resize(widgets::twipsToPixelsX(this, 6915), widgets::twipsToPixelsY(this, 4875) + menuBar()->sizeHint().height());
}

CommentWindow::~CommentWindow() = default;

// Close (Ctrl+H) runs unload, which only hides and clears the window. End (Ctrl+X) exits the whole
// application with code 0. Ctrl+A is bound to copying everything, not to selecting.
void CommentWindow::buildMenus()
{
    widgets::MenuBuilder add(this);
    QMenu* file = add.menu(widgets::fileMenu::kMenu);
    add(file, u"mnu_File_Save"_s, widgets::fileMenu::kSave, QKeySequence(u"Ctrl+S"_s), &CommentWindow::mnu_File_Save);
    add(file, u"mnu_File_Excel"_s, widgets::fileMenu::kSaveOpen, QKeySequence(u"Ctrl+E"_s),
        &CommentWindow::mnu_File_Excel);
    file->addSeparator();
    add(file, u"mnu_File_Close"_s, widgets::fileMenu::kClose, QKeySequence(u"Ctrl+H"_s), &CommentWindow::unload);
    file->addSeparator();
    add(file, u"mnu_File_End"_s, widgets::fileMenu::kEnd, QKeySequence(u"Ctrl+X"_s), [] { QCoreApplication::exit(0); });

    QMenu* edit = add.menu(text::kMenuEdit);
    add(edit, u"mnu_Edit_AllCopy"_s, text::kAllCopy, QKeySequence(u"Ctrl+A"_s), &CommentWindow::mnu_Edit_AllCopy);
    edit->addSeparator();
    add(edit, u"mnu_Edit_HardCopy"_s, text::kHardCopy, QKeySequence(u"Ctrl+Insert"_s),
        &CommentWindow::mnu_Edit_HardCopy);

    dialogs::addHelpMenu(this, m_services.launcher, m_services.interaction, m_services.state, QString(),
                         u"menu_Help_Help"_s, u"Menu_Help_Ver"_s);
}

// Only the first call after construction or after unload places the window beside the main window.
// Later calls leave it wherever the user moved it.
void CommentWindow::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    widgets::placeBeside(this, m_mainWindow, 2000, 2000);
}

// m_list is replaced before the model is reset, so the model is handed the new empty rows.
// Clearing m_loaded makes the next Kiv_Comment place the window afresh.
void CommentWindow::unload()
{
    hide();
    m_list = engine::CommentList();
    m_model->reset(m_list.rows);
    m_labFilename->clear();
    m_labFormname->clear();
    m_loaded = false;
}

// The close is accepted and nothing else is deleted. The object stays alive for the next
// Kiv_Comment, with its state cleared by unload.
void CommentWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    unload();
}

QString CommentWindow::fileLabel() const
{
    return m_labFilename->text();
}
QString CommentWindow::formLabel() const
{
    return m_labFormname->text();
}

// The window is shown inside the busy scope so that the list fills while it is visible. The guard
// ends before the auto_save branch, so storing settings, unload or raising the window run after
// the busy state has been lifted. In the auto_save case the window is shown only while the file is
// generated; unload then hides it again.
output::CommentSave CommentWindow::Kiv_Comment(bool auto_save, QString& a_fpath)
{
    load();
    settings::RunState& state = m_services.state;
    output::CommentSave saved;
    {
        widgets::BusyGuard busy(this);
        show();
        if (auto_save) {
            output::BulkCommentFile bulk = output::writeBulkCommentFile(
                state.cur_file, state.save_dir, output::commentDateNow(), output::commentVersion());
            m_list = std::move(bulk.list);
            saved = bulk.saved;
        } else {
            // Without auto_save nothing is written, and saved stays default-constructed.
            m_list = engine::CommentExtractor::extract(state.cur_file);
        }
        m_model->reset(m_list.rows);
        m_labFilename->setText(m_list.fileLabel);
        m_labFormname->setText(m_list.formLabel);
    }
    if (auto_save) {
        if (saved.outcome == output::CommentSave::Written)
            a_fpath = saved.path;
        // Stored with every file tried; the bulk generation has told the user once already when
        // the directory cannot be stored.
        if (saved.outcome != output::CommentSave::Skipped)
            m_services.settings.put(settings::SettingsStore::Setting::SaveDir, state.save_dir);
        followSaveDir(state);
        unload();
    } else {
        raise();
        activateWindow();
    }
    return saved;
}

// An empty list writes nothing, but followSaveDir still runs. sayLostCharacters reports only after
// a write that actually produced a file.
void CommentWindow::saveList(bool openAfterwards)
{
    if (m_list.rows.rowCount() > 0) {
        QString path;
        platform::CodePage::takeLostCharacters(); // only what this write loses is said
        const output::CommentSave saved =
            output::PutCmtFile(m_services, platform::trimText(fileLabel()), platform::trimText(formLabel()),
                               m_list.rows, openAfterwards, path);
        if (saved.outcome == output::CommentSave::Written)
            sayLostCharacters(this);
    }
    followSaveDir(m_services.state);
}

void CommentWindow::mnu_File_Save()
{
    saveList(false);
}

void CommentWindow::mnu_File_Excel()
{
    saveList(true);
}

// Each row's cells are joined by tabs, with CRLF after every row including the last. selectAll
// only marks the grid visibly; the text comes from m_list.rows, not from the selection.
void CommentWindow::mnu_Edit_AllCopy()
{
    const platform::Sheet& rows = m_list.rows;
    if (rows.rowCount() == 0)
        return;
    m_vaSpread1->selectAll();
    QString text;
    for (int r = 0; r < rows.rowCount(); ++r)
        text += rows.rowCells(r).join(u'\t') + u"\r\n"_s;
    QApplication::clipboard()->setText(text);
}

// Copies the trimmed file and module labels as two lines. For example, "a.frm" and "" give
// "a.frm\r\n". Both empty leaves the clipboard untouched.
void CommentWindow::mnu_Edit_HardCopy()
{
    const QString f = platform::trimText(fileLabel());
    const QString m = platform::trimText(formLabel());
    if ((f + m).isEmpty())
        return;
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(f + u"\r\n"_s + m);
}

// Only the procedure cell is upper-cased here; controlName is compared as passed. The first match
// is shown at its kCmtText1 cell.
bool CommentWindow::showProcedureOf(const QString& controlName)
{
    return widgets::showFirstRow(
        m_vaSpread1, m_list.rows, engine::kCmtProc, engine::kCmtText1,
        [&](const QString& procedure) { return platform::upperText(procedure).contains(controlName); });
}

// Both sides are upper-cased, and the whole name must be equal, not just contained.
bool CommentWindow::showProcedure(const QString& name)
{
    const QString wanted = platform::upperText(name);
    return widgets::showFirstRow(m_vaSpread1, m_list.rows, engine::kCmtProc, engine::kCmtText1,
                                 [&](const QString& procedure) { return platform::upperText(procedure) == wanted; });
}

// Returning true keeps the grid from moving focus on Tab. When there is no main window, Tab falls
// through to normal handling.
bool CommentWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Tab in the list goes back to the main window.
    if (watched == m_vaSpread1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab && m_mainWindow) {
        widgets::bringToFront(m_mainWindow);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kivra::windows
