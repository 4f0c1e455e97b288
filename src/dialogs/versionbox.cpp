/*
 * Builds the version box: the program icon, its name in a larger bold font, the tool name, a
 * version line, and a rights notice between two sunken rules, with the box centred on the primary
 * screen. addHelpMenu adds a Help menu to a main window with two entries. One hands the help file
 * to the Launcher and reports a failure through Interaction. The other shows the version box
 * modally over that window.
 */
#include "versionbox.h"

#include "platform/interaction.h"
#include "platform/launcher.h"
#include "platform/uitext.h"
#include "settings/runstate.h"
#include "widgets/menuentry.h"
#include "widgets/treeicons.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kivra::dialogs {

namespace {
namespace text {
const platform::UiText kCaption{QT_TRANSLATE_NOOP("Kivra", "ﾊﾞｰｼﾞｮﾝ情報")};
const QString kName = u"Kivra"_s;
const platform::UiText kTool{QT_TRANSLATE_NOOP("Kivra", "Ｌｏｍｎｅｔツール")};
const platform::UiText kRights{QT_TRANSLATE_NOOP(
    "Kivra", "Copyright (C) 2026 Kivra の開発者\nこのプログラムは解析するプロジェクトを読むだけで、変更しません。")};
const QString kOk = u"OK"_s;
} // namespace text

// A horizontal sunken rule, given an object name so that each rule can be found by name.
QFrame* line(QWidget* parent, const QString& name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}
} // namespace

QString VersionBox::versionLine()
{
    // KIVRA_VERSION_TEXT has to be defined as a string literal at build time, because
    // QStringLiteral only takes a literal.
    return u"Version "_s + QStringLiteral(KIVRA_VERSION_TEXT);
}

VersionBox::VersionBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"Kivra_V"_s);
    setWindowTitle(text::kCaption);
    setModal(true);
    auto* img01 = new QLabel(this);
    img01->setObjectName(u"img01"_s);
    img01->setPixmap(widgets::programIcon().pixmap(48, 48));
    auto* label1 = new QLabel(text::kName, this);
    label1->setObjectName(u"Label1"_s);
    QFont big = label1->font();
    // For example, a 9 pt label font becomes 14.4 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    label1->setFont(big);
    auto* label2 = new QLabel(text::kTool, this);
    label2->setObjectName(u"Label2"_s);
    m_lab01 = new QLabel(versionLine(), this);
    m_lab01->setObjectName(u"lab01"_s);
    auto* label3 = new QLabel(text::kRights, this);
    label3->setObjectName(u"Label3"_s);
    auto* cmd01 = new QPushButton(text::kOk, this);
    cmd01->setObjectName(u"cmd01"_s);
    cmd01->setDefault(true);
    connect(cmd01, &QPushButton::clicked, this, &QDialog::accept);

    auto* names = new QVBoxLayout;
    names->addWidget(label1);
    names->addWidget(label2);
    names->addWidget(m_lab01);
    auto* top = new QHBoxLayout;
    top->addWidget(img01, 0, Qt::AlignTop);
    top->addLayout(names, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line(this, u"Line1"_s));
    layout->addWidget(label3);
    layout->addWidget(line(this, u"Line2"_s));
    layout->addWidget(cmd01, 0, Qt::AlignRight);
    adjustSize();
    // With no primary screen the box keeps its default position. Otherwise it is centred: a
    // 400×300 box on a 1920×1080 screen moves to (760, 390).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
}

void addHelpMenu(QMainWindow* window, platform::Launcher& launcher, platform::Interaction& interaction,
                 const settings::RunState& state, const QString& menuName, const QString& helpName,
                 const QString& versionName)
{
    QMenu* help = window->menuBar()->addMenu(Ui::tr("ﾍﾙﾌﾟ(&H)"));
    if (!menuName.isEmpty())
        help->setObjectName(menuName);
    // The entry runs later, when it is clicked, so the launcher, interaction and state captured by
    // reference must outlive the window. help_file is read at click time, so a later change to it
    // takes effect.
    widgets::addMenuEntry(help, helpName, Ui::tr("ﾍﾙﾌﾟ(&H)"), {}, window, [&launcher, &interaction, &state] {
        // Without a viewer for HTML on the desktop nothing would happen at all.
        if (!launcher.openDocument(state.help_file))
            interaction.message(
                Ui::tr("ヘルプファイルを開けませんでした。\n%1\n"
                       "HTML ファイルを開くアプリケーション（ブラウザ）が設定されているか確認してください。")
                    .arg(state.help_file),
                QString(), platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
    });
    // The box lives only while exec() runs, which blocks until it is closed, and it is parented to
    // the window the menu belongs to.
    widgets::addMenuEntry(help, versionName, Ui::tr("ﾊﾞｰｼﾞｮﾝ情報(&A)"), {}, window, [window] {
        VersionBox box(window);
        box.exec();
    });
}

} // namespace kivra::dialogs
