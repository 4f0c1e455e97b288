#include "projectcode.h"

#include "platform/textrules.h"

#include "platform/parallel.h"
#include "platform/uitext.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <deque>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;

namespace kivra::code {

QString severityText(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return u"error"_s;
    case Severity::Warning:
        return u"warning"_s;
    case Severity::Note:
        return u"note"_s;
    }
    return {};
}

// What an untyped name is told, by what it names.
const char* const kUntypedParameter = QT_TRANSLATE_NOOP("Kivra", "引数 %1 に型がありません（Variant になります）");
const char* const kUntypedVariable = QT_TRANSLATE_NOOP("Kivra", "変数 %1 に型がありません（Variant になります）");
const char* const kUntypedFunction =
    QT_TRANSLATE_NOOP("Kivra", "関数 %1 の戻り値に型がありません（Variant になります）");

QString Finding::message() const
{
    QString m = Ui::tr(pattern);
    if (texts == 2)
        m = m.arg(symbol, text);
    else if (texts == 1)
        m = m.arg(text.isEmpty() ? symbol : text);
    for (int i = 0; i < numberCount; ++i)
        m = m.arg(numbers[size_t(i)]);
    return m;
}

const std::vector<Rule>& rules()
{
    static const std::vector<Rule> kRules = {
        {u"unused-procedure"_s, Severity::Warning, QT_TRANSLATE_NOOP("Kivra", "使われていないプロシージャ"),
         QT_TRANSLATE_NOOP("Kivra", "どのイベント、Sub Main、AddressOf、名前による呼び出し、公開されたメンバー、"
                                    "プロジェクトの外のコードに渡されたオブジェクトからもたどれないプロシージャです。"
                                    "自分自身や使われていないプロシージャだけから呼ばれるものも含みます。"
                                    "読めないファイルがあるあいだは、Private のものだけを判定します。")},
        {u"unused-variable"_s, Severity::Warning, QT_TRANSLATE_NOOP("Kivra", "どこからも参照されない変数"),
         QT_TRANSLATE_NOOP("Kivra", "宣言の外で一度も参照されない、モジュールレベルまたはローカルの変数です。")},
        {u"unused-parameter"_s, Severity::Note, QT_TRANSLATE_NOOP("Kivra", "本体で使われない引数"),
         QT_TRANSLATE_NOOP("Kivra",
                           "プロシージャの本体で使われない引数です（イベント、Implements のメンバー、本体が空のもの、"
                           "AddressOf や名前で呼ばれるもの、公開されたもの、Property Let/Set の値は除きます）。")},
        {u"unused-constant"_s, Severity::Warning, QT_TRANSLATE_NOOP("Kivra", "どこからも参照されない定数"),
         QT_TRANSLATE_NOOP("Kivra", "宣言の外で一度も参照されない定数です（ほかの宣言の中での使用も参照です）。")},
        {u"unused-type"_s, Severity::Warning, QT_TRANSLATE_NOOP("Kivra", "どこからも参照されないユーザー定義型"),
         QT_TRANSLATE_NOOP("Kivra", "宣言の外で一度も参照されないユーザー定義型です。")},
        {u"unused-enum"_s, Severity::Warning, QT_TRANSLATE_NOOP("Kivra", "名前もメンバーも参照されない列挙型"),
         QT_TRANSLATE_NOOP("Kivra", "名前もメンバーも宣言の外で一度も参照されない列挙型です。")},
        {u"unused-declare"_s, Severity::Warning, QT_TRANSLATE_NOOP("Kivra", "呼ばれない Declare 文"),
         QT_TRANSLATE_NOOP("Kivra", "一度も呼ばれない Declare 文です。")},
        {u"orphan-event-handler"_s, Severity::Warning,
         QT_TRANSLATE_NOOP("Kivra", "コントロールを削除した後に残ったイベントプロシージャ"),
         QT_TRANSLATE_NOOP("Kivra", "オブジェクトがファイルにない「オブジェクト名_"
                                    "イベント名」のプロシージャで、どこからも呼ばれないものです。")},
        {u"option-explicit"_s, Severity::Warning, QT_TRANSLATE_NOOP("Kivra", "Option Explicit のないファイル"),
         QT_TRANSLATE_NOOP(
             "Kivra",
             "コードがあるのに Option Explicit のないファイルです。変数名の打ち間違いが新しい変数になります。")},
        {u"implicit-variant"_s, Severity::Note, QT_TRANSLATE_NOOP("Kivra", "型の宣言がない変数・引数・関数"),
         QT_TRANSLATE_NOOP(
             "Kivra",
             "As も型文字もなく、DefInt などの対象でもない変数、引数、関数の戻り値です。Variant になります。")},
        {u"on-error-resume-next"_s, Severity::Warning, QT_TRANSLATE_NOOP("Kivra", "元に戻さない On Error Resume Next"),
         QT_TRANSLATE_NOOP(
             "Kivra",
             "同じプロシージャの後ろに On Error GoTo 0 や On Error GoTo ラベルのない On Error Resume Next です。"
             "以後のエラーがすべて無視されます。")},
        {u"goto"_s, Severity::Note, QT_TRANSLATE_NOOP("Kivra", "GoTo と GoSub"),
         QT_TRANSLATE_NOOP("Kivra", "On Error のものを除く GoTo 文と GoSub 文です。")},
        {u"stop"_s, Severity::Warning, QT_TRANSLATE_NOOP("Kivra", "Stop 文"),
         QT_TRANSLATE_NOOP("Kivra", "Stop 文です。実行ファイルでは実行が終わります。")},
        {u"empty-procedure"_s, Severity::Note, QT_TRANSLATE_NOOP("Kivra", "中身のないプロシージャ"),
         QT_TRANSLATE_NOOP(
             "Kivra",
             "本体に文のないプロシージャです（すべてのプロシージャが空のクラス、つまりインターフェイスは除きます）。")},
        {u"hardcoded-path"_s, Severity::Note, QT_TRANSLATE_NOOP("Kivra", "絶対パスの文字列"),
         QT_TRANSLATE_NOOP("Kivra",
                           "ドライブ名から始まる絶対パス（X:\\…）や UNC パス（\\\\サーバー\\…）の文字列です。")},
        {u"complexity"_s, Severity::Warning, QT_TRANSLATE_NOOP("Kivra", "複雑度が上限を超えるプロシージャ"),
         QT_TRANSLATE_NOOP(
             "Kivra", "循環的複雑度（1 に If、ElseIf、Case Else 以外の Case、For、Do、While の数を足したもの）が上限"
                      "（既定 15）を超えるプロシージャです。")},
        {u"long-procedure"_s, Severity::Note, QT_TRANSLATE_NOOP("Kivra", "文が上限より多いプロシージャ"),
         QT_TRANSLATE_NOOP("Kivra", "本体の文の数が上限（既定 100）を超えるプロシージャです。")},
        {u"deep-nesting"_s, Severity::Note, QT_TRANSLATE_NOOP("Kivra", "入れ子が上限より深いプロシージャ"),
         QT_TRANSLATE_NOOP(
             "Kivra",
             "If ブロック、Select Case、For、Do、While、With の入れ子が上限（既定 5）を超えるプロシージャです。")},
    };
    return kRules;
}

int ruleIndex(QStringView id)
{
    const std::vector<Rule>& all = rules();
    for (size_t r = 0; r < all.size(); ++r)
        if (all[r].id == id)
            return int(r);
    return -1;
}

