// The grids' columns as a reader meets them: fitted to what they hold after a load, bounded,
// the last one filling the rest, a cut cell's whole text as its tooltip, and a width set by hand
// kept for the next run.

#include "support/fixtures.h"
#include "support/harness.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

const QString kLongCaption = QString(12, u'長') + u"い説明文"_s.repeated(40);

QString writeProject(const test::TempProject& p)
{
    p.writeCp932(u"AdjustmentsAndReconciliationEntry.frm"_s, u"Begin VB.Form frmAdjust\n"
                                                             "   Caption = \"請求書発行と入金消込\"\n"
                                                             "   Begin VB.Label lblNote\n"
                                                             "      Caption = \""_s +
                                                                 kLongCaption +
                                                                 u"\"\n"
                                                                 "   End\n"
                                                                 "   Begin VB.CommandButton cmdOK\n"
                                                                 "      Caption = \"OK\"\n"
                                                                 "   End\n"
                                                                 "End\n"_s);
    return p.writeCp932(u"P.vbp"_s, u"Form=AdjustmentsAndReconciliationEntry.frm\n"_s);
}

int rowOf(const QTableView* grid, int column, const QString& text)
{
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, column).data().toString() == text)
            return r;
    return -1;
}

// What a tooltip request over the cell shows; empty when none.
QString tooltipOver(QTableView* grid, int row, int column)
{
    // A tip fades out a moment after it is hidden.
    QToolTip::hideText();
    QElapsedTimer waited;
    waited.start();
    while (QToolTip::isVisible() && waited.elapsed() < 2000)
        QTest::qWait(20);
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QHelpEvent event(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(GridColumns, FittedToTheirTextBoundedWithTooltipsAndTheUsersWidthsKept)
{
    test::TempProject p;
    const QString vbp = writeProject(p);
    test::Harness h;
    h.window.resize(1800, 500);
    h.window.show();
    h.window.openProjectFile(vbp);
    h.window.setViewMode(0);
    QTableView* grid = h.window.grid();
    const QFontMetrics metrics = grid->fontMetrics();

    // The file name is shown whole; the long caption is cut, and its column stays bounded.
    EXPECT_GT(grid->columnWidth(0), metrics.horizontalAdvance(u"ADJUSTMENTSANDRECONCILIATIONENTRY.FRM"_s));
    EXPECT_LT(grid->columnWidth(3), metrics.horizontalAdvance(kLongCaption));
    EXPECT_LT(grid->columnWidth(3), grid->viewport()->width());
    // In a window wider than the columns need, the last visible one reaches the right edge.
    const QHeaderView* header = grid->horizontalHeader();
    EXPECT_EQ(header->sectionViewportPosition(4) + header->sectionSize(4), header->viewport()->width());

    const int noteRow = rowOf(grid, 2, u"LBLNOTE"_s);
    const int okRow = rowOf(grid, 2, u"CMDOK"_s);
    ASSERT_GE(noteRow, 0);
    ASSERT_GE(okRow, 0);
    EXPECT_EQ(tooltipOver(grid, noteRow, 3), kLongCaption);
    EXPECT_EQ(tooltipOver(grid, okRow, 3), QString());

    // A drag of the file column's right edge: that width is kept, now and in the next run.
    const int before = grid->columnWidth(0);
    QWidget* handles = grid->horizontalHeader()->viewport();
    const QPoint edge(header->sectionViewportPosition(0) + before - 1, handles->height() / 2);
    QTest::mousePress(handles, Qt::LeftButton, {}, edge);
    QTest::mouseMove(handles, edge + QPoint(60, 0));
    QTest::mouseRelease(handles, Qt::LeftButton, {}, edge + QPoint(60, 0));
    const int chosen = grid->columnWidth(0);
    EXPECT_EQ(chosen, before + 60);
    QTRY_COMPARE_WITH_TIMEOUT(test::stored(h, u"Kivra_B.0"_s), QString::number(chosen), 3000);
    h.window.openProjectFile(vbp); // a load does not fit a column the user has set
    EXPECT_EQ(grid->columnWidth(0), chosen);

    settings::RunState state;
    browser::MainWindow next(state, h.store, h.ui, h.launcher);
    next.resize(900, 500);
    next.openProjectFile(vbp);
    next.setViewMode(0);
    EXPECT_EQ(next.grid()->columnWidth(0), chosen);
    EXPECT_EQ(next.grid()->columnWidth(3), grid->columnWidth(3));
    // Widths nobody set are not written.
    EXPECT_EQ(test::stored(h, u"Kivra_B.3"_s), u"<missing>"_s);
}

} // namespace
