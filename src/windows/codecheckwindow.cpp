/*
 * Reads a project's code and shows what it found in two stacked, sortable grids: findings, which
 * can be filtered to one rule, and per-procedure metrics. load reads the project under busy guards
 * and then calls fill. fill rebuilds both Sheets and, beside them, m_places, which gives each
 * sheet row's file index and procedure. Because each grid views its sheet through a sorting and
 * filtering proxy, a double click maps the view row back to the sheet row before asking the caller
 * to show that procedure. The settings dialog writes its choices to Kivra.ini and reads the whole
 * project again, and saving exports the list as currently shown.
 */
#include "codecheckwindow.h"

#include "code/checksettings.h"
#include "code/codereader.h"
#include "dialogs/columnmemory.h"
#include "dialogs/progressdialog.h"
#include "dialogs/versionbox.h"
#include "platform/inifile.h"
#include "platform/interaction.h"
#include "platform/uitext.h"
#include "settings/settingsstore.h"
#include "widgets/busyguard.h"
#include "widgets/menuentry.h"
#include "widgets/sheetmodel.h"
#include "widgets/twips.h"
#include "windows/exportfile.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kivra::windows {

namespace {

namespace text {
const platform::UiText kTitle{QT_TRANSLATE_NOOP("Kivra", "コード診断")};
// Index 0 is the findings list and index 1 the metrics list, the same numbers switchList takes.
const platform::UiText kButtons[2] = {QT_TRANSLATE_NOOP("Kivra", "指摘"), QT_TRANSLATE_NOOP("Kivra", "メトリクス")};
const platform::UiText kAllRules{QT_TRANSLATE_NOOP("Kivra", "すべての規則")};
const platform::UiText kMenuOptions{QT_TRANSLATE_NOOP("Kivra", "ｵﾌﾟｼｮﾝ(&O)")};
const platform::UiText kSettings{QT_TRANSLATE_NOOP("Kivra", "診断の設定(&S)...")};
const platform::UiText kSettingsTitle{QT_TRANSLATE_NOOP("Kivra", "コード診断の設定")};
const platform::UiText kRulesLabel{QT_TRANSLATE_NOOP("Kivra", "使う規則")};
const platform::UiText kComplexity{QT_TRANSLATE_NOOP("Kivra", "複雑度の上限")};
const platform::UiText kStatements{QT_TRANSLATE_NOOP("Kivra", "文の数の上限")};
const platform::UiText kNesting{QT_TRANSLATE_NOOP("Kivra", "入れ子の上限")};
// Filled in countsText with the error, warning and note counts, in that order.
const platform::UiText kCounts{QT_TRANSLATE_NOOP("Kivra", "エラー %1 件　警告 %2 件　注意 %3 件")};
// The severities as the window shows them, in the order of code::Severity; the files written
// for tools keep the rule files' own words (error, warning, note).
const platform::UiText kSeverities[3] = {QT_TRANSLATE_NOOP("Kivra", "エラー"), QT_TRANSLATE_NOOP("Kivra", "警告"),
                                         QT_TRANSLATE_NOOP("Kivra", "注意")};
// %1 is the first of the report's warnings, or empty when there are none.
const platform::UiText kUnreadable{QT_TRANSLATE_NOOP("Kivra", "プロジェクトファイルを読み込めませんでした。\n%1")};
} // namespace text

// List 0 gets the six findings headers and any other list the eleven metrics headers. The number
// of headers sets each sheet's column count, and fill's rows give one cell per header.
QStringList listHeaders(int list)
{
    if (list == 0)
        return {Ui::tr("ファイル名"), Ui::tr("行"),     Ui::tr("手続き"),
                Ui::tr("規則"),       Ui::tr("重要度"), Ui::tr("内容", "message of a finding")};
    return platform::translated({QT_TRANSLATE_NOOP("Kivra", "ファイル名"), QT_TRANSLATE_NOOP("Kivra", "手続き"),
                                 QT_TRANSLATE_NOOP("Kivra", "種別"), QT_TRANSLATE_NOOP("Kivra", "開始行"),
                                 QT_TRANSLATE_NOOP("Kivra", "終了行"), QT_TRANSLATE_NOOP("Kivra", "行数"),
                                 QT_TRANSLATE_NOOP("Kivra", "文数"), QT_TRANSLATE_NOOP("Kivra", "複雑度"),
                                 QT_TRANSLATE_NOOP("Kivra", "入れ子"), QT_TRANSLATE_NOOP("Kivra", "引数"),
                                 QT_TRANSLATE_NOOP("Kivra", "コメント行")});
}
// Right-aligned columns: in findings the line number, in metrics every column from the start line
// on.
const std::vector<int> kNumeric[2] = {{1}, {3, 4, 5, 6, 7, 8, 9, 10}};
// Character widths, one per column of each list.
const std::vector<double> kWidths[2] = {{12, 5, 14, 16, 7, 40}, {12, 16, 9, 6, 6, 6, 6, 6, 6, 5, 7}};
// Index of the rule cell in a findings row, which the rule box filters on.
constexpr int kRuleColumn = 3;

// Rows in the order of a column: numbers as numbers, texts as the locale orders them.
class SortedList : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // When both cells are whole numbers they compare as numbers, so "9" sorts before "10", which
    // text order would reverse. Any other pair uses the locale's text order.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const QString a = left.data().toString();
        const QString b = right.data().toString();
        bool aNumber = false, bNumber = false;
        const qlonglong x = a.toLongLong(&aNumber);
        const qlonglong y = b.toLongLong(&bNumber);
        if (aNumber && bNumber)
            return x < y;
        return QString::localeAwareCompare(a, b) < 0;
    }
};

