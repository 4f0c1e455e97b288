// The "関連図" window, opened from the main window with Ctrl+F9 and its toolbar button: the
// file map on the project's node, a file's calls on its node, zoom by keys and the wheel, a
// double-click on a procedure (the comment window at it) and on a file (the tree at it), the
// pictures saved as SVG and PNG, Esc.

#include "engine/commentextractor.h"
#include "support/harness.h"
#include "windows/commentwindow.h"
#include "windows/diagramwindow.h"

#include <QApplication>
#include <QGraphicsView>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using windows::DiagramWindow;

namespace {

const QString kCode = QStringLiteral(KIVRA_FIXTURES_DIR "/code/Code.vbp");

int nodeNamed(const DiagramWindow* w, const QString& label)
{
    const auto& nodes = w->shownGraph().nodes;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].label == label)
            return int(i);
    return -1;
}

// A double-click where the node is drawn, as the user makes it.
void doubleClickNode(DiagramWindow* w, int node)
{
    const QRectF inScene = w->nodeRect(node);
    ASSERT_FALSE(inScene.isEmpty());
    w->view()->ensureVisible(inScene);
    const QPoint at = w->view()->mapFromScene(inScene.center());
    QTest::mouseDClick(w->view()->viewport(), Qt::LeftButton, {}, at);
}

void selectTreeNode(test::Harness& h, const QString& startsWith)
{
    auto* tree = h.window.tree();
    const QModelIndex root = tree->model()->index(0, 0);
    for (int r = 0; r < tree->model()->rowCount(root); ++r) {
        const QModelIndex i = tree->model()->index(r, 0, root);
        if (i.data().toString().startsWith(startsWith)) {
            tree->setCurrentIndex(i);
            return;
        }
    }
    ADD_FAILURE() << "no node " << startsWith.toStdString();
}

TEST(DiagramWindow, FromCtrlF9ToEscWithZoomAndDoubleClicks)
{
    test::Harness h;
    h.window.show();
    h.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window));
    QTest::keyClick(&h.window, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(h.window.diagramWindow(), nullptr); // no project yet

    // The project's node: the file map.
    h.window.openProjectFile(kCode);
    h.window.tree()->setCurrentIndex(h.window.tree()->model()->index(0, 0));
    QTest::keyClick(&h.window, Qt::Key_F9, Qt::ControlModifier);
    DiagramWindow* w = h.window.diagramWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowTitle().contains(u"関連図"_s));
    EXPECT_EQ(w->shownGraph().level, graph::Level::File);
    EXPECT_EQ(w->shownGraph().nodes.size(), 4u);
    EXPECT_TRUE(w->svg().startsWith("<?xml"));

    // Zoom: Ctrl++ and Ctrl+- by a step each, Ctrl+0 to the window, the wheel both ways.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const double start = w->zoom();
    QTest::keyClick(w, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(w->zoom(), start * 1.25, 1e-9);
    QTest::keyClick(w, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NEAR(w->zoom(), start / 1.25, 1e-9);
    QTest::keyClick(w, Qt::Key_0, Qt::ControlModifier);
    const QRectF fitted = w->view()->mapFromScene(w->view()->sceneRect()).boundingRect();
    const QSize viewport = w->view()->viewport()->size();
    EXPECT_TRUE(std::abs(fitted.width() - viewport.width()) <= 3 || std::abs(fitted.height() - viewport.height()) <= 3)
        << fitted.width() << "x" << fitted.height() << " in " << viewport.width() << "x" << viewport.height();
    const double fit = w->zoom();
    const QPointF middle = QPointF(w->view()->viewport()->rect().center());
    QWheelEvent up(middle, w->view()->viewport()->mapToGlobal(middle), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->view()->viewport(), &up);
    EXPECT_NEAR(w->zoom(), fit * 1.25, 1e-9);
    // From a fitted zoom past either bound, a step still goes the way it is asked.
    QTest::keyClick(w, Qt::Key_0, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_LT(w->zoom(), fit);

    // A double-click on a file selects it in the main window's tree.
    QTest::keyClick(w, Qt::Key_0, Qt::ControlModifier);
    const int module = nodeNamed(w, u"modMain.bas"_s);
    ASSERT_GE(module, 0);
    doubleClickNode(w, module);
    EXPECT_TRUE(h.window.tree()->currentIndex().data().toString().startsWith(u"MODMAIN"_s, Qt::CaseInsensitive))
        << h.window.tree()->currentIndex().data().toString().toStdString();
    // In the grid view, its first row.
    h.window.setViewMode(0);
    doubleClickNode(w, module);
    const QModelIndex row = h.window.grid()->currentIndex();
    ASSERT_TRUE(row.isValid());
    EXPECT_TRUE(h.gridRow(row.row()).contains(u"MODMAIN.BAS"_s, Qt::CaseInsensitive))
        << h.gridRow(row.row()).toStdString();
    h.window.setViewMode(3);

    // That file's node and the toolbar button: its procedures, callers and callees.
    QTest::mouseClick(h.window.findChild<QPushButton*>(u"cmd03"_s), Qt::LeftButton);
    EXPECT_EQ(h.window.diagramWindow(), w); // one window
    EXPECT_EQ(w->shownGraph().level, graph::Level::Procedure);
    EXPECT_GE(nodeNamed(w, u"Main"_s), 0);
    EXPECT_GE(nodeNamed(w, u"ByNameTarget"_s), 0); // in frmMain, called by name
    EXPECT_LT(nodeNamed(w, u"Form_Load"_s), 0);    // neither calls modMain nor is called from it

    // A double-click on a procedure opens the comment window at it.
    doubleClickNode(w, nodeNamed(w, u"Helper"_s));
    windows::CommentWindow* comments = h.window.commentWindow();
    ASSERT_TRUE(comments->isVisible());
    EXPECT_EQ(comments->fileLabel(), u"modMain.bas"_s);
    const QModelIndex current = comments->grid()->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(comments->list().cell(current.row(), engine::kCmtProc), u"Helper"_s);

    // Esc closes it.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(h.window.diagramWindow(), nullptr);
}

TEST(DiagramWindow, TheFileMenuSavesThePictureAsSvgAndPng)
{
    test::Harness h;
    h.window.show();
    h.window.openProjectFile(kCode);
    selectTreeNode(h, u"FRMMAIN"_s);
    QTest::keyClick(&h.window, Qt::Key_F9, Qt::ControlModifier);
    DiagramWindow* w = h.window.diagramWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_GE(nodeNamed(w, u"Form_Load"_s), 0);

    QTemporaryDir out;
    const QString svg = out.filePath(u"関連図.svg"_s);
    const QString png = out.filePath(u"関連図.png"_s);
    h.ui.saveAnswers = {svg, png, std::nullopt};
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier); // cancelled: nothing more written
    ASSERT_EQ(h.ui.saveRequests.size(), 3u);
    EXPECT_EQ(h.ui.saveRequests[0].defaultSuffix, u"svg"_s);

    const QByteArray saved = test::readBytes(svg);
    EXPECT_EQ(saved, w->svg());
    QXmlStreamReader xml(saved);
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 100);
    // Not a blank picture: the nodes' outlines are drawn.
    bool dark = false;
    for (int y = 0; y < image.height() && !dark; y += 2)
        for (int x = 0; x < image.width() && !dark; x += 2)
            dark = qGray(image.pixel(x, y)) < 100;
    EXPECT_TRUE(dark);
    EXPECT_TRUE(h.ui.messages.empty()) << h.ui.messageTexts().join(u'\n').toStdString();
}

} // namespace
