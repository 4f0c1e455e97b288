/*
 * Shows platform::Interaction's messages and file dialogs as Qt message boxes and QFileDialogs,
 * each modal over the parent widget the object holds. The open, save and folder dialogs differ
 * only in accept mode and file mode. All three share runFileDialog, which turns the
 * "description|pattern" filter into Qt name filters through nameFilters.
 */
#include "qtinteraction.h"
#include "platform/uitext.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace kivra::widgets {

QStringList QtInteraction::nameFilters(const QString& filter)
{
    // Parts are taken in pairs, and a description left without a pattern is dropped. Example:
    // "Text|*.txt|All|*.*" gives "Text (*.txt)" and "All (*.*)". An empty filter gives no filters.
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        // Qt reads the patterns from the parentheses; add them when the description lacks them.
        filters.append(description.contains(u'(' + pattern + u')') ? description
                                                                   : description + u" ("_s + pattern + u')');
    }
    return filters;
}

platform::MessageAnswer QtInteraction::message(const QString& text, const QString& title, platform::MessageIcon icon,
                                               platform::MessageButtons buttons)
{
    QMessageBox box(m_parent);
    // An empty title falls back to the program's title.
    box.setWindowTitle(title.isEmpty() ? platform::programTitle() : title);
    box.setText(text);
    switch (icon) {
    case platform::MessageIcon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case platform::MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case platform::MessageIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case platform::MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    // None leaves the box without an icon.
    case platform::MessageIcon::None:
        break;
    }
    // Yes is the default button, so Enter answers Yes. Only a click on yes gives Yes; any other
    // way of closing the box answers No.
    if (buttons == platform::MessageButtons::YesNo) {
        QPushButton* yes = box.addButton(Ui::tr("はい(&Y)"), QMessageBox::YesRole);
        box.addButton(Ui::tr("いいえ(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        return box.clickedButton() == yes ? platform::MessageAnswer::Yes : platform::MessageAnswer::No;
    }
    // Every other button request shows a single OK button and answers Ok.
    box.addButton(u"OK"_s, QMessageBox::AcceptRole);
    box.exec();
    return platform::MessageAnswer::Ok;
}

namespace {

// Shows a file dialog set up from the request; input waiting behind it is handled once it has
// closed, chosen or not.
std::optional<QString> runFileDialog(QFileDialog& dialog, const platform::FileDialogRequest& request)
{
    dialog.setNameFilters(QtInteraction::nameFilters(request.filter));
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A dialog accepted with no file selected counts as cancelled.
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    QCoreApplication::processEvents();
    if (!accepted)
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> QtInteraction::openFileName(const platform::FileDialogRequest& request)
{
    QFileDialog dialog(m_parent, request.title, request.directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog, request);
}

void QtInteraction::setBusy(bool on)
{
    // The override cursor is a stack, so calls must pair: each on pushes one wait cursor and each
    // off pops one.
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

std::optional<QString> QtInteraction::saveFileName(const platform::FileDialogRequest& request)
{
    QFileDialog dialog(m_parent, request.title, request.directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog appends this suffix to a typed name that has none.
    dialog.setDefaultSuffix(request.defaultSuffix);
    return runFileDialog(dialog, request);
}

std::optional<QString> QtInteraction::directoryName(const platform::FileDialogRequest& request)
{
    QFileDialog dialog(m_parent, request.title, request.directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    // Only folders are listed, and the selection is the chosen folder's path.
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return runFileDialog(dialog, request);
}

} // namespace kivra::widgets