// The procedure of a file a line stands in, or none.
QString procedureAt(const code::CodeFile& file, int line)
{
    for (const code::Procedure& p : file.code.procedures)
        if (p.metrics.firstLine <= line && line <= p.lastLine)
            return p.name;
    return {};
}

// The rules to use and the limits, as the user sets them.
class SettingsDialog : public QDialog
{
public:
    // Each rule becomes a checkable item that stores its id in Qt::UserRole, so settings() reads
    // the id back without parsing the shown text.
    SettingsDialog(const code::CheckSettings& settings, QWidget* parent) : QDialog(parent)
    {
        setObjectName(u"CheckSettings"_s);
        setWindowTitle(text::kSettingsTitle);
        auto* layout = new QFormLayout(this);
        m_rules = new QListWidget(this);
        m_rules->setObjectName(u"lstRules"_s);
        for (const code::Rule& rule : code::rules()) {
            auto* item = new QListWidgetItem(rule.id + Ui::tr("　") + rule.description(), m_rules);
            item->setData(Qt::UserRole, rule.id);
            item->setCheckState(settings.enabled(rule.id) ? Qt::Checked : Qt::Unchecked);
        }
        layout->addRow(text::kRulesLabel, m_rules);
        const auto spin = [&](const QString& name, int value) {
            auto* box = new QSpinBox(this);
            box->setObjectName(name);
            // The limits are at least 1, so a limit of 0 cannot be entered.
            box->setRange(1, 9999);
            box->setValue(value);
            return box;
        };
        m_complexity = spin(u"spnComplexity"_s, settings.complexityLimit);
        m_statements = spin(u"spnStatements"_s, settings.statementLimit);
        m_nesting = spin(u"spnNesting"_s, settings.nestingLimit);
        layout->addRow(text::kComplexity, m_complexity);
        layout->addRow(text::kStatements, m_statements);
        layout->addRow(text::kNesting, m_nesting);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addRow(buttons);
    }

    // Unchecked rules become the disabled list. Fields of CheckSettings not set here keep their
    // default-constructed values, not the ones passed in.
    code::CheckSettings settings() const
    {
        code::CheckSettings s;
        for (int i = 0; i < m_rules->count(); ++i)
            if (m_rules->item(i)->checkState() != Qt::Checked)
                s.disabled.append(m_rules->item(i)->data(Qt::UserRole).toString());
        s.complexityLimit = m_complexity->value();
        s.statementLimit = m_statements->value();
        s.nestingLimit = m_nesting->value();
        return s;
    }

private:
    QListWidget* m_rules;
    QSpinBox* m_complexity;
    QSpinBox* m_statements;
    QSpinBox* m_nesting;
};

} // namespace

