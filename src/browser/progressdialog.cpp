/*
 * A non-modal progress window that shows the file being read and a cancel button, which sets
 * cancel_flg on the RunState passed in. The constructor builds and lays out the widgets, sizes the
 * window and places it beside the main window without showing it. The window first appears on the
 * first setFile call, which also refreshes the label. setCancelEnabled toggles the button.
 */
#include "progressdialog.h"

#include "platform/treeicons.h"
#include "platform/twips.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kivra::browser {

namespace {
const QString kCaption = u"途中経過"_s;
const QString kAnalysing = u"を解析しています。"_s;
const QString kCancel = u"中止"_s;
} // namespace

ProgressDialog::ProgressDialog(engine::RunState& state, QWidget* mainWindow)
    : QDialog(nullptr), m_state(state)
{
    // No parent: the window that starts a long operation is disabled meanwhile, and a child
    // window would be disabled with it, cancel button and all.
    setObjectName(u"Kivra_M"_s);
    setWindowTitle(kCaption);
    setModal(false);
    auto* image = new QLabel(this);
    image->setObjectName(u"Image1"_s);
    image->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    m_lab01 = new QLabel(this);
    m_lab01->setObjectName(u"lab01"_s);
    m_lab01->setMinimumWidth(240);
    auto* lab02 = new QLabel(kAnalysing, this);
    lab02->setObjectName(u"lab02"_s);
    m_cmd01 = new QPushButton(kCancel, this);
    m_cmd01->setObjectName(u"cmd01"_s);
    // m_state is a reference held by the dialog, so the RunState must outlive the dialog and this
    // connection.
    connect(m_cmd01, &QPushButton::clicked, this, [this] { m_state.cancel_flg = true; });

    auto* text = new QVBoxLayout;
    text->addWidget(m_lab01);
    text->addWidget(lab02);
    auto* top = new QHBoxLayout;
    top->addWidget(image, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_cmd01, 0, Qt::AlignHCenter);
    // Sizes the window to its layout before placeBeside positions it.
    adjustSize();
    platform::placeBeside(this, mainWindow, 900, 1200);
}

void ProgressDialog::setFile(const QString& file)
{
    m_lab01->setText(file);
    QCoreApplication::processEvents();
    // The dialog stays hidden until the first file is reported.
    show();
    repaint();
}

void ProgressDialog::setCancelEnabled(bool enabled) { m_cmd01->setEnabled(enabled); }

} // namespace kivra::browser
