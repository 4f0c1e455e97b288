#pragma once

#include "engine/progresssink.h"
#include "settings/runstate.h"

#include <QDialog>
#include <QLabel>

class QProgressBar;
class QPushButton;

namespace kivra::dialogs {

/// A label that keeps its whole text but shows a text too long for it cut in the middle, so that
/// both the start of a path and the file name at its end stay in sight.
class MiddleElidedLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    /// What the label shows at its present width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The progress window "途中経過": the file being read, and a cancel button that sets
/// cancel_flg (only the project load looks at it).
class ProgressDialog : public QDialog, public engine::ProgressSink
{
    Q_OBJECT
public:
    ProgressDialog(settings::RunState& state, QWidget* mainWindow);

    /// Shows the file and lets pending events run (what changed is painted, a click on the
    /// cancel button is handled); shows the window, painted at once, when it is not shown.
    void setFile(const QString& file) override;
    /// "current / total" and the bar; nothing shown for 0 of 0.
    void setCount(int current, int total) override;
    void setCancelEnabled(bool enabled);

    MiddleElidedLabel* fileLabel() const { return m_lab01; }
    QLabel* countLabel() const { return m_count; }
    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cmd01; }

private:
    settings::RunState& m_state;
    MiddleElidedLabel* m_lab01;
    QLabel* m_count;
    QProgressBar* m_bar;
    QPushButton* m_cmd01;
};

} // namespace kivra::dialogs
