#include "progressdialog.h"

#include "platform/uitext.h"
#include "widgets/treeicons.h"
#include "widgets/twips.h"

#include <QCoreApplication>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivra::dialogs {

namespace {
const platform::UiText kCaption{QT_TRANSLATE_NOOP("Kivra", "途中経過")};
const platform::UiText kAnalysing{QT_TRANSLATE_NOOP("Kivra", "を解析しています。")};
const platform::UiText kCancel{QT_TRANSLATE_NOOP("Kivra", "中止")};
std::chrono::milliseconds g_paceOfNewWindows{16};
} // namespace

void ProgressDialog::setPaceOfNewWindows(std::chrono::milliseconds pace)
{
    g_paceOfNewWindows = pace;
}

std::chrono::milliseconds ProgressDialog::paceOfNewWindows()
{
    return g_paceOfNewWindows;
}

SteadyLabel::SteadyLabel(QString sample, QWidget* parent) : QLabel(parent), m_sample(std::move(sample))
{
    measure();
}

void SteadyLabel::measure()
{
    QLabel probe(m_sample);
    probe.setFont(font());
    probe.setContentsMargins(contentsMargins());
    m_hint = probe.sizeHint();
}

void SteadyLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        measure();
        updateGeometry();
    }
}

// A line of Latin and Japanese letters: a Japanese path may need a taller fallback font.
MiddleElidedLabel::MiddleElidedLabel(QWidget* parent) : SteadyLabel(u"Ag漢ｱ"_s, parent) {}

QString MiddleElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void MiddleElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawText(contentsRect(), int(alignment()), shownText());
}

ProgressDialog::ProgressDialog(settings::RunState& state, QWidget* mainWindow)
    : QDialog(nullptr), m_state(state), m_pace(g_paceOfNewWindows)
{
    // No parent: the window that starts a long operation is disabled meanwhile, and a child
    // window would be disabled with it, cancel button and all.
    setObjectName(u"Kivra_M"_s);
    setWindowTitle(kCaption);
    setModal(false);
    auto* image = new QLabel(this);
    image->setObjectName(u"Image1"_s);
    image->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    m_lab01 = new MiddleElidedLabel(this);
    m_lab01->setObjectName(u"lab01"_s);
    // Wide enough for a usual project path; a longer one is cut in the middle.
    m_lab01->setMinimumWidth(480);
    auto* lab02 = new QLabel(kAnalysing, this);
    lab02->setObjectName(u"lab02"_s);
    m_cmd01 = new QPushButton(kCancel, this);
    m_cmd01->setObjectName(u"cmd01"_s);
    connect(m_cmd01, &QPushButton::clicked, this, [this] { m_state.cancel_flg = true; });

    m_count = new SteadyLabel(u"000000 / 000000"_s, this);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_count->setObjectName(u"count"_s);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(u"bar"_s);
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 1);
    m_bar->setValue(0);

    auto* text = new QVBoxLayout;
    text->addWidget(m_lab01);
    text->addWidget(lab02);
    auto* count = new QHBoxLayout;
    count->addWidget(m_bar, 1);
    count->addWidget(m_count);
    text->addLayout(count);
    auto* top = new QHBoxLayout;
    top->addWidget(image, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_cmd01, 0, Qt::AlignHCenter);
    adjustSize();
    widgets::placeBeside(this, mainWindow, 900, 1200);
}

void ProgressDialog::setCount(int current, int total)
{
    m_count->setText(total > 0 ? u"%1 / %2"_s.arg(current).arg(total) : QString());
    // The bar moves when the events run, with the file's name: a bar that moves a pixel repaints
    // itself, and whatever else of the window changed, at once, which showed the count of a file
    // beside the name of the one before.
    m_barMaximum = std::max(total, 1);
    m_barValue = std::clamp(current, 0, m_barMaximum);
}

void ProgressDialog::setFile(const QString& file)
{
    showFile(file);
    letEventsRun();
}

void ProgressDialog::passFile(const QString& file)
{
    showFile(file);
    if (!isVisible() || !m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= m_pace.count())
        letEventsRun();
    else
        m_behind = true;
}

void ProgressDialog::catchUp()
{
    if (m_behind)
        letEventsRun();
}

void ProgressDialog::showFile(const QString& file)
{
    m_lab01->setText(file);
    m_lab01->setToolTip(file);
}

void ProgressDialog::letEventsRun()
{
    m_behind = false;
    m_bar->setRange(0, m_barMaximum);
    m_bar->setValue(m_barValue);
    QCoreApplication::processEvents();
    // The events let run paint what changed; the window is painted whole only when it appears
    // (again, if it was closed meanwhile): a whole repaint for every file took longer than
    // reading most files.
    if (!isVisible()) {
        show();
        repaint();
    }
    m_sinceEvents.start();
}

void ProgressDialog::setCancelEnabled(bool enabled)
{
    m_cmd01->setEnabled(enabled);
}

} // namespace kivra::dialogs
