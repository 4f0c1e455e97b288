#pragma once

#include "interaction.h"

class QWidget;

namespace kivra::platform {

/// The user interaction with Qt's message boxes and file dialogs.
class QtInteraction : public Interaction
{
public:
    explicit QtInteraction(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    MessageAnswer message(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons) override;
    std::optional<QString> openFileName(const FileDialogRequest& request) override;
    std::optional<QString> saveFileName(const FileDialogRequest& request) override;
    void setBusy(bool on) override;

    /// "description|pattern|..." as Qt's name filters.
    static QStringList nameFilters(const QString& filter);

private:
    QWidget* m_parent;
};

} // namespace kivra::platform
