#pragma once

#include "engine/controlrows.h"

#include "widgets/sheetmodel.h"

#include <QStringList>

namespace kivra::browser {

/// Shows the control grid's rows, kept as their code page 932 bytes: a cell becomes text only
/// when a view asks for it, so a project of many thousand controls is shown at once.
class ControlGridModel : public widgets::HeadedTableModel
{
    Q_OBJECT
public:
    ControlGridModel(const engine::ControlRows& rows, QStringList headers, QObject* parent = nullptr)
        : HeadedTableModel(std::move(headers), parent), m_rows(&rows)
    {
    }

    /// Call after the rows have changed.
    void reset(const engine::ControlRows& rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const engine::ControlRows* m_rows;
};

} // namespace kivra::browser