void MetricTotals::add(const Procedure& p)
{
    ++procedures;
    statements += p.statements;
    complexity += p.metrics.complexity;
    commentLines += p.metrics.commentLines;
    maxComplexity = std::max(maxComplexity, p.metrics.complexity);
}

MetricTotals metricTotals(const CodeFile& file)
{
    MetricTotals totals;
    for (const Procedure& p : file.code.procedures)
        totals.add(p);
    return totals;
}

MetricTotals metricTotals(const ProjectCode& project)
{
    MetricTotals totals;
    for (const CodeFile& file : project.files)
        for (const Procedure& p : file.code.procedures)
            totals.add(p);
    return totals;
}

int ProjectCode::procedureTarget(int file, int procedure) const
{
    if (file < 0 || size_t(file) >= procedureTargets.size() || procedure < 0)
        return -1;
    const std::vector<int>& of = procedureTargets[size_t(file)];
    return size_t(procedure) < of.size() ? of[size_t(procedure)] : -1;
}

namespace {

using Key = NameKey;

// Targets by name key, in the order they were added: one node per name, the targets of a name
// chained in one vector (tens of thousands of names would each cost a vector otherwise).
class Names
{
public:
    /// Room for this many targets at once.
    void reserve(size_t targets)
    {
        m_ends.reserve(qsizetype(targets));
        m_entries.reserve(targets);
    }
    void add(Key key, int target)
    {
        const int entry = int(m_entries.size());
        m_entries.push_back({target, -1});
        auto it = m_ends.find(key);
        if (it == m_ends.end()) {
            m_ends.insert(key, {entry, entry});
        } else {
            m_entries[size_t(it->second)].second = entry;
            it->second = entry;
        }
    }
    std::vector<int> value(Key key) const
    {
        std::vector<int> out;
        const auto it = m_ends.constFind(key);
        for (int e = it == m_ends.cend() ? -1 : it->first; e >= 0; e = m_entries[size_t(e)].second)
            out.push_back(m_entries[size_t(e)].first);
        return out;
    }

private:
    QHash<Key, std::pair<int, int>> m_ends;     // first and last entry of a name
    std::vector<std::pair<int, int>> m_entries; // target, next entry of the same name
};

bool isClassLike(FileKind kind)
{
    return kind != FileKind::Module;
}

// The name a type or interface is declared by: "Class1" of "Project1.Class1".
QStringView lastPart(QStringView dotted)
{
    return dotted.sliced(dotted.lastIndexOf(u'.') + 1);
}

class Analysis
{
public:
    Analysis(ProjectCode& p, const ProjectKind& kind, const CheckSettings& settings)
        : m_p(p), m_kind(kind), m_settings(settings)
    {
    }

    void run()
    {
        collectTargets();
        resolveUses();
        resolveNames();
        findLive();
        findUnused();
        std::stable_sort(m_p.references.begin(), m_p.references.end(), [](const Reference& a, const Reference& b) {
            return std::tie(a.file, a.line, a.column) < std::tie(b.file, b.line, b.column);
        });
    }

private:
    // ---- the names ----

    // What one file adds to the names, made on a worker: its targets (numbered from 0 within the
    // file), its own names, those it adds to the project's and to the members', and those of its
    // targets that some string of the project spells.
    struct FileTargets
    {
        std::span<Target> targets; // the file's place in the project's targets
        size_t count = 0;
        std::vector<std::pair<Key, int>> project;
        std::vector<std::pair<Key, int>> members;
        std::vector<std::pair<Key, int>> byName;
    };

    void collectFileTargets(size_t f, FileTargets& out)
    {
        const CodeFile& file = m_p.files[f];
        Names& own = m_fileNames[f];
        own.reserve(out.targets.size());
        const auto add = [&](Target t, Key key) {
            const int local = int(out.count++);
            out.targets[size_t(local)] = std::move(t);
            own.add(key, local);
            return local;
        };
        // Calls by name reach procedures, and the Public variables of class-like files
        // (CallByName reads them too).
        const auto namedByString = [&](Key key, int local) {
            if (m_strings.contains(key))
                out.byName.emplace_back(key, local);
        };
        for (size_t i = 0; i < file.code.procedures.size(); ++i) {
            const Procedure& proc = file.code.procedures[i];
            const Key key = nameKey(proc.name);
            const int t = add({int(f), proc.kind, proc.name, int(i), -1, proc.line, proc.column}, key);
            if (file.kind == FileKind::Module && !proc.isPrivate())
                out.project.emplace_back(key, t);
            if (isClassLike(file.kind))
                out.members.emplace_back(key, t);
            namedByString(key, t);
        }
        for (size_t i = 0; i < file.code.symbols.size(); ++i) {
            const ModuleSymbol& sym = file.code.symbols[i];
            const Key key = nameKey(sym.name);
            const int t = add({int(f), sym.kind, sym.name, -1, int(i), sym.line, sym.column}, key);
            // Public enums and types are the project's wherever they stand.
            const bool projectWide = file.kind == FileKind::Module || sym.kind == SymbolKind::Type ||
                                     sym.kind == SymbolKind::Enum || sym.kind == SymbolKind::EnumMember;
            if (sym.isPublic && projectWide)
                out.project.emplace_back(key, t);
            if (isClassLike(file.kind) && sym.kind == SymbolKind::Variable && sym.isPublic) {
                out.members.emplace_back(key, t);
                namedByString(key, t);
            }
        }
        // One target for each control name key (two names of one file may share a key).
        std::unordered_set<Key, NameKeyHash> controls;
        for (const QString& control : file.context.controls)
            if (const Key key = nameKey(control); controls.insert(key).second)
                add({int(f), SymbolKind::Control, control, -1, -1, 0, 0}, key);
        Q_ASSERT(out.count == out.targets.size());
    }

    // The targets a file declares: one for each procedure, symbol and control name key.
    static size_t targetCount(const CodeFile& file)
    {
        size_t count = file.code.procedures.size() + file.code.symbols.size();
        std::unordered_set<Key, NameKeyHash> controls;
        for (const QString& control : file.context.controls)
            count += controls.insert(nameKey(control)).second ? 1 : 0;
        return count;
    }

