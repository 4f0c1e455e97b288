#include "savedirdialog.h"

#include "platform/paths.h"
#include "platform/textrules.h"
#include "platform/uitext.h"
#include "widgets/twips.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kivra::dialogs {

namespace {
namespace text {
const platform::UiText kCaption{QT_TRANSLATE_NOOP("Kivra", "保存ﾃﾞｨﾚｸﾄﾘｰ指定")};
const platform::UiText kOk{QT_TRANSLATE_NOOP("Kivra", "ＯＫ")};
const platform::UiText kCancel{QT_TRANSLATE_NOOP("Kivra", "キャンセル")};
} // namespace text
constexpr int kLabelLimit = 256;
} // namespace

SaveDirDialog::SaveDirDialog(settings::RunState& state, QWidget* mainWindow) : QDialog(mainWindow), m_state(state)
{
    setObjectName(u"Kivra_D"_s);
    setWindowTitle(text::kCaption);
    setModal(true);

    m_drv01 = new QComboBox(this);
    m_drv01->setObjectName(u"drv01"_s);
    for (const QFileInfo& drive : QDir::drives())
        m_drv01->addItem(QDir::toNativeSeparators(drive.absoluteFilePath()));

    m_fs = new QFileSystemModel(this);
    m_fs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    m_fs->setRootPath(QString());
    m_dir01 = new QTreeView(this);
    m_dir01->setObjectName(u"dir01"_s);
    m_dir01->setModel(m_fs);
    for (int c = 1; c < m_fs->columnCount(); ++c)
        m_dir01->hideColumn(c);
    m_dir01->setHeaderHidden(true);
    m_dir01->setMinimumSize(320, 280);

    m_lab01 = new QLabel(this);
    m_lab01->setObjectName(u"lab01"_s);
    m_lab01->setWordWrap(true);
    m_cmd01 = new QPushButton(text::kOk, this);
    m_cmd01->setObjectName(u"cmd01"_s);
    m_cmd01->setDefault(true);
    m_cmd02 = new QPushButton(text::kCancel, this);
    m_cmd02->setObjectName(u"cmd02"_s);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmd01);
    buttons->addWidget(m_cmd02);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_drv01);
    layout->addWidget(m_dir01, 1);
    layout->addWidget(m_lab01);
    layout->addLayout(buttons);

    connect(m_dir01->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid())
            showDirectory(m_fs->filePath(current), !m_loading);
    });
    connect(m_drv01, &QComboBox::activated, this, &SaveDirDialog::drv01_Change);
    // The list fills in the background; each folder on the way to the selected one that arrives
    // moves it, so the selection is brought into view again until the user picks another.
    connect(m_fs, &QFileSystemModel::directoryLoaded, this, [this](const QString& dir) {
        if (!m_userMoved && (m_selected == dir || m_selected.startsWith(platform::withTrailingSeparator(dir))))
            revealSelected();
    });
    connect(m_cmd01, &QPushButton::clicked, this, [this] {
        m_state.save_dir = platform::withTrailingSeparator(platform::trimText(QDir::toNativeSeparators(m_selected)));
        accept();
    });
    connect(m_cmd02, &QPushButton::clicked, this, &QDialog::reject);

    // The list starts on the current directory and moves to save_dir when that exists.
    showDirectory(QDir::currentPath(), false);
    if (QFileInfo(m_state.save_dir).isDir())
        showDirectory(QFileInfo(m_state.save_dir).absoluteFilePath(), false);
    // The label names the directory that OK would take, from the start.
    m_lab01->setText(platform::trimText(QDir::toNativeSeparators(m_selected)).left(kLabelLimit));
    m_loading = false;
    adjustSize();
    widgets::placeBeside(this, mainWindow, 900, 1200);
}

void SaveDirDialog::showDirectory(const QString& path, bool userChange)
{
    const QString clean = QDir::cleanPath(path);
    if (clean == m_selected)
        return;
    m_selected = clean;
    const QModelIndex index = m_fs->index(clean);
    if (index.isValid() && m_dir01->currentIndex() != index) {
        m_dir01->setCurrentIndex(index);
        m_dir01->scrollTo(index);
        m_dir01->expand(index);
    }
    if (userChange) {
        m_userMoved = true;
        m_lab01->setText(platform::trimText(QDir::toNativeSeparators(clean)).left(kLabelLimit));
    }
}

void SaveDirDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Scrolling means nothing before the list has its size.
    revealSelected();
}

void SaveDirDialog::revealSelected()
{
    const QModelIndex index = m_fs->index(m_selected);
    if (!index.isValid())
        return;
    if (m_dir01->currentIndex() != index)
        m_dir01->setCurrentIndex(index);
    m_dir01->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void SaveDirDialog::selectDirectory(const QString& path)
{
    showDirectory(path, true);
}

void SaveDirDialog::done(int result)
{
    // Esc and the close box end here as well as the two buttons: only OK lets the caller go on.
    m_state.dir_ok = result == QDialog::Accepted;
    QDialog::done(result);
}

void SaveDirDialog::drv01_Change(int index)
{
    const QString drive = QDir::fromNativeSeparators(m_drv01->itemText(index));
    // The drive's current directory: the process's own when it lies on that drive.
    const QString current = QDir::currentPath();
    selectDirectory(current.startsWith(drive) ? current : drive);
}

} // namespace kivra::dialogs
