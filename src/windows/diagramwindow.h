#pragma once

#include "code/projectcode.h"
#include "code/projectreport.h"
#include "graph/codegraph.h"
#include "output/services.h"

#include <QMainWindow>

#include <functional>

class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QSvgRenderer;
class QGraphicsSvgItem;

namespace kivra::windows {

/// "関連図": the file map of the project, or a file's procedures with their callers and callees,
/// drawn by Graphviz. The wheel and Ctrl++ / Ctrl+- zoom, Ctrl+0 fits the window; a double-click
/// on a procedure opens the comment window at it, on a file selects it in the main window.
class DiagramWindow : public QMainWindow
{
    Q_OBJECT
public:
    /// Opens the comment window on a file (its path as the project names it) at a procedure.
    using ShowProcedure = std::function<void(const QString& path, const QString& procedure)>;
    /// Selects a file (its path as the project names it) in the main window's tree.
    using SelectFile = std::function<void(const QString& path)>;

    DiagramWindow(const output::Services& services, QString projectPath, QString projectCaption, QWidget* mainWindow,
                  ShowProcedure showProcedure, SelectFile selectFile);
    ~DiagramWindow() override;

    /// Places the window and reads the project's code (the progress window shows the files).
    /// False when the project cannot be read (the user was told).
    bool load();
    /// The file map of the whole project.
    void showProject();
    /// The procedures of a file (its path as the project names it: the tree's key) with their
    /// callers and callees; the file map when no file of the project has that path.
    void showFile(const QString& path);

    void zoomIn();
    void zoomOut();
    void fitToWindow();
    double zoom() const;
    void mnu_file_svg();
    void mnu_file_png();

    const graph::Graph& shownGraph() const { return m_graph; }
    const QByteArray& svg() const { return m_svg; }
    QGraphicsView* view() const { return m_view; }
    /// Where a node of the shown graph is drawn, in the view's scene; empty when nowhere.
    QRectF nodeRect(int node) const;
    /// Acts on a node as a double-click on it does.
    void activateNode(int node);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void draw(graph::Graph g);
    void scaleBy(double factor);
    void fitIfLarge();
    int nodeAt(const QPointF& scenePoint) const;
    QString filePath(int file) const;

    output::Services m_services;
    QString m_projectPath;
    QString m_projectCaption;
    QWidget* m_mainWindow;
    ShowProcedure m_showProcedure;
    SelectFile m_selectFile;
    code::ProjectReport m_report;
    code::ProjectCode m_code;
    graph::Graph m_graph;
    QByteArray m_svg;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsView* m_view = nullptr;
    QSvgRenderer* m_renderer = nullptr;
    QGraphicsSvgItem* m_item = nullptr;
    QLabel* m_status = nullptr;
    bool m_fitOnShow = false;
};

} // namespace kivra::windows