    void collectTargets()
    {
        const size_t n = m_p.files.size();
        // The strings that could name something, with the files that hold them.
        for (size_t f = 0; f < n; ++f)
            for (const auto& [key, places] : m_p.files[f].code.names)
                m_strings[key].push_back(int(f));
        m_fileNames.resize(n);
        // Each file's targets are made on a worker right in their place among the project's.
        m_base.assign(n + 1, 0);
        {
            std::vector<size_t> counts(n);
            forEachIndexInParallel(int(n), workerThreads(),
                                   [&](int f) { counts[size_t(f)] = targetCount(m_p.files[size_t(f)]); });
            for (size_t f = 0; f < n; ++f)
                m_base[f + 1] = m_base[f] + int(counts[f]);
        }
        m_p.targets.resize(size_t(m_base[n]));
        std::vector<FileTargets> perFile(n);
        for (size_t f = 0; f < n; ++f)
            perFile[f].targets =
                std::span<Target>(m_p.targets).subspan(size_t(m_base[f]), size_t(m_base[f + 1] - m_base[f]));
        forEachIndexInParallel(int(n), workerThreads(),
                               [&](int f) { collectFileTargets(size_t(f), perFile[size_t(f)]); });

        m_p.procedureTargets.assign(n, {});
        m_p.symbolTargets.assign(n, {});
        for (size_t f = 0; f < n; ++f) {
            const int base = m_base[f];
            FileTargets& file = perFile[f];
            for (size_t t = 0; t < file.targets.size(); ++t) {
                if (isProcedureKind(file.targets[t].kind))
                    m_p.procedureTargets[f].push_back(base + int(t));
                else if (file.targets[t].symbol >= 0)
                    m_p.symbolTargets[f].push_back(base + int(t));
            }
            for (const auto& [key, t] : file.project)
                m_project.add(key, base + t);
            for (const auto& [key, t] : file.members)
                m_members.add(key, base + t);
            for (const auto& [key, t] : file.byName)
                m_namedTargets[key].push_back(base + t);
            for (const QString& name : m_p.files[f].names)
                if (!name.isEmpty() && !m_files.contains(nameKey(name)))
                    m_files.insert(nameKey(name), int(f));
            // Each file's part goes as it is taken: its room serves what comes next.
            file = FileTargets();
        }
        m_p.live.assign(m_p.targets.size(), 0);
        m_p.exposed.assign(m_p.targets.size(), 0);
        m_p.root.assign(m_p.targets.size(), 0);
        m_p.uses.assign(m_p.targets.size(), 0);
        m_edges.assign(m_p.targets.size(), {});
        m_fixedSignature.assign(m_p.targets.size(), 0);
    }

    // The targets a file declares under an upper-cased name.
    std::vector<int> ownNames(int f, Key key) const
    {
        std::vector<int> out = m_fileNames[size_t(f)].value(key);
        for (int& t : out)
            t += m_base[size_t(f)];
        return out;
    }

    // The targets a file sees under a name: its own, or else the project's.
    std::vector<int> visibleNames(int f, Key key) const
    {
        std::vector<int> own = ownNames(f, key);
        return own.empty() ? m_project.value(key) : own;
    }

    // ---- uses ----

    void resolveUses()
    {
        for (size_t f = 0; f < m_p.files.size(); ++f)
            for (const Use& u : m_p.files[f].code.uses)
                resolve(int(f), u);
    }

    bool isProjectName(const QString& qualifier) const
    {
        return !m_kind.name.isEmpty() && qualifier.compare(m_kind.name, Qt::CaseInsensitive) == 0;
    }

    // What a use names: its targets, how it names them, and where the name was looked for.
    struct Lookup
    {
        enum class In : std::uint8_t {
            Project,       ///< the file's own names or the project's
            ProjectObject, ///< the members of a file of the project (a form, a class, a module)
            Unknown,       ///< an object of a type not known here: every class member of that name
        };
        Lookup(std::vector<int> found, How named, In where = In::Project, QString type = {})
            : targets(std::move(found)), how(named), in(where), objectType(std::move(type))
        {
        }
        std::vector<int> targets;
        How how = How::Use;
        In in = In::Project;
        QString objectType; ///< the qualifier's type as written, when it is a variable
    };

    void resolve(int f, const Use& u)
    {
        const Lookup found = lookup(f, u);
        refer(f, u, found.targets, found.how);
    }

    Lookup lookup(int f, const Use& u) const
    {
        const Key name = nameKey(u.name);
        if (!u.outerQualifier.isEmpty() && !isProjectName(u.outerQualifier)) {
            // "Module1.Color.Green": an enum of a file of the project, and its member.
            if (const auto file = m_files.constFind(nameKey(u.outerQualifier)); file != m_files.cend())
                for (int t : ownNames(*file, nameKey(u.qualifier)))
                    if (m_p.targets[size_t(t)].kind == SymbolKind::Enum)
                        return enumMember(u, name, m_p.targets[size_t(t)]);
            return lateBound(u, name); // "a.b.Name": b's type is not known
        }
        if (u.qualifier.isEmpty() || isProjectName(u.qualifier)) {
            return {visibleNames(f, name), u.how};
        }
        if (u.qualifier == u"Me"_s)
            return {ownNames(f, name), u.how, Lookup::In::ProjectObject};
        if (u.qualifier == u"?"_s)
            return lateBound(u, name);
        if (u.qualifierIsLocal)
            return ofType(f, u, name, u.qualifierType);
        const Key qualifier = nameKey(u.qualifier);
        if (const std::vector<int> found = visibleNames(f, qualifier); !found.empty()) {
            const Target& q = m_p.targets[size_t(found.front())];
            if (q.kind == SymbolKind::Variable)
                return ofType(f, u, name, m_p.files[size_t(q.file)].code.symbols[size_t(q.symbol)].type);
            if (q.kind == SymbolKind::Enum)
                return enumMember(u, name, q);
            return lateBound(u, name); // a control, a function's result, ...
        }
        const auto file = m_files.constFind(qualifier);
        if (file != m_files.cend())
            return {ownNames(int(*file), name), u.how, Lookup::In::ProjectObject};
        return lateBound(u, name);
    }

    // A member of a variable of type `type` ("Class1", "Project1.Class1", "", "Object").
    Lookup ofType(int f, const Use& u, Key name, const QString& type) const
    {
        const QStringView baseName = lastPart(type);
        const Key base = nameKey(baseName);
        const auto file = baseName.isEmpty() ? m_files.cend() : m_files.constFind(base);
        if (file != m_files.cend())
            return {ownNames(int(*file), name), u.how, Lookup::In::ProjectObject, type};
        for (int t : visibleNames(f, base))
            if (m_p.targets[size_t(t)].kind == SymbolKind::Type)
                return {{}, u.how, Lookup::In::Project, type}; // a field of a user-defined type
        Lookup late = lateBound(u, name);
        late.objectType = type;
        return late;
    }

    Lookup enumMember(const Use& u, Key name, const Target& enumTarget) const
    {
        std::vector<int> members;
        for (int t : ownNames(enumTarget.file, name)) {
            const Target& m = m_p.targets[size_t(t)];
            if (m.kind == SymbolKind::EnumMember &&
                m_p.files[size_t(m.file)].code.symbols[size_t(m.symbol)].enumIndex == enumTarget.symbol)
                members.push_back(t);
        }
        return {std::move(members), u.how};
    }

    // The object's type is not known: every member of that name in a class-like file may be the
    // one called.
    Lookup lateBound(const Use& u, Key name) const
    {
        return {m_members.value(name), u.how == How::AddressOf ? How::AddressOf : How::LateBound, Lookup::In::Unknown};
    }

    void refer(int f, const Use& u, const std::vector<int>& targets, How how)
    {
        const int from = m_p.procedureTarget(f, u.procedure);
        for (int t : targets) {
            m_p.references.push_back({f, u.procedure, u.line, u.column, t, how});
            ++m_p.uses[size_t(t)];
            if (how == How::AddressOf) {
                m_roots.push_back(t);
                m_fixedSignature[size_t(t)] = 1;
            } else if (from >= 0) {
                m_edges[size_t(from)].push_back(t); // a procedure's use of itself keeps nothing alive
            }
        }
    }

