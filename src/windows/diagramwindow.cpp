/*
 * Draws the call relations of a project's code as SVG rendered by Graphviz, in a view that zooms
 * by wheel and scrolls by dragging, either for the whole project or around one file. load fills
 * m_report and m_code, which showProject and showFile then turn into a graph for draw. draw trims
 * the graph, converts it to SVG, keeps both, and shows the SVG through the shared QSvgRenderer.
 * Double-clicks are mapped back to graph nodes through the SVG element ids and handed to the
 * ShowProcedure or SelectFile callback. The kept SVG bytes and the renderer back the SVG and PNG
 * exports, and the window deletes itself when closed.
 */
#include "diagramwindow.h"

#include "code/checksettings.h"
#include "code/codereader.h"
#include "dialogs/progressdialog.h"
#include "dialogs/versionbox.h"
#include "graph/graphviz.h"
#include "platform/fileerror.h"
#include "platform/interaction.h"
#include "platform/paths.h"
#include "platform/textwriter.h"
#include "platform/uitext.h"
#include "settings/settingsstore.h"
#include "widgets/busyguard.h"
#include "widgets/menuentry.h"
#include "widgets/twips.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QGraphicsView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QWheelEvent>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kivra::windows {

namespace {

namespace text {
const platform::UiText kTitle{QT_TRANSLATE_NOOP("Kivra", "関連図")};
const platform::UiText kSaveSvg{QT_TRANSLATE_NOOP("Kivra", "SVG ファイルに保存(&S)...")};
const platform::UiText kSavePng{QT_TRANSLATE_NOOP("Kivra", "PNG ファイルに保存(&P)...")};
const platform::UiText kMenuView{QT_TRANSLATE_NOOP("Kivra", "表示(&V)")};
const platform::UiText kZoomIn{QT_TRANSLATE_NOOP("Kivra", "拡大(&I)")};
const platform::UiText kZoomOut{QT_TRANSLATE_NOOP("Kivra", "縮小(&O)")};
const platform::UiText kFit{QT_TRANSLATE_NOOP("Kivra", "画面に合わせる(&F)")};
const platform::UiText kSvgFilter{QT_TRANSLATE_NOOP("Kivra", "SVG ファイル (*.svg)")};
const platform::UiText kPngFilter{QT_TRANSLATE_NOOP("Kivra", "PNG ファイル (*.png)")};
const platform::UiText kUnreadable{QT_TRANSLATE_NOOP("Kivra", "プロジェクトファイルを読めません。\n%1")};
const platform::UiText kNotDrawn{QT_TRANSLATE_NOOP("Kivra", "図を描けませんでした。\n%1")};
const platform::UiText kNotSaved{QT_TRANSLATE_NOOP("Kivra", "ファイルを書き込めません。\n%1")};
const platform::UiText kNoImage{QT_TRANSLATE_NOOP("Kivra", "画像を作れませんでした (メモリが足りません)")};
const platform::UiText kNoCalls{QT_TRANSLATE_NOOP("Kivra", "%1 のプロシージャには呼び出しの関係がありません")};
const platform::UiText kShown{QT_TRANSLATE_NOOP("Kivra", "ノード %1 個、線 %2 本。ダブルクリックで開きます")};
} // namespace text

// The most nodes the window draws: the file map of a project of thousands of files is drawn
// with its busiest, and says what it left out.
constexpr int kMaxNodes = 300;
// Passed to keepBusiest together with kMaxNodes before each drawing.
constexpr int kMaxEdges = 1000;
// Factor per zoom step and per wheel notch of 120 units. Two steps in give 1.25 × 1.25 = 1.5625.
constexpr double kStep = 1.25;

} // namespace

