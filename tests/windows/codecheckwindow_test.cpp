// The "コード診断" window, opened from the main window: its two lists, the rule box, the
// comment window opened on a finding's procedure, the settings dialog and its section of
// Kivra.ini, all driven by keys and clicks.

#include "code/checksettings.h"
#include "engine/commentextractor.h"
#include "platform/inifile.h"
#include "support/harness.h"
#include "windows/codecheckwindow.h"
#include "windows/commentwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using windows::CodeCheckWindow;

namespace {

const QString kChecks = QStringLiteral(KIVRA_FIXTURES_DIR "/checks/Checks.vbp");

QString cell(const QTableView* view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

void doubleClickRow(QTableView* view, int row)
{
    const QRect place = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, place.center());
}

TEST(CodeCheckWindow, FindingsAndMetricsFromCtrlF8ToEsc)
{
    test::Harness h;
    h.window.show();
    h.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window));
    QTest::keyClick(&h.window, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(h.window.codeCheckWindow(), nullptr); // no project yet

    h.window.openProjectFile(kChecks);
    QTest::keyClick(&h.window, Qt::Key_F8, Qt::ControlModifier);
    CodeCheckWindow* w = h.window.codeCheckWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowTitle().contains(u"コード診断"_s));
    QTableView* findings = w->grid(CodeCheckWindow::Findings);
    const int all = findings->model()->rowCount();
    EXPECT_EQ(all, int(w->code().findings.size()));
    EXPECT_GT(all, 5);
    EXPECT_EQ(w->statusBar()->currentMessage(), w->countsText());
    // The interface's own words for the severities, in the list and the status bar.
    EXPECT_TRUE(w->countsText().startsWith(u"エラー 0 件　警告 "_s)) << w->countsText().toStdString();
    EXPECT_FALSE(w->countsText().contains(u"warning"_s));

    // The rule box, moved by the arrow key: only that rule's findings.
    QComboBox* rules = w->ruleBox();
    rules->setFocus();
    QTest::keyClick(rules, Qt::Key_Down);
    const QString rule = rules->currentData().toString();
    ASSERT_FALSE(rule.isEmpty());
    const int shown = findings->model()->rowCount();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, all);
    for (int r = 0; r < shown; ++r)
        EXPECT_EQ(cell(findings, r, 3), rule);
    QTest::keyClick(rules, Qt::Key_Up);
    EXPECT_EQ(findings->model()->rowCount(), all);

    // A double-click opens the comment window on the finding's file, at its procedure.
    int stop = -1;
    for (int r = 0; r < all; ++r)
        if (cell(findings, r, 3) == u"stop"_s)
            stop = r;
    ASSERT_GE(stop, 0);
    EXPECT_EQ(cell(findings, stop, 2), u"Halts"_s);
    EXPECT_EQ(cell(findings, stop, 4), u"警告"_s);
    doubleClickRow(findings, stop);
    windows::CommentWindow* comments = h.window.commentWindow();
    EXPECT_EQ(comments->fileLabel(), u"modChecks.bas"_s);
    const QModelIndex current = comments->grid()->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(comments->list().cell(current.row(), engine::kCmtProc), u"Halts"_s);

    // The metrics, sorted by their complexity by clicks on its header: the most complex first.
    QTest::mouseClick(w->findChild<QPushButton*>(u"cmd01_1"_s), Qt::LeftButton);
    EXPECT_EQ(w->currentList(), CodeCheckWindow::Metrics);
    QTableView* metrics = w->grid(CodeCheckWindow::Metrics);
    QHeaderView* header = metrics->horizontalHeader();
    const QPoint complexity(header->sectionViewportPosition(7) + header->sectionSize(7) / 2, header->height() / 2);
    for (int click = 0;
         click < 2 && !(header->sortIndicatorSection() == 7 && header->sortIndicatorOrder() == Qt::DescendingOrder);
         ++click)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, complexity);
    ASSERT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(cell(metrics, 0, 1), u"Tangled"_s);
    EXPECT_EQ(cell(metrics, 0, 7), u"9"_s);
    EXPECT_EQ(cell(metrics, 0, 8), u"6"_s);

    // Loading the project again closes it: its rows belong to what was read before.
    h.window.openProjectFile(kChecks);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(h.window.codeCheckWindow(), nullptr);

    // Esc closes it.
    h.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window));
    QTest::keyClick(&h.window, Qt::Key_F8, Qt::ControlModifier);
    w = h.window.codeCheckWindow();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(h.window.codeCheckWindow(), nullptr);
}

// A project with files that cannot be read: the status bar says first that the analysis is
// incomplete, and why.
TEST(CodeCheckWindow, TheStatusBarSaysAnAnalysisIsIncomplete)
{
    test::Harness h;
    h.window.show();
    h.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window));
    h.window.openProjectFile(QStringLiteral(KIVRA_FIXTURES_DIR "/incomplete/P.vbp"));
    QTest::keyClick(&h.window, Qt::Key_F8, Qt::ControlModifier);
    CodeCheckWindow* w = h.window.codeCheckWindow();
    ASSERT_NE(w, nullptr);
    const QString status = w->statusBar()->currentMessage();
    EXPECT_TRUE(status.startsWith(u"解析は不完全です: 読めないファイルが 2 個あります (Form1.frm、"_s))
        << status.toStdString();
    EXPECT_TRUE(status.contains(u"エラー 0 件　警告 1 件"_s)) << status.toStdString();
    w->close();
}

// The settings dialog writes [CHECKS] of Kivra.ini, and the lists are made again with them;
// Esc leaves everything as it was.
TEST(CodeCheckWindow, TheSettingsDialogStoresTheChecksSection)
{
    test::Harness h;
    h.window.openProjectFile(kChecks);
    h.window.menu_view_check();
    CodeCheckWindow* w = h.window.codeCheckWindow();
    ASSERT_NE(w, nullptr);
    const QString ini = h.store.filePath(u"Kivra.ini"_s);
    const int before = int(w->code().findings.size());

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    w->mnu_settings();
    {
        platform::IniFile untouched(ini);
        ASSERT_TRUE(untouched.load());
        EXPECT_FALSE(untouched.value(code::kChecksSection, "ComplexityLimit"));
    }

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<QListWidget*>(u"lstRules"_s);
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == u"implicit-variant"_s)
                list->item(i)->setCheckState(Qt::Unchecked);
        auto* complexity = dialog->findChild<QSpinBox*>(u"spnComplexity"_s);
        complexity->selectAll();
        QTest::keyClicks(complexity, u"3"_s);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    w->mnu_settings();
    platform::IniFile stored(ini);
    ASSERT_TRUE(stored.load());
    const code::CheckSettings settings = code::checkSettingsFrom(stored);
    EXPECT_EQ(settings.disabled, QStringList{u"implicit-variant"_s});
    EXPECT_EQ(settings.complexityLimit, 3);
    EXPECT_EQ(settings.statementLimit, 100);
    int complexityFindings = 0;
    for (const code::Finding& f : w->code().findings) {
        EXPECT_NE(f.rule, u"implicit-variant"_s);
        complexityFindings += f.rule == u"complexity"_s ? 1 : 0;
    }
    EXPECT_EQ(complexityFindings, 1);
    EXPECT_NE(int(w->code().findings.size()), before);
    w->close();
}

} // namespace