    // Strings that name a procedure: calls by name ("CallByName obj, \"Save\"", timers, ...).
    void resolveNames()
    {
        for (auto it = m_namedTargets.cbegin(); it != m_namedTargets.cend(); ++it) {
            std::vector<int> targets = it.value();
            std::sort(targets.begin(), targets.end());
            for (int f : *m_strings.constFind(it.key()))
                for (const FileCode::Place& at : m_p.files[size_t(f)].code.names.at(it.key()))
                    for (int t : targets) {
                        // A procedure that spells its own name ("LogError \"SaveAll\"" in SaveAll's
                        // error handler) does not call itself by it.
                        const Target& named = m_p.targets[size_t(t)];
                        if (at.procedure >= 0 && named.file == f && named.procedure == at.procedure)
                            continue;
                        m_p.references.push_back({f, at.procedure, at.line, at.column, t, How::ByName});
                        ++m_p.uses[size_t(t)];
                        m_roots.push_back(t);
                        m_fixedSignature[size_t(t)] = 1;
                    }
        }
    }

    // ---- live code ----

    bool exposes() const
    {
        return m_kind.type.compare(u"OleDll", Qt::CaseInsensitive) == 0 ||
               m_kind.type.compare(u"OleExe", Qt::CaseInsensitive) == 0 ||
               m_kind.type.compare(u"Control", Qt::CaseInsensitive) == 0;
    }

    // Sub Main starts the project when Startup names it, and when the project names no start
    // at all (unsure: live).
    bool startsWithMain() const
    {
        return m_kind.startup.isEmpty() || trimText(m_kind.startup).compare(u"Sub Main", Qt::CaseInsensitive) == 0;
    }

    void findLive()
    {
        const bool incomplete = !m_p.unread.empty();
        for (const CodeFile& file : m_p.files)
            m_dynamicNames = m_dynamicNames || file.code.dynamicNames;
        for (const CodeFile& file : m_p.files)
            for (const QString& iface : file.code.implements)
                m_implemented.insert(nameKey(lastPart(iface)));
        for (size_t f = 0; f < m_p.files.size(); ++f) {
            const CodeFile& file = m_p.files[f];
            const bool exposedFile =
                (exposes() && (file.kind == FileKind::Class || file.userControl)) || file.code.exposed;
            // An interface other classes implement: its members are called through it.
            const bool implemented = std::any_of(file.names.begin(), file.names.end(), [&](const QString& name) {
                return m_implemented.contains(nameKey(name));
            });
            for (size_t i = 0; i < file.code.procedures.size(); ++i) {
                const Procedure& p = file.code.procedures[i];
                const int t = m_p.procedureTargets[f][i];
                const Binding b = file.code.bindings[i];
                const bool isPublic = !p.isPrivate() && p.scope != Scope::Friend;
                if (exposedFile && isPublic) {
                    m_p.exposed[size_t(t)] = 1;
                    m_roots.push_back(t);
                }
                // A file that could not be read may call any member the project lets it see.
                if (incomplete && !p.isPrivate())
                    m_roots.push_back(t);
                // Event procedures are called by what raises them; the properties of a user control
                // are set by the property window at design time.
                // Called by what their signature is made for: it must stay as it is.
                const bool fixed = (b != Binding::None && b != Binding::Orphan) || p.userMemId ||
                                   (implemented && isPublic) ||
                                   (file.userControl && isPublic && p.kind >= SymbolKind::PropertyGet);
                if (fixed) {
                    m_fixedSignature[size_t(t)] = 1;
                    m_roots.push_back(t);
                }
                // A name made at run time (CallByName) may be any Public member's.
                if ((m_dynamicNames && isClassLike(file.kind) && isPublic) ||
                    (file.kind == FileKind::Module && p.kind == SymbolKind::Sub &&
                     p.name.compare(u"Main", Qt::CaseInsensitive) == 0 && startsWithMain()))
                    m_roots.push_back(t);
            }
            if (exposedFile)
                for (size_t i = 0; i < file.code.symbols.size(); ++i)
                    if (file.code.symbols[i].isPublic)
                        m_p.exposed[size_t(m_p.symbolTargets[f][i])] = 1;
        }
        findHandedObjects();
        for (int t : m_roots)
            m_p.root[size_t(t)] = 1;
        std::deque<int> queue(m_roots.begin(), m_roots.end());
        while (!queue.empty()) {
            const int t = queue.front();
            queue.pop_front();
            if (m_p.live[size_t(t)])
                continue;
            m_p.live[size_t(t)] = 1;
            for (int next : m_edges[size_t(t)])
                if (!m_p.live[size_t(next)])
                    queue.push_back(next);
        }
        for (size_t t = 0; t < m_p.targets.size(); ++t)
            if (!isProcedureKind(m_p.targets[t].kind))
                m_p.live[t] = 1;
    }

    // ---- objects handed to code outside the project ----

    // What may happen to an object given to a call: code outside the project gets it (and may
    // call any of its Public members: a script control, a library's collection of callbacks), or
    // its address reaches ObjPtr (and any of its procedures may be called through its table, as
    // self-subclassing code calls the last Private one).
    static constexpr std::uint8_t kOutside = 1;
    static constexpr std::uint8_t kTable = 2;

    // A call that gets an object: what it does with it itself, and the procedures of the project
    // it may be (whose parameters may hand it on).
    struct Call
    {
        int file = 0;
        const Handoff* handoff = nullptr;
        std::uint8_t taken = 0;
        /// Taken by an object's method, a Declare or a property: what it gets may be any object.
        bool byObject = false;
        /// The callee is a container of the language's libraries (a Collection, a Dictionary).
        bool intoContainer = false;
        std::vector<int> procedures;
    };

    static bool isLanguageQualifier(const QString& qualifier)
    {
        return qualifier.isEmpty() || sameName(qualifier, u"VBA");
    }

    // Functions and statements of the language that use an object without keeping it or calling
    // its members by name.
    static bool keepsNoObject(const Use& u)
    {
        if (sameName(u.qualifier, u"Debug"))
            return true;
        if (!isLanguageQualifier(u.qualifier))
            return false;
        for (const char16_t* word : {u"Unload", u"Load", u"TypeName", u"VarType", u"IsObject", u"IsEmpty", u"IsNull",
                                     u"IsMissing", u"IsArray"})
            if (sameName(u.name, QStringView(word)))
                return true;
        return false;
    }

    // A container of the language's libraries: it keeps objects and calls none of their members.
    static bool isContainerType(QStringView type)
    {
        const QStringView base = lastPart(type);
        return sameName(base, u"Collection") || sameName(base, u"Dictionary");
    }

    // Whether a file's object may be a value of a declared type that names no class of the
    // project: a form of any form ("As Form"), a user control of any user control, anything of
    // an Object.
    bool mayBeOfType(const CodeFile& file, QStringView type) const
    {
        if (sameName(type, u"Object"))
            return isClassLike(file.kind);
        if (sameName(type, u"Form") || sameName(type, u"MDIForm"))
            return file.kind == FileKind::FormLike && !file.userControl;
        if (sameName(type, u"Control") || sameName(type, u"UserControl"))
            return file.userControl;
        return false;
    }