// The window has no parent, so it is a separate top-level window. It is deleted when closed, which
// means the owner must not keep using it after close.
CodeCheckWindow::CodeCheckWindow(const output::Services& services, QString projectPath, QString projectCaption,
                                 QWidget* mainWindow, ShowProcedure show)
    : QMainWindow(nullptr), m_services(services), m_projectPath(std::move(projectPath)),
      m_projectCaption(std::move(projectCaption)), m_mainWindow(mainWindow), m_show(std::move(show))
{
    setObjectName(u"Kivra_D"_s);
    setWindowTitle(text::kTitle);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new QWidget(central);
    strip->setObjectName(u"Picture0"_s);
    // 255 twips, or more when the font needs it.
    const int row = widgets::buttonRowHeight(this, 255);
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(text::kButtons[i], strip);
        button->setObjectName(u"cmd01_%1"_s.arg(i));
        // The buttons sit at 0 and 1080 twips; clicking one shows its list.
        widgets::placeToolButton(button, this, i * 1080, 1095, row);
        connect(button, &QPushButton::clicked, this, [this, i] { switchList(i); });
        m_buttons[size_t(i)] = button;
    }
    m_rules = new QComboBox(strip);
    m_rules->setObjectName(u"cmbRule"_s);
    // The rule box starts at 2280 twips, right of the second button, which ends at 2175.
    m_rules->setGeometry(widgets::twipsToPixelsX(this, 2280), 0, widgets::twipsToPixelsX(this, 3855),
                         m_rules->sizeHint().height());
    connect(m_rules, &QComboBox::activated, this, &CodeCheckWindow::ruleChosen);
    // The strip is as high as the taller of the button row and the rule box, plus 2 pixels.
    strip->setFixedHeight(std::max(row, m_rules->sizeHint().height()) + 2);

    auto* lists = new QWidget(central);
    auto* stack = new QStackedLayout(lists);
    for (int i = 0; i < 2; ++i) {
        // The header count sets the columns before the model sees the sheet.
        m_sheets[size_t(i)].setColumnCount(int(listHeaders(i).size()));
        auto* view = new QTableView(lists);
        view->setObjectName(u"vaSpread%1"_s.arg(i + 1));
        auto* model = new widgets::SheetModel(m_sheets[size_t(i)], listHeaders(i), this);
        model->setNumericColumns(kNumeric[i]);
        // Sorting and filtering happen in this proxy, so view rows are not sheet rows. openRow and
        // mnu_file_save read through it.
        auto* sorted = new SortedList(this);
        sorted->setSourceModel(model);
        view->setModel(sorted);
        widgets::setUpGridView(view, this, kWidths[i]);
        view->setSortingEnabled(true);
        // No column is sorted at first, so rows show in fill's order until a header is clicked.
        view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        dialogs::fitColumns(view, m_services.settings, u"Kivra_D%1"_s.arg(i + 1));
        connect(view, &QTableView::doubleClicked, this, &CodeCheckWindow::openRow);
        stack->addWidget(view);
        m_models[size_t(i)] = model;
        m_sorted[size_t(i)] = sorted;
        m_grids[size_t(i)] = view;
    }
    layout->addWidget(strip);
    layout->addWidget(lists, 1);
    setCentralWidget(central);
    statusBar()->setObjectName(u"staCounts"_s);

    widgets::MenuBuilder add(this);
    QMenu* file = add.menu(widgets::fileMenu::kMenu);
    add(file, u"mnu_file_save"_s, widgets::fileMenu::kSave, QKeySequence(u"Ctrl+S"_s), [this] { mnu_file_save(); });
    file->addSeparator();
    add(file, u"mnu_file_close"_s, widgets::fileMenu::kClose, QKeySequence(u"Ctrl+H"_s), [this] { close(); });
    QMenu* options = add.menu(text::kMenuOptions);
    add(options, u"mnu_opt_settings"_s, text::kSettings, {}, [this] { mnu_settings(); });
    dialogs::addHelpMenu(this, m_services.launcher, m_services.interaction, m_services.state, QString(),
                         u"menu_help_help"_s, u"mnu_help_Ver"_s);
    // 11000 by 6000 twips for the content, plus the menu bar's own height.
    resize(widgets::twipsToPixelsX(this, 11000), widgets::twipsToPixelsY(this, 6000) + menuBar()->sizeHint().height());
    switchList(Findings);
}

CodeCheckWindow::~CodeCheckWindow() = default;

