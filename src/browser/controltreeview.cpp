/*
 * Draws the control tree in a numbered style. setTreeStyle stores the number, turns root
 * decoration off only for style 0 and lays the rows out again. drawBranches leaves out lines and
 * boxes for style 0, and the delegate strips pictures from items under any style but 7.
 */
#include "controltreeview.h"

#include <QStyleFactory>
#include <QStyledItemDelegate>

using namespace Qt::Literals::StringLiterals;

namespace kivra::browser {

namespace {

// Leaves the picture out unless the style shows pictures.
class PictureDelegate : public QStyledItemDelegate
{
public:
    explicit PictureDelegate(const ControlTreeView* view)
        : QStyledItemDelegate(const_cast<ControlTreeView*>(view)), m_view(view)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Under styles 0 and 6 the decoration flag, icon and size are all cleared, so a row keeps
        // no empty space for a picture.
        if (m_view->treeStyle() != 7) {
            option->features &= ~QStyleOptionViewItem::HasDecoration;
            option->icon = QIcon();
            option->decorationSize = QSize(0, 0);
        }
    }

private:
    const ControlTreeView* m_view;
};

} // namespace

ControlTreeView::ControlTreeView(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setItemDelegate(new PictureDelegate(this));
    // The classic style draws dotted tree lines and plus/minus boxes.
    if (QStyle* classic = QStyleFactory::create(u"Windows"_s)) {
        classic->setParent(this);
        setStyle(classic);
    }
}

void ControlTreeView::setTreeStyle(int style)
{
    m_style = style;
    setRootIsDecorated(style != 0);
    // A relayout and a repaint are needed so that rows already shown take the new decoration and
    // branch drawing.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void ControlTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    if (m_style == 0)
        return; // text only: no lines, no boxes
    QTreeView::drawBranches(painter, rect, index);
}

} // namespace kivra::browser