    Call classify(int f, const Handoff& h) const
    {
        Call call;
        call.file = f;
        call.handoff = &h;
        const Use& u = h.callee;
        if (isLanguageQualifier(u.qualifier) && sameName(u.name, u"ObjPtr")) {
            call.taken = kTable;
            return call;
        }
        if (keepsNoObject(u) || h.calleeIsLocal)
            return call;
        const Lookup found = lookup(f, u);
        for (int t : found.targets) {
            const SymbolKind kind = m_p.targets[size_t(t)].kind;
            if (kind == SymbolKind::Declare) {
                call.taken |= kOutside;
                call.byObject = true;
            } else if (isProcedureKind(kind)) {
                call.procedures.push_back(t);
            } else if (kind == SymbolKind::Event) {
                // "RaiseEvent Changed(Me)": the handlers of that event get the object.
                if (const auto it = m_handlers.constFind(nameKey(u.name)); it != m_handlers.cend())
                    call.procedures.insert(call.procedures.end(), it->begin(), it->end());
            }
        }
        if (found.in == Lookup::In::Unknown && isContainerType(found.objectType)) {
            call.intoContainer = true;
        } else if (found.in == Lookup::In::Unknown) {
            call.taken |= kOutside; // a library's object, or one whose type is not known
            call.byObject = true;
        } else if (found.in == Lookup::In::Project && found.targets.empty()) {
            call.taken |= kOutside; // a function of a library
        }
        // A member of a file of the project that the file does not declare is one of the
        // language's own (a form's Show, Move, ...): it calls none of the object's members.
        return call;
    }

    // The class-like file a type names, or -1.
    int classFile(QStringView type) const
    {
        const QStringView base = lastPart(type);
        const auto file = base.isEmpty() ? m_files.cend() : m_files.constFind(nameKey(base));
        return file != m_files.cend() && isClassLike(m_p.files[size_t(*file)].kind) ? *file : -1;
    }

    // The files of the project whose object the value of a handoff may be. anyObject: a variable
    // declared As Object (or Form, Control) of which nothing more is known may be any of them
    // that its type allows.
    std::vector<int> classesOf(int f, const Handoff& h, bool anyObject) const
    {
        std::vector<int> files;
        const auto add = [&](int file) {
            if (file >= 0)
                files.push_back(file);
        };
        switch (h.value) {
        case Handoff::Value::Me:
            if (isClassLike(m_p.files[size_t(f)].kind))
                files.push_back(f);
            break;
        case Handoff::Value::New:
            add(classFile(h.name));
            break;
        case Handoff::Value::Result: {
            // "items(i)" of a local array: its type; "Make()": the function's type, or what it
            // was set to ("Set Make = New C").
            const Key key = nameKey(h.name);
            if (h.isLocal) {
                add(classFile(h.localType));
                break;
            }
            files = typedClasses(f, key);
            if (const auto it = m_made.constFind(key); it != m_made.cend())
                files.insert(files.end(), it->begin(), it->end());
            break;
        }
        case Handoff::Value::Name: {
            const Key key = nameKey(h.name);
            // The declared type of a local, or of the project's variable of that name; a control
            // of the form may be a user control of the project; a name the project does not
            // declare may be a form's own.
            QString type = h.localType;
            const std::vector<int> named = h.isLocal ? std::vector<int>{} : visibleNames(f, key);
            for (int t : named) {
                const Target& target = m_p.targets[size_t(t)];
                if (target.kind == SymbolKind::Variable && type.isEmpty())
                    type = m_p.files[size_t(target.file)].code.symbols[size_t(target.symbol)].type;
                else if (target.kind == SymbolKind::Control && target.file == f && type.isEmpty())
                    type = u"Control"_s;
            }
            add(classFile(type));
            if (!h.isLocal && named.empty())
                add(classFile(h.name));
            // "Set x = New Class", "Set x = Me" anywhere, and what was put into a container x:
            // x may hold those, whatever its declared type.
            for (const auto* index : {&m_made, &m_contained})
                if (const auto it = index->constFind(key); it != index->cend())
                    files.insert(files.end(), it->begin(), it->end());
            if (files.empty() && anyObject && h.parameter < 0)
                for (size_t file = 0; file < m_p.files.size(); ++file)
                    if (mayBeOfType(m_p.files[file], type))
                        files.push_back(int(file));
            break;
        }
        }
        return files;
    }

    // The classes of the variables and functions of a name that a file sees, by their declared
    // types.
    std::vector<int> typedClasses(int f, Key key) const
    {
        std::vector<int> files;
        for (int t : visibleNames(f, key)) {
            const Target& target = m_p.targets[size_t(t)];
            const FileCode& code = m_p.files[size_t(target.file)].code;
            const int file = target.kind == SymbolKind::Variable ? classFile(code.symbols[size_t(target.symbol)].type)
                             : target.kind == SymbolKind::Function || target.kind == SymbolKind::PropertyGet
                                 ? classFile(code.procedures[size_t(target.procedure)].returnType)
                                 : -1;
            if (file >= 0)
                files.push_back(file);
        }
        return files;
    }

    // Each class once per name: a variable set to New C in a thousand places holds one class.
    static void distinct(QHash<Key, std::vector<int>>& index)
    {
        for (std::vector<int>& files : index) {
            std::sort(files.begin(), files.end());
            files.erase(std::unique(files.begin(), files.end()), files.end());
        }
    }

    // What each procedure's parameters do with the objects they get, per procedure target.
    using ParameterUse = std::unordered_map<int, std::vector<std::uint8_t>>;

    // What a call does with its object: its own use, and that of the parameter of each project
    // procedure it may be (a ParamArray takes the arguments from its place on).
    std::uint8_t passedOn(const Call& call, const ParameterUse& parameters) const
    {
        std::uint8_t bits = call.taken;
        const int at = call.handoff->argument;
        for (int t : call.procedures) {
            const auto it = parameters.find(t);
            if (it == parameters.end())
                continue;
            const std::vector<std::uint8_t>& flags = it->second;
            const Target& target = m_p.targets[size_t(t)];
            const std::vector<LocalName>& params =
                m_p.files[size_t(target.file)].code.procedures[size_t(target.procedure)].params;
            if (at < 0) { // a named argument: any of them
                for (std::uint8_t b : flags)
                    bits |= b;
            } else if (size_t(at) < flags.size()) {
                bits |= flags[size_t(at)];
            } else if (!params.empty() && params.back().paramArray && flags.size() == params.size()) {
                bits |= flags.back();
            }
        }
        return bits;
    }

    // What the variables of each name may hold: made New or Me, then set from a function or
    // another variable (by their types and what those were made of); and the procedures that
    // handle the events of WithEvents variables, by the event's name.
    void indexHeldObjects()
    {
        using V = Handoff::Value;
        for (size_t f = 0; f < m_p.files.size(); ++f)
            for (const FileCode::Made& m : m_p.files[f].code.made) {
                const int file = m.how == V::Me    ? (isClassLike(m_p.files[f].kind) ? int(f) : -1)
                                 : m.how == V::New ? classFile(m.from)
                                                   : -1;
                if (file >= 0)
                    m_made[nameKey(m.variable)].push_back(file);
            }
        QHash<Key, std::vector<int>> setFrom;
        for (size_t f = 0; f < m_p.files.size(); ++f)
            for (const FileCode::Made& m : m_p.files[f].code.made)
                if (m.how == V::Name || m.how == V::Result) {
                    const Key from = nameKey(m.from);
                    std::vector<int> files = typedClasses(int(f), from);
                    if (const auto it = m_made.constFind(from); it != m_made.cend())
                        files.insert(files.end(), it->begin(), it->end());
                    std::vector<int>& into = setFrom[nameKey(m.variable)];
                    into.insert(into.end(), files.begin(), files.end());
                }
        for (auto it = setFrom.cbegin(); it != setFrom.cend(); ++it) {
            std::vector<int>& into = m_made[it.key()];
            into.insert(into.end(), it->begin(), it->end());
        }
        distinct(m_made);
        for (size_t f = 0; f < m_p.files.size(); ++f) {
            const FileCode& code = m_p.files[f].code;
            for (size_t i = 0; i < code.procedures.size(); ++i) {
                const QString& name = code.procedures[i].name;
                if (code.bindings[i] == Binding::WithEvents && name.lastIndexOf(u'_') > 0)
                    m_handlers[nameKey(QStringView(name).sliced(name.lastIndexOf(u'_') + 1))].push_back(
                        m_p.procedureTargets[f][i]);
            }
        }
    }

