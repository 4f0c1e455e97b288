#pragma once

#include "engine/progresssink.h"
#include "settings/runstate.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>

#include <chrono>

class QProgressBar;
class QPushButton;

namespace kivra::dialogs {

/// A one-line label whose size hint is measured once from a sample text rather than from each
/// text it is given: a label that changes for every file then costs no layout of its window, and
/// the window keeps its shape.
class SteadyLabel : public QLabel
{
    Q_OBJECT
public:
    /// sample: the widest text expected (a Japanese letter in it makes room for a taller font).
    explicit SteadyLabel(QString sample, QWidget* parent = nullptr);
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_hint; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void measure();
    QString m_sample;
    QSize m_hint;
};

/// A label that keeps its whole text but shows a text too long for it cut in the middle, so that
/// both the start of a path and the file name at its end stay in sight.
class MiddleElidedLabel : public SteadyLabel
{
    Q_OBJECT
public:
    explicit MiddleElidedLabel(QWidget* parent = nullptr);
    /// What the label shows at its present width.
    QString shownText() const;
    /// Any width will do: the text is cut to fit.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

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
    /// Shows the file as setFile() does when the window's events last ran at least the pace
    /// ago (or it is not shown); otherwise only sets its text, to be painted with a later file's
    /// or by catchUp(). The screen shows no more than a file a frame anyway.
    void passFile(const QString& file) override;
    void catchUp() override;
    /// The least time between two runs of the events while files are passed: a frame of the
    /// screen, 16 ms, unless said otherwise for the windows made from then on (0: every file
    /// passed is shown as setFile() shows it, for a caller that follows every file).
    void setPace(std::chrono::milliseconds pace) { m_pace = pace; }
    static void setPaceOfNewWindows(std::chrono::milliseconds pace);
    static std::chrono::milliseconds paceOfNewWindows();
    /// "current / total" and the bar (which moves with the next file's name); nothing shown for
    /// 0 of 0.
    void setCount(int current, int total) override;
    void setCancelEnabled(bool enabled);

    MiddleElidedLabel* fileLabel() const { return m_lab01; }
    QLabel* countLabel() const { return m_count; }
    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cmd01; }

private:
    void showFile(const QString& file);
    /// Lets pending events run (what changed is painted, a click on the cancel button handled),
    /// and shows the window, painted at once, when it is not shown.
    void letEventsRun();

    settings::RunState& m_state;
    std::chrono::milliseconds m_pace;
    QElapsedTimer m_sinceEvents;
    bool m_behind = false; // a file passed is not shown yet
    MiddleElidedLabel* m_lab01;
    SteadyLabel* m_count;
    QProgressBar* m_bar;
    int m_barMaximum = 1; // the bar's range and value, set when the events run
    int m_barValue = 0;
    QPushButton* m_cmd01;
};

} // namespace kivra::dialogs
