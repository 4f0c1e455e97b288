/*
 * Declares the Qt implementation of platform::Interaction. Its message boxes and file dialogs open
 * over one parent widget, which is given at construction or replaced later with setParent.
 * nameFilters is static, so the file-dialog helper can call it without an object.
 */
#pragma once

#include "platform/interaction.h"

class QWidget;

namespace kivra::widgets {

/// The user interaction with Qt's message boxes and file dialogs.
class QtInteraction : public platform::Interaction
{
public:
    explicit QtInteraction(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    platform::MessageAnswer message(const QString& text, const QString& title, platform::MessageIcon icon,
                                    platform::MessageButtons buttons) override;
    std::optional<QString> openFileName(const platform::FileDialogRequest& request) override;
    std::optional<QString> saveFileName(const platform::FileDialogRequest& request) override;
    std::optional<QString> directoryName(const platform::FileDialogRequest& request) override;
    void setBusy(bool on) override;

    /// "description|pattern|..." as Qt's name filters.
    static QStringList nameFilters(const QString& filter);

private:
    QWidget* m_parent;
};

} // namespace kivra::widgets