    // The calls that get objects and may hand them on; what goes into a container is kept apart.
    std::vector<Call> callsWithObjects()
    {
        std::vector<Call> calls;
        for (size_t f = 0; f < m_p.files.size(); ++f)
            for (const Handoff& h : m_p.files[f].code.handoffs) {
                Call call = classify(int(f), h);
                if (call.intoContainer) {
                    std::vector<int> held = classesOf(int(f), h, false);
                    std::vector<int>& into = m_contained[nameKey(h.callee.qualifier)];
                    into.insert(into.end(), held.begin(), held.end());
                } else if (call.taken != 0 || !call.procedures.empty()) {
                    calls.push_back(std::move(call));
                }
            }
        distinct(m_contained);
        return calls;
    }

    // What the procedures' parameters do with their objects, to a fixed point: a call is looked
    // at again only when what a procedure it may be does with its parameters has grown.
    ParameterUse parameterUses(const std::vector<Call>& calls) const
    {
        ParameterUse parameters;
        std::unordered_map<int, std::vector<size_t>> callersOf; // procedure target -> calls to it
        for (size_t c = 0; c < calls.size(); ++c)
            for (int t : calls[c].procedures)
                callersOf[t].push_back(c);
        std::vector<size_t> work(calls.size());
        std::iota(work.begin(), work.end(), size_t(0));
        std::vector<char> waiting(calls.size(), 1);
        while (!work.empty()) {
            const size_t c = work.back();
            work.pop_back();
            waiting[c] = 0;
            const Call& call = calls[c];
            const Handoff& h = *call.handoff;
            if (h.parameter < 0)
                continue;
            const int owner = m_p.procedureTarget(call.file, h.callee.procedure);
            const std::uint8_t bits = passedOn(call, parameters);
            if (owner < 0 || bits == 0)
                continue;
            std::vector<std::uint8_t>& flags = parameters[owner];
            flags.resize(std::max(
                flags.size(), m_p.files[size_t(call.file)].code.procedures[size_t(h.callee.procedure)].params.size()));
            std::uint8_t& mine = flags[size_t(h.parameter)];
            if ((mine | bits) == mine)
                continue;
            mine |= bits;
            if (const auto it = callersOf.find(owner); it != callersOf.end())
                for (size_t caller : it->second)
                    if (!waiting[caller]) {
                        waiting[caller] = 1;
                        work.push_back(caller);
                    }
        }
        return parameters;
    }

    // The objects handed to code outside the project, directly or through the parameters of
    // the project's procedures: every Public member of their classes is a root (and their Public
    // variables are used), every procedure when their table may be called.
    void findHandedObjects()
    {
        indexHeldObjects();
        const std::vector<Call> calls = callsWithObjects();
        if (calls.empty())
            return;
        const ParameterUse parameters = parameterUses(calls);
        // Each class's procedures made roots once: its Public ones, or all of them.
        std::vector<std::uint8_t> rooted(m_p.files.size(), 0);
        m_handed.assign(m_p.files.size(), 0);
        for (const Call& call : calls) {
            const std::uint8_t bits = passedOn(call, parameters);
            if (bits == 0)
                continue;
            for (int file : classesOf(call.file, *call.handoff, call.byObject)) {
                if ((rooted[size_t(file)] | bits) == rooted[size_t(file)])
                    continue;
                rooted[size_t(file)] |= bits;
                m_handed[size_t(file)] = 1;
                const FileCode& code = m_p.files[size_t(file)].code;
                for (size_t i = 0; i < code.procedures.size(); ++i)
                    if ((bits & kTable) || !code.procedures[i].isPrivate())
                        m_roots.push_back(m_p.procedureTargets[size_t(file)][i]);
            }
        }
    }

    // ---- findings ----

    // A finding whose message says its symbol (or text, when given) and the numbers given.
    void add(int file, int line, int column, Severity severity, const QString& rule, const QString& symbol,
             const char* pattern, const QString& text = {}, std::initializer_list<int> numbers = {})
    {
        Finding f;
        f.file = file;
        f.line = line;
        f.column = column;
        f.severity = severity;
        f.rule = rule;
        f.symbol = symbol;
        f.pattern = pattern;
        f.text = text;
        f.texts = std::strstr(pattern, "%2") && numbers.size() == 0 ? 2 : std::strstr(pattern, "%1") ? 1 : 0;
        for (const int n : numbers)
            f.numbers[f.numberCount++] = n;
        m_found[size_t(file)].push_back(std::move(f));
    }

    // Each file's findings made on a worker, in the order of their lines, then put one after the
    // other.
    void findUnused()
    {
        m_found.assign(m_p.files.size(), {});
        forEachIndexInParallel(int(m_p.files.size()), workerThreads(), [&](int f) {
            fileFindings(size_t(f));
            fileChecks(size_t(f));
            keepReported(size_t(f));
            std::stable_sort(m_found[size_t(f)].begin(), m_found[size_t(f)].end(),
                             [](const Finding& a, const Finding& b) {
                                 return std::tie(a.line, a.column) < std::tie(b.line, b.column);
                             });
        });
        size_t count = 0;
        for (const std::vector<Finding>& found : m_found)
            count += found.size();
        m_p.findings.reserve(count);
        // Each file's findings go as they are taken: their room serves what comes next.
        for (std::vector<Finding>& found : m_found) {
            std::move(found.begin(), found.end(), std::back_inserter(m_p.findings));
            std::vector<Finding>().swap(found);
        }
    }

    void fileFindings(size_t f)
    {
        const CodeFile& file = m_p.files[f];
        for (size_t i = 0; i < file.code.procedures.size(); ++i)
            procedureFindings(int(f), int(i));
        std::vector<char> enumUsed(file.code.symbols.size(), 0);
        for (size_t i = 0; i < file.code.symbols.size(); ++i) {
            const ModuleSymbol& s = file.code.symbols[i];
            const int t = m_p.symbolTargets[f][i];
            if (s.kind == SymbolKind::EnumMember && s.enumIndex >= 0 && m_p.uses[size_t(t)] > 0)
                enumUsed[size_t(s.enumIndex)] = 1;
        }
        for (size_t i = 0; i < file.code.symbols.size(); ++i)
            symbolFindings(int(f), int(i), enumUsed[i] != 0);
    }