DiagramWindow::DiagramWindow(const output::Services& services, QString projectPath, QString projectCaption,
                             QWidget* mainWindow, ShowProcedure showProcedure, SelectFile selectFile)
    : QMainWindow(nullptr), m_services(services), m_projectPath(std::move(projectPath)),
      m_projectCaption(std::move(projectCaption)), m_mainWindow(mainWindow), m_showProcedure(std::move(showProcedure)),
      m_selectFile(std::move(selectFile))
{
    setObjectName(u"Kivra_G"_s);
    setWindowTitle(text::kTitle);
    setAttribute(Qt::WA_DeleteOnClose);

    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(u"picDiagram"_s);
    m_view->setDragMode(QGraphicsView::ScrollHandDrag);
    m_view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_view->setBackgroundBrush(Qt::white);
    // Wheel and mouse events arrive at the viewport, not at the QGraphicsView itself, so the
    // filter goes on the viewport.
    m_view->viewport()->installEventFilter(this);
    setCentralWidget(m_view);
    m_renderer = new QSvgRenderer(this);
    m_status = new QLabel(this);
    m_status->setObjectName(u"staDiagram"_s);
    statusBar()->addWidget(m_status, 1);

    widgets::MenuBuilder add(this);
    QMenu* file = add.menu(widgets::fileMenu::kMenu);
    add(file, u"mnu_file_svg"_s, text::kSaveSvg, QKeySequence(u"Ctrl+S"_s), [this] { mnu_file_svg(); });
    add(file, u"mnu_file_png"_s, text::kSavePng, QKeySequence(u"Ctrl+P"_s), [this] { mnu_file_png(); });
    file->addSeparator();
    add(file, u"mnu_file_close"_s, widgets::fileMenu::kClose, QKeySequence(u"Ctrl+H"_s), [this] { close(); });
    QMenu* view = add.menu(text::kMenuView);
    // setShortcuts replaces the single key given to add, which is why Ctrl++ is listed again.
    QAction* in = add(view, u"mnu_view_in"_s, text::kZoomIn, QKeySequence(u"Ctrl++"_s), [this] { zoomIn(); });
    // Ctrl+= as well: on most keyboards "+" is a shifted key.
    in->setShortcuts({QKeySequence(u"Ctrl++"_s), QKeySequence(u"Ctrl+="_s), QKeySequence(u"Ctrl+Shift+="_s),
                      QKeySequence(u"Ctrl+Shift+;"_s)});
    add(view, u"mnu_view_out"_s, text::kZoomOut, QKeySequence(u"Ctrl+-"_s), [this] { zoomOut(); });
    add(view, u"mnu_view_fit"_s, text::kFit, QKeySequence(u"Ctrl+0"_s), [this] { fitToWindow(); });
    dialogs::addHelpMenu(this, m_services.launcher, m_services.interaction, m_services.state, QString(),
                         u"menu_help_help"_s, u"mnu_help_Ver"_s);
    resize(widgets::twipsToPixelsX(this, 11000), widgets::twipsToPixelsY(this, 7000) + menuBar()->sizeHint().height());
}

DiagramWindow::~DiagramWindow() = default;

