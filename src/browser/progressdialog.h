#pragma once

#include "engine/progresssink.h"
#include "engine/runstate.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace kivra::browser {

/// The progress window "途中経過": the file being read, and a cancel button that sets
/// cancel_flg (only the project load looks at it).
class ProgressDialog : public QDialog, public engine::ProgressSink
{
    Q_OBJECT
public:
    ProgressDialog(engine::RunState& state, QWidget* mainWindow);

    /// Shows the file, lets pending events run (a click on the cancel button is handled here)
    /// and repaints at once.
    void setFile(const QString& file) override;
    void setCancelEnabled(bool enabled);

    QLabel* fileLabel() const { return m_lab01; }
    QPushButton* cancelButton() const { return m_cmd01; }

private:
    engine::RunState& m_state;
    QLabel* m_lab01;
    QPushButton* m_cmd01;
};

} // namespace kivra::browser