    // The checks of how the code is written: the file's, its procedures', its marks'.
    void fileChecks(size_t f)
    {
        const CodeFile& file = m_p.files[f];
        const FileCode& code = file.code;
        const int fi = int(f);
        if (code.firstCodeLine > 0 && !code.optionExplicit)
            add(fi, code.firstCodeLine, 1, Severity::Warning, u"option-explicit"_s, QString(),
                QT_TRANSLATE_NOOP("Kivra", "Option Explicit がありません"));
        // A class whose procedures are all empty is an interface: empty is what it is meant to be.
        const bool anInterface =
            file.kind == FileKind::Class && std::all_of(code.procedures.begin(), code.procedures.end(),
                                                        [](const Procedure& p) { return p.statements == 0; });
        for (const Procedure& p : code.procedures) {
            procedureChecks(fi, p, anInterface);
            for (const LocalName& l : p.params)
                implicitVariant(fi, code, l.name, l.line, l.column, l.typed, kUntypedParameter);
            for (const LocalName& l : p.locals)
                implicitVariant(fi, code, l.name, l.line, l.column, l.typed, kUntypedVariable);
        }
        for (const ModuleSymbol& sym : code.symbols)
            if (sym.kind == SymbolKind::Variable)
                implicitVariant(fi, code, sym.name, sym.line, sym.column, sym.typed, kUntypedVariable);
        for (const Mark& m : code.marks)
            markFinding(fi, m);
    }

    void procedureChecks(int f, const Procedure& p, bool anInterface)
    {
        if (p.statements == 0 && !anInterface)
            add(f, p.line, p.column, Severity::Note, u"empty-procedure"_s, p.name,
                QT_TRANSLATE_NOOP("Kivra", "プロシージャ %1 の中身がありません"));
        if (p.kind == SymbolKind::Function || p.kind == SymbolKind::PropertyGet)
            implicitVariant(f, m_p.files[size_t(f)].code, p.name, p.line, p.column, p.typed, kUntypedFunction);
        const Metrics& m = p.metrics;
        if (m.complexity > m_settings.complexityLimit)
            add(f, p.line, p.column, Severity::Warning, u"complexity"_s, p.name,
                QT_TRANSLATE_NOOP("Kivra", "プロシージャ %1 の複雑度が %2 です（上限 %3）"), {},
                {m.complexity, m_settings.complexityLimit});
        if (p.statements > m_settings.statementLimit)
            add(f, p.line, p.column, Severity::Note, u"long-procedure"_s, p.name,
                QT_TRANSLATE_NOOP("Kivra", "プロシージャ %1 の文が %2 あります（上限 %3）"), {},
                {p.statements, m_settings.statementLimit});
        if (m.nesting > m_settings.nestingLimit)
            add(f, p.line, p.column, Severity::Note, u"deep-nesting"_s, p.name,
                QT_TRANSLATE_NOOP("Kivra", "プロシージャ %1 の入れ子が %2 段です（上限 %3）"), {},
                {m.nesting, m_settings.nestingLimit});
    }

    // A name given no type, unless a DefInt-style statement types its first letter.
    void implicitVariant(int f, const FileCode& code, const QString& name, int line, int column, bool typed,
                         const char* message)
    {
        if (typed || name.isEmpty())
            return;
        const char16_t first = upperChar(name[0].unicode());
        if (first >= u'A' && first <= u'Z' && code.defTyped[size_t(first - u'A')])
            return;
        add(f, line, column, Severity::Note, u"implicit-variant"_s, name, message);
    }

    void markFinding(int f, const Mark& m)
    {
        const FileCode& code = m_p.files[size_t(f)].code;
        const QString procedure = m.procedure < 0 ? QString() : code.procedures[size_t(m.procedure)].name;
        switch (m.kind) {
        case MarkKind::ResumeNext:
            add(f, m.line, m.column, Severity::Warning, u"on-error-resume-next"_s, procedure,
                QT_TRANSLATE_NOOP("Kivra", "%1 の On Error Resume Next を元に戻す On Error GoTo がありません"));
            break;
        case MarkKind::GoTo:
            add(f, m.line, m.column, Severity::Note, u"goto"_s, procedure,
                QT_TRANSLATE_NOOP("Kivra", "%1 の中で GoTo または GoSub を使っています"));
            break;
        case MarkKind::Stop:
            add(f, m.line, m.column, Severity::Warning, u"stop"_s, procedure,
                QT_TRANSLATE_NOOP("Kivra", "%1 の中に Stop 文があります"));
            break;
        case MarkKind::Path:
            add(f, m.line, m.column, Severity::Note, u"hardcoded-path"_s, procedure,
                QT_TRANSLATE_NOOP("Kivra", "絶対パス %1 が書かれています"), m.text);
            break;
        }
    }

    // The findings the settings and the file's "kivra-ignore" comments leave.
    void keepReported(size_t f)
    {
        const FileCode& code = m_p.files[f].code;
        const auto silenced = [&](const Finding& x) {
            const auto on = [&](int line) {
                const auto it = code.ignored.constFind(line);
                return it != code.ignored.cend() && it->contains(x.rule);
            };
            return !m_settings.enabled(x.rule) || code.ignoredInFile.contains(x.rule) || on(x.line) || on(x.line - 1);
        };
        std::vector<Finding>& found = m_found[f];
        found.erase(std::remove_if(found.begin(), found.end(), silenced), found.end());
    }

    void procedureFindings(int f, int i)
    {
        const CodeFile& file = m_p.files[size_t(f)];
        const Procedure& p = file.code.procedures[size_t(i)];
        const int t = m_p.procedureTargets[size_t(f)][size_t(i)];
        const Binding b = file.code.bindings[size_t(i)];
        // A procedure named like an event of no object of the file is an orphan handler only when
        // nothing calls it: "cmdSave_Click" called from a toolbar's handler is a plain procedure.
        if (b == Binding::Orphan && m_p.uses[size_t(t)] == 0 && !m_p.live[size_t(t)] && !m_p.exposed[size_t(t)]) {
            const QString object = p.name.left(p.name.lastIndexOf(u'_'));
            add(f, p.line, p.column, Severity::Warning, u"orphan-event-handler"_s, p.name,
                QT_TRANSLATE_NOOP("Kivra", "イベントプロシージャ %1 のオブジェクト %2 がこのファイルにありません"),
                object);
        } else if (!m_p.live[size_t(t)] && !m_p.exposed[size_t(t)]) {
            add(f, p.line, p.column, Severity::Warning, u"unused-procedure"_s, p.name,
                QT_TRANSLATE_NOOP("Kivra", "プロシージャ %1 はどこからも使われていません"));
        }
        for (const LocalName& l : p.locals)
            if (l.uses == 0)
                add(f, l.line, l.column, Severity::Warning, l.isConst ? u"unused-constant"_s : u"unused-variable"_s,
                    l.name,
                    l.isConst ? QT_TRANSLATE_NOOP("Kivra", "定数 %1 は使われていません")
                              : QT_TRANSLATE_NOOP("Kivra", "ローカル変数 %1 は使われていません"));
        // A parameter the signature needs whatever the body does: of an event, an interface's
        // member, a callback, an exposed member, a Property Let's value, or a body yet to be written.
        const bool signatureFixed =
            b != Binding::None || p.statements == 0 || m_p.exposed[size_t(t)] || hasFixedSignature(t);
        if (signatureFixed)
            return;
        for (size_t k = 0; k < p.params.size(); ++k) {
            const LocalName& param = p.params[k];
            const bool valueOfProperty =
                (p.kind == SymbolKind::PropertyLet || p.kind == SymbolKind::PropertySet) && k + 1 == p.params.size();
            if (param.uses == 0 && !valueOfProperty)
                add(f, param.line, param.column, Severity::Note, u"unused-parameter"_s, param.name,
                    QT_TRANSLATE_NOOP("Kivra", "引数 %1 は %2 の中で使われていません"), p.name);
        }
    }