// m_report and m_code are emptied before reading, so a failed read leaves no data from an earlier
// project. Both busy guards and the progress window end with the block, before any message is
// shown. On failure the first warning is shown, or an empty string when there is none.
bool DiagramWindow::load()
{
    widgets::placeBeside(this, m_mainWindow, 1200, 1600);
    bool read = false;
    {
        // The main window too: while the files are read, opening another project there would
        // change what is being read.
        widgets::BusyGuard busy(this);
        widgets::BusyGuard mainBusy(m_mainWindow);
        dialogs::ProgressDialog progress(m_services.state, m_mainWindow);
        progress.setCancelEnabled(false);
        m_report = {};
        m_code = {};
        read =
            code::readProjectCode(m_projectPath, m_report, m_code,
                                  code::storedCheckSettings(m_services.settings.filePath(u"Kivra.ini"_s)), &progress);
    }
    if (!read) {
        m_services.interaction.message(text::kUnreadable.arg(m_report.warnings.value(0)), QString(),
                                       platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
        return false;
    }
    return true;
}

void DiagramWindow::showProject()
{
    graph::Graph g = graph::fileGraph(m_code);
    g.title = m_report.name;
    setWindowTitle(text::kTitle + u" "_s + m_projectCaption);
    draw(std::move(g));
}

// Paths are compared as cleaned absolute paths, ignoring case. The loop stops at the shorter of
// the two file lists. A path that matches no file falls back to the whole-project map.
void DiagramWindow::showFile(const QString& path)
{
    const QString wanted = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (size_t f = 0; f < m_report.files.size() && f < m_code.files.size(); ++f) {
        if (QDir::cleanPath(QFileInfo(m_report.files[f].path).absoluteFilePath())
                .compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        graph::Graph g = graph::fileNeighbourhood(m_code, int(f));
        setWindowTitle(text::kTitle + u" "_s + m_report.files[f].name);
        if (g.nodes.empty()) {
            // Nothing calls or is called: the file alone, said so.
            g = graph::neighbourhood(graph::fileGraph(m_code), {int(f)}, 1);
            g.title = text::kNoCalls.arg(m_report.files[f].name);
        }
        draw(std::move(g));
        return;
    }
    showProject();
}

// keepBusiest runs before toSvg, so the drawing and m_graph hold the same trimmed node list that
// nodeRect indexes. Clearing the scene deletes the old item, which is why m_item is nulled at
// once. On failure m_item stays null, which disables fitting, node lookup and PNG export.
void DiagramWindow::draw(graph::Graph g)
{
    graph::keepBusiest(g, kMaxNodes, kMaxEdges);
    QString error;
    QByteArray svg = graph::toSvg(g, &error);
    m_scene->clear();
    m_item = nullptr;
    m_graph = std::move(g);
    m_svg = std::move(svg);
    if (m_svg.isEmpty() || !m_renderer->load(m_svg)) {
        m_status->setText(QString());
        m_services.interaction.message(text::kNotDrawn.arg(error), QString(), platform::MessageIcon::Exclamation,
                                       platform::MessageButtons::Ok);
        return;
    }
    m_item = new QGraphicsSvgItem();
    m_item->setSharedRenderer(m_renderer);
    m_scene->addItem(m_item);
    // Scrolling is bounded by the drawing's bounds.
    m_scene->setSceneRect(m_item->boundingRect());
    m_status->setText(text::kShown.arg(m_graph.nodes.size()).arg(m_graph.edges.size()));
    // Every new drawing starts at zoom 1 before any fit.
    m_view->resetTransform();
    // The view has its size only once the window is shown.
    m_fitOnShow = !isVisible();
    if (!m_fitOnShow)
        fitIfLarge();
}

// For example, a 2000×900 drawing in a 1000×700 viewport is fitted, while an 800×600 drawing stays
// at 1:1.
void DiagramWindow::fitIfLarge()
{
    // A small picture at its own size; a big one made to fit, to be zoomed into.
    if (!m_item)
        return;
    const QRectF r = m_item->boundingRect();
    if (r.width() > m_view->viewport()->width() || r.height() > m_view->viewport()->height())
        fitToWindow();
}

void DiagramWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_fitOnShow) {
        m_fitOnShow = false;
        fitIfLarge();
    }
}

// Worked example at now = 1 and factor 1.25: min(1.25, max(1, 8)) = 1.25. After a fit to 10,
// zooming in gives min(12.5, 10) = 10, so nothing changes. At 0.03, zooming out gives max(0.024,
// 0.03) = 0.03, which is also unchanged. The view is scaled by the ratio, because scale()
// multiplies the current transform.
void DiagramWindow::scaleBy(double factor)
{
    const double now = zoom();
    // Between a twentieth and eight times: beyond either a picture is only white or one letter.
    // Fitting the window may have gone past a bound: a step never goes the other way then.
    const double next =
        factor < 1 ? std::max(now * factor, std::min(now, 0.05)) : std::min(now * factor, std::max(now, 8.0));
    if (next != now)
        m_view->scale(next / now, next / now);
}

void DiagramWindow::zoomIn()
{
    scaleBy(kStep);
}

void DiagramWindow::zoomOut()
{
    scaleBy(1 / kStep);
}

void DiagramWindow::fitToWindow()
{
    if (m_item)
        m_view->fitInView(m_item, Qt::KeepAspectRatio);
}

// m11 is the horizontal scale. scaleBy and fitInView with KeepAspectRatio scale both axes alike,
// so it stands for both.
double DiagramWindow::zoom() const
{
    return m_view->transform().m11();
}

// Maps a node's bounds from SVG coordinates to item coordinates, shifted by the viewBox origin and
// scaled by item size over viewBox size. With viewBox (0,0,200,100) and an item of 400×200, sx =
// sy = 2, so (10,20,30,10) becomes (20,40,60,20). The item sits at the scene origin, so these are
// also scene coordinates.
QRectF DiagramWindow::nodeRect(int node) const
{
    if (!m_item || node < 0 || size_t(node) >= m_graph.nodes.size())
        return {};
    // Graphviz names a node's group "node<N>", N counting from one in the order they were made.
    const QString id = u"node"_s + QString::number(node + 1);
    if (!m_renderer->elementExists(id))
        return {};
    const QRectF inDrawing = m_renderer->transformForElement(id).mapRect(m_renderer->boundsOnElement(id));
    const QRectF box = m_renderer->viewBoxF();
    const QRectF item = m_item->boundingRect();
    if (box.width() <= 0 || box.height() <= 0)
        return {};
    const double sx = item.width() / box.width();
    const double sy = item.height() / box.height();
    return QRectF((inDrawing.x() - box.x()) * sx, (inDrawing.y() - box.y()) * sy, inDrawing.width() * sx,
                  inDrawing.height() * sy);
}

