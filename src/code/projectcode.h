#pragma once

#include "filecode.h"
#include "platform/uitext.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kivra::code {

/// A source file of the project as the code analysis sees it.
struct CodeFile
{
    QString path;      ///< as the report shows it: relative to the project, "/" separators
    QStringList names; ///< the names other code calls it by (VB_Name, the project's name for it)
    FileKind kind = FileKind::Module;
    bool userControl = false; ///< a user control or user document: its Public members are exposed in a Control project
    FileContext context;
    FileCode code;
    /// False when the file could not be read: it has no code, and what it may use is unknown.
    bool readable = true;
};

/// A declared name other code can point at: a procedure, module-level symbol or control.
struct Target
{
    int file = 0;
    SymbolKind kind = SymbolKind::Sub;
    QString name;
    int procedure = -1; ///< index in the file's procedures
    int symbol = -1;    ///< index in the file's symbols
    int line = 0;
    int column = 0;
};

/// One use of a target: where it is (file, procedure or -1 for the declarations, line, column).
struct Reference
{
    int file = 0;
    int procedure = -1;
    int line = 0;
    int column = 0;
    int target = 0;
    How how = How::Use;
};

enum class Severity { Error, Warning, Note };
QString severityText(Severity severity);

/// A rule of the analysis: its name, the severity of its findings and what it finds (Japanese,
/// in a few words and in full).
struct Rule
{
    QString id;
    Severity severity = Severity::Warning;
    const char* descriptionSource = "";
    const char* fullDescriptionSource = "";
    /// What the rule finds, in a few words and in full, in the language in use.
    QString description() const { return Ui::tr(descriptionSource); }
    QString fullDescription() const { return Ui::tr(fullDescriptionSource); }
};
/// Every rule, in the order the report and the help list them.
const std::vector<Rule>& rules();
/// The place of the rule named id in rules(); -1 when there is none.
int ruleIndex(QStringView id);

struct Finding
{
    int file = 0;
    int line = 0;
    int column = 0;
    Severity severity = Severity::Warning;
    QString rule;
    QString symbol;
    /// What it says, in the language in use. Made when it is asked for: a project has thousands
    /// of findings, and their texts need not all stand in memory at once.
    QString message() const;

    /// The message's pattern (a text of the context "Kivra") and what fills it: "%1" the symbol,
    /// or the text when there is one (the second text, "%2", when there are two); then the
    /// numbers.
    const char* pattern = "";
    QString text;
    std::array<int, 2> numbers{};
    std::uint8_t texts = 1; ///< how many texts the pattern takes: 0, 1 or 2
    std::uint8_t numberCount = 0;
};

/// Which checks run and where their limits stand (Kivra.ini's [CHECKS], kivradoc's options).
struct CheckSettings
{
    QStringList disabled; ///< rule names, lower case
    int complexityLimit = 15;
    int statementLimit = 100;
    int nestingLimit = 5;

    bool enabled(const QString& rule) const { return !disabled.contains(rule); }
};

/// What the project file says about its code: its type (Exe, OleDll, OleExe, Control) and
/// what it starts with ("Sub Main", a form's name), and its name.
struct ProjectKind
{
    QString type;
    QString startup;
    QString name; ///< the project's Name=, which may qualify its own members ("Project1.Module1.Foo")
};

/// One end of a call between procedures: its file, its procedure (an index in the file's
/// procedures; -1: the file's declarations), and the line of the call.
struct CallEnd
{
    int file = 0;
    int procedure = -1;
    int line = 0;
};

/// The code of a whole project, resolved: every use of a target, which procedures are live or
/// exposed, and the findings.
struct ProjectCode
{
    std::vector<CodeFile> files;
    std::vector<Target> targets;
    std::vector<Reference> references; ///< in file order, then line and column
    /// Per target: a procedure reachable from a root (always true for other kinds).
    std::vector<char> live;
    /// Per target: a member other programs can call (a Public member of a class in an ActiveX
    /// project); never reported.
    std::vector<char> exposed;
    /// Per target: where live code starts, a procedure called from outside the code read (Sub Main
    /// at startup, an event handler, an exposed member, one named by AddressOf or in a string).
    std::vector<char> root;
    /// Per target: its uses from anywhere but its own declaration.
    std::vector<int> uses;
    std::vector<Finding> findings; ///< in file order, then line and column
    /// The files that could not be read, in file order. While there is one, the analysis is
    /// incomplete: nothing such a file could reach (a Public member of any file, a Public
    /// variable, constant, type, enum or Declare) is called unused.
    std::vector<int> unread;

    /// The target of a procedure of a file, or -1.
    int procedureTarget(int file, int procedure) const;
    std::vector<std::vector<int>> procedureTargets; ///< [file][procedure]
    /// The target of a module-level symbol of a file.
    std::vector<std::vector<int>> symbolTargets; ///< [file][symbol]

    /// The references a procedure target makes to procedures, in the order of the references.
    std::span<const int> callsFrom(int target) const { return span(m_callsFrom, target); }
    /// The references to a target from anywhere (its callers, for a procedure), in their order.
    std::span<const int> callsTo(int target) const { return span(m_callsTo, target); }

    /// The procedures a procedure of a file calls, one end per call, in the order of the calls.
    std::vector<CallEnd> calleesOf(int file, int procedure) const;
    /// Where a procedure of a file is called from, one end per call, in the order of the calls.
    std::vector<CallEnd> callersOf(int file, int procedure) const;

    /// Makes callsFrom and callsTo from the references (analyzeProject does).
    void indexReferences();

private:
    // Per target, the reference indices that belong to it: starts[t] .. starts[t + 1] in items.
    struct Index
    {
        std::vector<int> starts;
        std::vector<int> items;
    };
    static std::span<const int> span(const Index& index, int target)
    {
        if (target < 0 || size_t(target) + 1 >= index.starts.size())
            return {};
        return std::span<const int>(index.items)
            .subspan(size_t(index.starts[size_t(target)]),
                     size_t(index.starts[size_t(target) + 1] - index.starts[size_t(target)]));
    }
    Index m_callsFrom;
    Index m_callsTo;
};

/// The metrics of many procedures together: a file's or the project's.
struct MetricTotals
{
    int procedures = 0;
    long long statements = 0;
    long long complexity = 0;
    long long commentLines = 0;
    int maxComplexity = 0;

    void add(const Procedure& p);
    /// The mean complexity of a procedure (0 without any).
    double meanComplexity() const { return procedures == 0 ? 0.0 : double(complexity) / procedures; }
};
MetricTotals metricTotals(const CodeFile& file);
MetricTotals metricTotals(const ProjectCode& project);

/// What a reader of the findings must know when some files could not be read (which ones, and
/// what was not judged because of them, with a hint when their names look written in another
/// code page); empty when every file was read.
QString incompleteNote(const ProjectCode& project);

/// Resolves the uses of every file against the files and the project, finds the live code and
/// the findings. files must be filled; the rest is made here.
void analyzeProject(ProjectCode& project, const ProjectKind& kind, const CheckSettings& settings = {});

} // namespace kivra::code