    bool hasFixedSignature(int t) const { return m_fixedSignature[size_t(t)] != 0; }

    void symbolFindings(int f, int i, bool enumMemberUsed)
    {
        const ModuleSymbol& s = m_p.files[size_t(f)].code.symbols[size_t(i)];
        const int t = m_p.symbolTargets[size_t(f)][size_t(i)];
        if (m_p.uses[size_t(t)] > 0 || m_p.exposed[size_t(t)] || (s.isPublic && !m_p.unread.empty()))
            return;
        QString rule;
        const char* message = nullptr;
        switch (s.kind) {
        case SymbolKind::Variable:
            // A Public variable of an object handed to outside code is read and set from there.
            if ((s.isPublic && size_t(f) < m_handed.size() && m_handed[size_t(f)]) ||
                (s.withEvents && handled(f, s.name)) ||
                (m_dynamicNames && s.isPublic && isClassLike(m_p.files[size_t(f)].kind)))
                return;
            rule = u"unused-variable"_s;
            message = QT_TRANSLATE_NOOP("Kivra", "変数 %1 は使われていません");
            break;
        case SymbolKind::Constant:
            rule = u"unused-constant"_s;
            message = QT_TRANSLATE_NOOP("Kivra", "定数 %1 は使われていません");
            break;
        case SymbolKind::Type:
            rule = u"unused-type"_s;
            message = QT_TRANSLATE_NOOP("Kivra", "ユーザー定義型 %1 は使われていません");
            break;
        case SymbolKind::Enum:
            if (enumMemberUsed)
                return;
            rule = u"unused-enum"_s;
            message = QT_TRANSLATE_NOOP("Kivra", "列挙型 %1 は使われていません");
            break;
        case SymbolKind::Declare:
            rule = u"unused-declare"_s;
            message = QT_TRANSLATE_NOOP("Kivra", "Declare 文 %1 は使われていません");
            break;
        default:
            return;
        }
        add(f, s.line, s.column, Severity::Warning, rule, s.name, message);
    }

    // A WithEvents variable whose events have procedures: they are what it is for.
    bool handled(int f, const QString& variable) const
    {
        const FileCode& code = m_p.files[size_t(f)].code;
        for (size_t i = 0; i < code.procedures.size(); ++i)
            if (code.bindings[i] == Binding::WithEvents &&
                code.procedures[i].name.startsWith(variable + u'_', Qt::CaseInsensitive))
                return true;
        return false;
    }

    ProjectCode& m_p;
    const ProjectKind& m_kind;
    const CheckSettings& m_settings;
    std::vector<Names> m_fileNames;              // per file: its own names, its targets numbered from m_base
    std::vector<int> m_base;                     // per file: the number of its first target
    Names m_project;                             // the names every file sees
    Names m_members;                             // members of class-like files, for late binding
    QHash<Key, int> m_files;                     // files by the names code calls them
    QHash<Key, std::vector<int>> m_strings;      // a string that could name something: the files that hold it
    QHash<Key, std::vector<int>> m_namedTargets; // the targets such a string names
    std::vector<std::vector<int>> m_edges;       // procedure -> what it uses
    std::vector<std::vector<Finding>> m_found;   // per file: its findings
    std::vector<int> m_roots;
    std::vector<char> m_fixedSignature;       // per target: called by what its signature is made for
    QSet<Key> m_implemented;                  // the names of the classes other classes implement
    bool m_dynamicNames = false;              // some CallByName names its member at run time
    QHash<Key, std::vector<int>> m_made;      // variables by name: the classes made New into them, or Me
    QHash<Key, std::vector<int>> m_contained; // containers by name: the classes put into them
    QHash<Key, std::vector<int>> m_handlers;  // events by name: the procedures that handle them
    std::vector<char> m_handed;               // per file: its objects reach code outside the project
};

} // namespace

std::vector<CallEnd> ProjectCode::calleesOf(int file, int procedure) const
{
    std::vector<CallEnd> ends;
    for (int r : callsFrom(procedureTarget(file, procedure))) {
        const Reference& ref = references[size_t(r)];
        const Target& callee = targets[size_t(ref.target)];
        ends.push_back({callee.file, callee.procedure, ref.line});
    }
    return ends;
}

std::vector<CallEnd> ProjectCode::callersOf(int file, int procedure) const
{
    std::vector<CallEnd> ends;
    for (int r : callsTo(procedureTarget(file, procedure))) {
        const Reference& ref = references[size_t(r)];
        ends.push_back({ref.file, ref.procedure, ref.line});
    }
    return ends;
}

void ProjectCode::indexReferences()
{
    const auto index = [&](Index& out, auto&& targetOf) {
        out.starts.assign(targets.size() + 1, 0);
        for (const Reference& r : references)
            if (const int t = targetOf(r); t >= 0)
                ++out.starts[size_t(t) + 1];
        for (size_t t = 0; t < targets.size(); ++t)
            out.starts[t + 1] += out.starts[t];
        out.items.resize(size_t(out.starts.back()));
        std::vector<int> next(out.starts.begin(), out.starts.end() - 1);
        for (size_t r = 0; r < references.size(); ++r)
            if (const int t = targetOf(references[r]); t >= 0)
                out.items[size_t(next[size_t(t)]++)] = int(r);
    };
    index(m_callsFrom, [&](const Reference& r) {
        return isProcedureKind(targets[size_t(r.target)].kind) ? procedureTarget(r.file, r.procedure) : -1;
    });
    index(m_callsTo, [](const Reference& r) { return r.target; });
}

QString incompleteNote(const ProjectCode& project)
{
    if (project.unread.empty())
        return {};
    QStringList paths;
    bool foreignName = false;
    for (int f : project.unread) {
        const QString& path = project.files[size_t(f)].path;
        paths.append(path);
        foreignName = foreignName || std::any_of(path.begin(), path.end(), [](QChar c) { return c.unicode() >= 0x80; });
    }
    QString note = Ui::tr("解析は不完全です: 読めないファイルが %n 個あります (%1)。"
                          "そのファイルから使われうる Public のメンバー、変数、定数、型、列挙型、Declare "
                          "は、使われていないと判定していません。",
                          nullptr, int(paths.size()))
                       .arg(paths.join(Ui::tr("、")));
    if (foreignName)
        note += Ui::tr("ファイル名が別の文字コードで書かれているのかもしれません。文字コードの自動判別 "
                       "(kivradoc --codepage auto、ｵﾌﾟｼｮﾝ の文字コード → 自動判別) を試してください。");
    return note;
}

void analyzeProject(ProjectCode& project, const ProjectKind& kind, const CheckSettings& settings)
{
    project.targets.clear();
    project.references.clear();
    project.findings.clear();
    project.unread.clear();
    for (size_t f = 0; f < project.files.size(); ++f)
        if (!project.files[f].readable)
            project.unread.push_back(int(f));
    Analysis(project, kind, settings).run();
    project.indexReferences();
}

} // namespace kivra::code