// The nodes are checked in order and the first rectangle that contains the point wins. -1 means no
// node, which activateNode ignores.
int DiagramWindow::nodeAt(const QPointF& scenePoint) const
{
    for (size_t i = 0; i < m_graph.nodes.size(); ++i)
        if (nodeRect(int(i)).contains(scenePoint))
            return int(i);
    return -1;
}

QString DiagramWindow::filePath(int file) const
{
    return file >= 0 && size_t(file) < m_report.files.size() ? m_report.files[size_t(file)].path : QString();
}

// A node without a file is ignored. A node with a procedure goes to m_showProcedure with its label
// as the procedure name; any other node goes to m_selectFile. Either callback may be empty.
void DiagramWindow::activateNode(int node)
{
    if (node < 0 || size_t(node) >= m_graph.nodes.size())
        return;
    const graph::Node& n = m_graph.nodes[size_t(node)];
    if (n.file < 0)
        return;
    if (n.procedure >= 0) {
        if (m_showProcedure)
            m_showProcedure(filePath(n.file), n.label);
    } else if (m_selectFile) {
        m_selectFile(filePath(n.file));
    }
}

// A vertical wheel notch of 120 scales by 1.25, 240 scales by 1.5625, and -120 scales by 0.8.
// Returning true keeps the view from scrolling on that wheel event. A double-click is consumed
// even when it misses every node.
bool DiagramWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::Wheel) {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            const int delta = wheel->angleDelta().y();
            if (delta == 0)
                return false; // sideways: the view scrolls
            scaleBy(std::pow(kStep, delta / 120.0));
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            activateNode(nodeAt(m_view->mapToScene(mouse->position().toPoint())));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Writes the kept SVG bytes unchanged. The name offered is the project file's base name with .svg,
// in save_dir.
void DiagramWindow::mnu_file_svg()
{
    if (m_svg.isEmpty())
        return;
    const auto path =
        m_services.interaction.saveFileName({text::kSaveSvg, text::kSvgFilter, m_services.state.save_dir,
                                             QFileInfo(m_projectPath).completeBaseName() + u".svg"_s, u"svg"_s});
    if (!path)
        return;
    QString error;
    if (!platform::TextWriter::saveBytes(*path, m_svg, &error))
        m_services.interaction.message(text::kNotSaved.arg(platform::fileErrorMessage(*path, error)), QString(),
                                       platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
}

// Example: a 3000×1500 item gives 6000×3000 at scale 1, while a 6000×2000 item gives 12000×4000,
// scaled by 8000/12000 to 8000×2666. The inner block ends the painter before the image is encoded.
// Empty bytes, from a null image or a failed PNG encoding, are reported as kNoImage.
void DiagramWindow::mnu_file_png()
{
    if (!m_item)
        return;
    const auto path =
        m_services.interaction.saveFileName({text::kSavePng, text::kPngFilter, m_services.state.save_dir,
                                             QFileInfo(m_projectPath).completeBaseName() + u".png"_s, u"png"_s});
    if (!path)
        return;
    // At twice the drawing's own size: sharp when printed or zoomed; a huge drawing scaled down
    // as a whole (never stretched) to at most 8000 pixels a side.
    const QSizeF size = m_item->boundingRect().size() * 2;
    const double scale = std::min(1.0, 8000.0 / std::max({size.width(), size.height(), 1.0}));
    const QSize pixels(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale)));
    QImage image(pixels, QImage::Format_ARGB32);
    QByteArray bytes;
    if (!image.isNull()) {
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            m_renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            bytes.clear();
    }
    QString error;
    if (bytes.isEmpty())
        error = text::kNoImage;
    else if (!platform::TextWriter::saveBytes(*path, bytes, &error))
        error = platform::fileErrorMessage(*path, error);
    if (!error.isEmpty())
        m_services.interaction.message(text::kNotSaved.arg(error), QString(), platform::MessageIcon::Exclamation,
                                       platform::MessageButtons::Ok);
}

// With WA_DeleteOnClose, closing on Escape also deletes the window.
void DiagramWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace kivra::windows
