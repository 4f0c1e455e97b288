#include "gridcolumns.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QToolTip>

#include <algorithm>

namespace kivra::widgets {

namespace {
// Fitting looks at this many rows at most, spread over the grid: a grid of tens of thousands of
// controls is fitted at once, and its columns still show what they mostly hold.
constexpr int kSampledRows = 500;
// Room for the cell's margins and its focus frame.
constexpr int kCellPadding = 12;
} // namespace

GridColumns::GridColumns(QTableView* view, Load load, Save save)
    : QObject(view), m_view(view), m_viewport(view->viewport()), m_headerViewport(view->horizontalHeader()->viewport()),
      m_load(std::move(load)), m_save(std::move(save))
{
    const int columns = view->model()->columnCount();
    for (int c = 0; c < columns; ++c) {
        m_minimum.push_back(view->columnWidth(c));
        m_userWidth.push_back(m_load ? m_load(c) : std::nullopt);
    }
    QHeaderView* header = view->horizontalHeader();
    header->setStretchLastSection(true);
    m_headerViewport->installEventFilter(this);
    m_viewport->installEventFilter(this);
    m_view->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // The last column follows the others' widths by itself.
        if (m_dragging && column != lastVisibleColumn())
            userResized(column, width);
    });
    // A drag resizes a column many times over: the width is written once the user has let go.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(300);
    connect(&m_saveTimer, &QTimer::timeout, this, &GridColumns::saveUserWidths);
    connect(view->model(), &QAbstractItemModel::modelReset, this, &GridColumns::fit);
    fit();
}

GridColumns::~GridColumns()
{
    saveUserWidths();
}

void GridColumns::saveUserWidths()
{
    for (int column : m_unsaved)
        if (m_save && m_userWidth[size_t(column)])
            m_save(column, *m_userWidth[size_t(column)]);
    m_unsaved.clear();
}

int GridColumns::widthCap() const
{
    return m_view->fontMetrics().height() * 24;
}

void GridColumns::fit()
{
    // A grid the window does not show is fitted when it is shown again: its columns are seen
    // then, and a load whose grid stays hidden does not measure its texts.
    m_fitDue = m_view->isHidden();
    if (m_fitDue)
        return;
    const QAbstractItemModel* model = m_view->model();
    const QFontMetrics metrics = m_view->fontMetrics();
    // The files, parents and kinds of a grid repeat from row to row: each text is measured once.
    QHash<QString, int> advances;
    const auto advance = [&](const QString& text) {
        auto found = advances.constFind(text);
        if (found == advances.constEnd())
            found = advances.insert(text, metrics.horizontalAdvance(text));
        return *found;
    };
    const int rows = model->rowCount();
    const int step = std::max(1, rows / kSampledRows);
    const int lastVisible = lastVisibleColumn();
    for (int c = 0; c < int(m_minimum.size()); ++c) {
        // The last one stretches; setting its width would only fight the header.
        if (m_view->isColumnHidden(c) || c == lastVisible)
            continue;
        if (const auto& chosen = m_userWidth[size_t(c)]) {
            m_view->setColumnWidth(c, *chosen);
            continue;
        }
        int content = metrics.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()) + 2 * kCellPadding;
        for (int r = 0; r < rows; r += step)
            content = std::max(content, advance(model->index(r, c).data().toString()) + kCellPadding);
        m_view->setColumnWidth(c,
                               std::clamp(content, m_minimum[size_t(c)], std::max(m_minimum[size_t(c)], widthCap())));
    }
}

int GridColumns::lastVisibleColumn() const
{
    for (int c = int(m_minimum.size()) - 1; c >= 0; --c)
        if (!m_view->isColumnHidden(c))
            return c;
    return -1;
}

void GridColumns::userResized(int column, int width)
{
    m_userWidth[size_t(column)] = width;
    m_unsaved.insert(column);
    m_saveTimer.start();
}

bool GridColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::ShowToParent && m_fitDue)
            fit();
        return false;
    }
    if (watched == m_headerViewport) {
        // Only a width set with the mouse is the user's; the others come from fitting and from
        // the last column's stretching with the window.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_dragging = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_dragging = false;
        return false;
    }
    if (watched == m_viewport && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = m_view->indexAt(help->pos());
        const QString text = index.data().toString();
        const QRect cell = m_view->visualRect(index);
        if (index.isValid() && m_view->fontMetrics().horizontalAdvance(text) + kCellPadding > cell.width())
            QToolTip::showText(help->globalPos(), text, m_view->viewport(), cell);
        else
            QToolTip::hideText();
        return true;
    }
    return false;
}

} // namespace kivra::widgets
