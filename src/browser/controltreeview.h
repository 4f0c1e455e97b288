#pragma once

#include <QTreeView>

namespace kivra::browser {

/// The control tree in one of its drawing styles: 0 text only; 6 lines, plus/minus boxes and
/// text; 7 the same with pictures.
class ControlTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit ControlTreeView(QWidget* parent = nullptr);
    void setTreeStyle(int style);
    int treeStyle() const { return m_style; }

protected:
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    int m_style = 7;
};

} // namespace kivra::browser