// The checks' settings as stored in Kivra.ini of the settings store.
code::CheckSettings CodeCheckWindow::storedSettings() const
{
    return code::storedCheckSettings(m_services.settings.filePath(u"Kivra.ini"_s));
}

// Both are emptied before reading, so a new read starts from nothing.
void CodeCheckWindow::load()
{
    widgets::placeBeside(this, m_mainWindow, 1000, 2000);
    bool read = false;
    {
        // The main window too: while the files are read on other threads and events run, opening
        // another project there would change what is being read.
        widgets::BusyGuard busy(this);
        widgets::BusyGuard mainBusy(m_mainWindow);
        dialogs::ProgressDialog progress(m_services.state, m_mainWindow);
        progress.setCancelEnabled(false);
        m_report = {};
        m_code = {};
        // The guards and progress dialog live only in this block, so both windows take input again
        // before any message or refill.
        read = code::readProjectCode(m_projectPath, m_report, m_code, storedSettings(), &progress);
    }
    if (!read) {
        // On failure no refill happens: the grids keep what they showed before and the title is
        // unchanged.
        m_services.interaction.message(text::kUnreadable.arg(m_report.warnings.value(0)), QString(),
                                       platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
        return;
    }
    fill();
    setWindowTitle(text::kTitle + u" "_s + m_projectCaption);
}

// m_places[i] grows in step with sheet i, so element r always describes sheet row r.
void CodeCheckWindow::fill()
{
    for (int i = 0; i < 2; ++i) {
        m_sheets[size_t(i)].setRowCount(0);
        m_places[size_t(i)].clear();
    }
    platform::Sheet& findings = m_sheets[Findings];
    for (const code::Finding& f : m_code.findings) {
        // f.file indexes the read files; it is stored as is in m_places.
        const code::CodeFile& file = m_code.files[size_t(f.file)];
        const QString procedure = procedureAt(file, f.line);
        findings.appendRow({file.path, QString::number(f.line), procedure, f.rule,
                            text::kSeverities[size_t(f.severity)], f.message()});
        m_places[Findings].emplace_back(f.file, procedure);
    }
    platform::Sheet& metrics = m_sheets[Metrics];
    for (size_t i = 0; i < m_code.files.size(); ++i) {
        for (const code::Procedure& p : m_code.files[i].code.procedures) {
            const code::Metrics& m = p.metrics;
            metrics.appendRow({m_code.files[i].path, p.name, code::symbolKindText(p.kind), QString::number(m.firstLine),
                               QString::number(p.lastLine), QString::number(p.lastLine - m.firstLine + 1),
                               QString::number(p.statements), QString::number(m.complexity), QString::number(m.nesting),
                               QString::number(p.params.size()), QString::number(m.commentLines)});
            m_places[Metrics].emplace_back(int(i), p.name);
        }
    }
    // The sheets are complete before any model resets, so views read only whole lists.
    for (widgets::SheetModel* model : m_models)
        model->reset();
    // The rule box: all rules, then each rule that found something, with its count.
    m_rules->clear();
    // Empty data stands for no rule, which ruleChosen turns into no filter.
    m_rules->addItem(text::kAllRules, QString());
    for (const code::Rule& rule : code::rules()) {
        // Rules with no findings are left out of the box; a rule found 3 times shows as its id
        // followed by " (3)".
        const auto count = std::count_if(m_code.findings.begin(), m_code.findings.end(),
                                         [&](const code::Finding& f) { return f.rule == rule.id; });
        if (count > 0)
            m_rules->addItem(u"%1 (%2)"_s.arg(rule.id).arg(count), rule.id);
    }
    // setCurrentIndex does not emit activated, so the filter is cleared by calling ruleChosen
    // directly.
    m_rules->setCurrentIndex(0);
    ruleChosen(0);
    statusBar()->showMessage(countsText());
    // A long note of unread files is cut at the window's edge: the whole of it on a hover.
    statusBar()->setToolTip(code::incompleteNote(m_code));
}

// Severity values index the counts: 2 errors and 5 notes fill the text as 2, 0 and 5.
QString CodeCheckWindow::countsText() const
{
    std::array<int, 3> counts{};
    for (const code::Finding& f : m_code.findings)
        ++counts[size_t(f.severity)];
    const QString counted = text::kCounts.arg(counts[0]).arg(counts[1]).arg(counts[2]);
    // Files left unread are said first: the counts leave out what they may use.
    const QString note = code::incompleteNote(m_code);
    // A full-width space separates the note from the counts.
    return note.isEmpty() ? counted : note + Ui::tr("　") + counted;
}

// The button of the shown list is disabled, and the rule box appears only with findings, the only
// list it filters.
void CodeCheckWindow::switchList(int list)
{
    m_current = list;
    for (int i = 0; i < 2; ++i)
        m_buttons[size_t(i)]->setEnabled(i != list);
    m_rules->setVisible(list == Findings);
    // The grids' parent widget holds the stacked layout made in the constructor.
    static_cast<QStackedLayout*>(m_grids[0]->parentWidget()->layout())->setCurrentWidget(m_grids[size_t(list)]);
}

// Index -1, from an emptied box, and the first item both give no rule and so an empty expression
// that filters nothing.
void CodeCheckWindow::ruleChosen(int index)
{
    const QString rule = index < 0 ? QString() : m_rules->itemData(index).toString();
    QSortFilterProxyModel* sorted = m_sorted[Findings];
    sorted->setFilterKeyColumn(kRuleColumn);
    // Anchored and escaped, so the rule id must match the whole cell: choosing A1 does not also
    // keep A10.
    sorted->setFilterRegularExpression(
        rule.isEmpty() ? QRegularExpression() : QRegularExpression(u'^' + QRegularExpression::escape(rule) + u'$'));
}

// Maps the view row through the list's proxy back to the sheet row, then looks up that row's file
// and procedure in m_places.
void CodeCheckWindow::openRow(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const int row = m_sorted[size_t(m_current)]->mapToSource(index).row();
    // Rows outside m_places do nothing.
    if (row < 0 || size_t(row) >= m_places[size_t(m_current)].size())
        return;
    const auto& [file, procedure] = m_places[size_t(m_current)][size_t(row)];
    // No callback means a double click does nothing.
    if (m_show)
        m_show(m_report.files[size_t(file)].path, procedure);
}

// Nothing is written when the shown list is empty, including when the rule filter hides every
// finding.
void CodeCheckWindow::mnu_file_save()
{
    QSortFilterProxyModel* shown = m_sorted[size_t(m_current)];
    if (shown->rowCount() == 0)
        return;
    // completeBaseName drops only the last suffix: a project file Sales with any suffix gives
    // Sales_chk.txt or Sales_met.txt.
    const QString name =
        QFileInfo(m_projectPath).completeBaseName() + (m_current == Findings ? u"_chk.txt"_s : u"_met.txt"_s);
    exportTextFile(this, m_services.interaction, m_services.state, name, output::TabTextSink::LeadingEmptyCells::Kept,
                   [&](output::RowSink& sink) {
                       const QStringList headers = listHeaders(m_current);
                       sink.row(std::vector<QString>(headers.begin(), headers.end()));
                       // One buffer, sized to the header count and reused for every row.
                       std::vector<QString> cells(size_t(headers.size()));
                       // The list as it is shown: filtered and in its order.
                       for (int r = 0; r < shown->rowCount(); ++r) {
                           for (int c = 0; c < int(cells.size()); ++c)
                               cells[size_t(c)] = shown->index(r, c).data().toString();
                           sink.row(cells);
                       }
                   });
}

// The dialog starts from the stored settings, not from those the last read used.
void CodeCheckWindow::mnu_settings()
{
    SettingsDialog dialog(storedSettings(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const code::CheckSettings chosen = dialog.settings();
    const QString section = QString::fromLatin1(code::kChecksSection);
    // Disabled rule ids are written as one comma-separated value.
    const std::pair<QString, QString> entries[] = {
        {u"Disabled"_s, chosen.disabled.join(u',')},
        {u"ComplexityLimit"_s, QString::number(chosen.complexityLimit)},
        {u"StatementLimit"_s, QString::number(chosen.statementLimit)},
        {u"NestingLimit"_s, QString::number(chosen.nestingLimit)},
    };
    // Writing stops at the first failure, leaving earlier entries written and the project unread.
    for (const auto& [key, value] : entries)
        if (!m_services.settings.PutIniFile(u"Kivra.ini"_s, section, key, value))
            return; // the store said why
    // Reads the whole project again, so both lists reflect the new rules and limits.
    load();
}

void CodeCheckWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window, which deletes it.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace kivra::windows
