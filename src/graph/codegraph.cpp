/*
 * Turns a parsed project into graphs to draw: a file graph of the references between files, a
 * procedure graph with each file's procedures in a cluster, and a component graph tying files to
 * the project's custom controls and references. Each graph is built from ProjectCode's targets and
 * references; EdgeSet merges every (from, to) pair into one counted edge, and the file graph uses
 * a file's index as its node index. The component graph also reads the design part of form-like
 * files from disk and matches library names found there and in code. findNodes, neighbourhood and
 * keepBusiest then narrow a finished graph for display, and subgraph renumbers nodes and clusters
 * for them. referencesIn needs the references sorted by file.
 */
#include "codegraph.h"

#include "platform/textfile.h"
#include "platform/textrules.h"
#include "platform/uitext.h"

#include <QRegularExpression>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <span>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

namespace kivra::graph {

namespace {

// Takes what follows the last '/'; with no slash, lastIndexOf gives -1, so the whole path comes
// back. Backslashes are not split here, unlike baseFileUpper.
QStringView fileNameOf(const QString& path)
{
    return QStringView(path).sliced(path.lastIndexOf(u'/') + 1);
}

// Returns the text after the last dot, or a null view when there is none: "a.b.frm" gives "frm".
QStringView extensionOf(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : name.sliced(dot + 1);
}

// The extension decides first, in any letter case ("Grid.CTL" is a UserControl), whatever the
// parsed file kind. Otherwise modules and classes follow FileKind, and form-like files are Form or
// MdiForm by the flag the parser set from the file's design part.
NodeKind fileKind(const code::CodeFile& f)
{
    const QStringView ext = extensionOf(fileNameOf(f.path));
    const auto is = [&](QStringView e) { return ext.compare(e, Qt::CaseInsensitive) == 0; };
    if (is(u"ctl"))
        return NodeKind::UserControl;
    if (is(u"pag"))
        return NodeKind::PropertyPage;
    if (is(u"dob"))
        return NodeKind::UserDocument;
    if (is(u"dsr"))
        return NodeKind::Designer;
    switch (f.kind) {
    case code::FileKind::Module:
        return NodeKind::Module;
    case code::FileKind::Class:
        return NodeKind::Class;
    case code::FileKind::FormLike:
        break;
    }
    return f.code.mdiForm ? NodeKind::MdiForm : NodeKind::Form;
}

// A file none of whose procedures is live, and none of whose other declarations (constants,
// variables, types, Declares, controls) other files use. A file without procedures, or one that
// could not be read, is not called dead: nothing says so.
bool fileIsDead(const code::ProjectCode& code, size_t f)
{
    const auto& procedures = code.procedureTargets[f];
    // An unreadable file, or one with no procedure targets, comes back as not dead.
    if (!code.files[f].readable || procedures.empty())
        return false;
    // A single live or exposed procedure keeps the whole file alive.
    if (std::any_of(procedures.begin(), procedures.end(),
                    [&](int t) { return code.live[size_t(t)] || code.exposed[size_t(t)]; }))
        return false;
    // While a file of the project is unread, it may use any Public declaration.
    const bool incomplete = !code.unread.empty();
    const auto& symbols = code.files[f].code.symbols;
    // symbolTargets[f] and symbols are paired by index, so the Public flag is read only for an i
    // that symbols also holds.
    for (size_t i = 0; i < code.symbolTargets[f].size(); ++i) {
        const int t = code.symbolTargets[f][i];
        if (code.exposed[size_t(t)] || (incomplete && i < symbols.size() && symbols[i].isPublic))
            return false;
        // Only uses from other files count: a symbol used only inside its own file does not keep
        // the file alive.
        for (int r : code.callsTo(t))
            if (size_t(code.references[size_t(r)].file) != f)
                return false;
    }
    return true;
}

// One edge per (from, to) pair, its uses counted; dashed when every use is one the code does not
// make by calling the name (AddressOf, a name in a string, a late-bound guess).
struct EdgeSet
{
    // Keyed by (from, to), so the map holds the edges sorted by source and then by target, and
    // take() returns them in that order.
    std::map<std::pair<int, int>, Edge> edges;

    // The first use of a pair makes an edge with uses 1, dashed unless how is Use. Each later use
    // adds one, and a single Use makes the edge solid for good: an AddressOf and then a direct
    // call give uses 2, not dashed.
    void add(int from, int to, code::How how)
    {
        auto [it, added] = edges.try_emplace({from, to});
        Edge& e = it->second;
        const bool dashed = how != code::How::Use;
        if (added) {
            e = Edge{from, to, 1, dashed};
        } else {
            ++e.uses;
            e.dashed = e.dashed && dashed;
        }
    }
    // Copies the edges out in key order; the map keeps its contents.
    std::vector<Edge> take()
    {
        std::vector<Edge> out;
        out.reserve(edges.size());
        for (auto& [key, e] : edges)
            out.push_back(e);
        return out;
    }
};

// The node index is left to the caller; fileGraph relies on it being f. The URL is set only when
// links.file is given, and componentGraph passes empty Links, so its file nodes have none.
Node fileNode(const code::ProjectCode& code, size_t f, const Links& links)
{
    const code::CodeFile& file = code.files[f];
    Node n;
    n.label = fileNameOf(file.path).toString();
    n.kind = fileKind(file);
    n.tooltip = file.path + u" ("_s + nodeKindText(n.kind) + u')';
    n.file = int(f);
    n.dead = fileIsDead(code, f);
    if (links.file)
        n.url = links.file(int(f));
    return n;
}

// A procedure is a root when it is marked root or exposed, and dead when it is neither live nor
// exposed. A Declare is judged by its use count alone instead.
Node procedureNode(const code::ProjectCode& code, int t, const Links& links)
{
    const code::Target& target = code.targets[size_t(t)];
    const code::CodeFile& file = code.files[size_t(target.file)];
    Node n;
    n.label = target.name;
    n.kind = target.kind == code::SymbolKind::Declare ? NodeKind::Declare : NodeKind::Procedure;
    // Tooltip reads as the file name, the kind text, the name, then the translated line text
    // filled with target.line.
    n.tooltip = fileNameOf(file.path).toString() + u": "_s + code::symbolKindText(target.kind) + u' ' + target.name +
                Ui::tr(" (%1 行)").arg(target.line);
    n.file = target.file;
    n.procedure = target.procedure;
    n.root = code.root[size_t(t)] || code.exposed[size_t(t)];
    n.dead = !code.live[size_t(t)] && !code.exposed[size_t(t)];
    if (target.kind == code::SymbolKind::Declare)
        n.dead = code.uses[size_t(t)] == 0;
    // A link to the procedure needs both the procedure link maker and a procedure index; otherwise
    // the file link is used if there is one.
    if (links.procedure && target.procedure >= 0)
        n.url = links.procedure(target.file, target.procedure);
    else if (links.file)
        n.url = links.file(target.file);
    return n;
}

// Procedures and Declares are the ends of calls; other symbols (constants, variables, types) are
// not.
bool isCallTarget(const code::Target& t)
{
    return code::isProcedureKind(t.kind) || t.kind == code::SymbolKind::Declare;
}

// Procedure nodes for the targets chosen, each file's in a cluster, with the calls among them.
Graph procedureGraphOf(const code::ProjectCode& code, const std::vector<int>& chosen, const Links& links)
{
    Graph g;
    g.level = Level::Procedure;
    // By target and by file: a report draws one of these for every file, most of them small.
    std::unordered_map<int, int> nodes, clusters;
    nodes.reserve(chosen.size());
    // Gives -1 for targets that are not in chosen, so calls to or from them make no edge.
    const auto nodeOf = [&](int t) {
        const auto it = nodes.find(t);
        return it == nodes.end() ? -1 : it->second;
    };
    for (int t : chosen) {
        const int f = code.targets[size_t(t)].file;
        // A cluster is made when a file's first chosen target is met, so clusters stand in the
        // order their files first appear in chosen.
        const auto [cluster, added] = clusters.try_emplace(f, int(g.clusters.size()));
        if (added) {
            const code::CodeFile& file = code.files[size_t(f)];
            g.clusters.push_back({fileNameOf(file.path).toString(), links.file ? links.file(f) : QString(), f});
        }
        nodes.emplace(t, int(g.nodes.size()));
        g.nodes.push_back(procedureNode(code, t, links));
        g.nodes.back().cluster = cluster->second;
    }
    EdgeSet edges;
    for (int t : chosen) {
        if (code.targets[size_t(t)].kind == code::SymbolKind::Declare) {
            // The calls of a Declare'd procedure are its uses from procedures.
            for (int r : code.callsTo(t)) {
                const code::Reference& ref = code.references[size_t(r)];
                // The caller is the procedure the reference sits in; a result below zero, or a
                // caller not chosen, gives no edge.
                const int from = code.procedureTarget(ref.file, ref.procedure);
                if (from >= 0 && nodeOf(from) >= 0)
                    edges.add(nodeOf(from), nodeOf(t), ref.how);
            }
            continue;
        }
        // Outgoing references of a procedure become edges only when the callee was chosen too.
        for (int r : code.callsFrom(t)) {
            const code::Reference& ref = code.references[size_t(r)];
            if (const int to = nodeOf(ref.target); to >= 0)
                edges.add(nodeOf(t), to, ref.how);
        }
    }
    // Edges come out sorted by from and then by to, since EdgeSet keys them that way.
    g.edges = edges.take();
    return g;
}

// The note a graph carries about what was cut, with the counts of nodes and edges left out.
QString leftOutText(qsizetype nodes, qsizetype edges)
{
    return Ui::tr("ノード %1 個と線 %2 本を省略しました (つながりの少ないもの)").arg(nodes).arg(edges);
}

// The references made in a file (they stand in file order).
std::span<const code::Reference> referencesIn(const code::ProjectCode& code, int file)
{
    const auto first = std::partition_point(code.references.begin(), code.references.end(),
                                            [&](const code::Reference& r) { return r.file < file; });
    const auto last =
        std::partition_point(first, code.references.end(), [&](const code::Reference& r) { return r.file <= file; });
    return {first, last};
}

} // namespace

// Node i is file i, so a reference's file and its target's file index the nodes directly.
// References within one file make no edge; all the others of a pair merge into one counted edge.
Graph fileGraph(const code::ProjectCode& code, const Links& links)
{
    Graph g;
    g.level = Level::File;
    for (size_t f = 0; f < code.files.size(); ++f)
        g.nodes.push_back(fileNode(code, f, links));
    EdgeSet edges;
    for (const code::Reference& r : code.references) {
        const int to = code.targets[size_t(r.target)].file;
        if (to != r.file)
            edges.add(r.file, to, r.how);
    }
    g.edges = edges.take();
    return g;
}

// Targets go in file order, each file's procedures and then its used Declares, which fixes the
// order of clusters and nodes.
Graph procedureGraph(const code::ProjectCode& code, const Links& links)
{
    std::vector<int> chosen;
    for (size_t f = 0; f < code.files.size(); ++f) {
        for (int t : code.procedureTargets[f])
            chosen.push_back(t);
        // A Declare only when it is called: most projects declare far more than they use.
        for (int t : code.symbolTargets[f])
            if (code.targets[size_t(t)].kind == code::SymbolKind::Declare && code.uses[size_t(t)] > 0)
                chosen.push_back(t);
    }
    return procedureGraphOf(code, chosen, links);
}

Graph fileNeighbourhood(const code::ProjectCode& code, int file, const Links& links, int maxNodes)
{
    // The calls that touch the file, each (caller, callee) once.
    std::vector<std::pair<int, int>> calls;
    // For each of the file's procedures: its calls out to procedures or Declares, and the calls
    // into it from inside any procedure (module-level uses, with procedure < 0, are skipped).
    for (int t : code.procedureTargets[size_t(file)]) {
        for (int r : code.callsFrom(t))
            if (const int to = code.references[size_t(r)].target; isCallTarget(code.targets[size_t(to)]))
                calls.emplace_back(t, to);
        for (int r : code.callsTo(t))
            if (const code::Reference& ref = code.references[size_t(r)]; ref.procedure >= 0)
                calls.emplace_back(code.procedureTarget(ref.file, ref.procedure), t);
    }
    // Declares the file's procedures use are also taken from the file's own references; any pair
    // found twice is removed by the sort and unique below.
    for (const code::Reference& ref : referencesIn(code, file))
        if (ref.procedure >= 0 && code.targets[size_t(ref.target)].kind == code::SymbolKind::Declare)
            calls.emplace_back(code.procedureTarget(file, ref.procedure), ref.target);
    Graph g;
    g.level = Level::Procedure;
    // With no calls the result is an empty procedure-level graph.
    if (calls.empty())
        return g;
    std::sort(calls.begin(), calls.end());
    calls.erase(std::unique(calls.begin(), calls.end()), calls.end());

    // The ends, the file's own procedures first, then the others by how many of its calls they
    // make or take; beyond maxNodes the rest is left out before anything is made of it.
    std::unordered_map<int, int> callsOf;
    // Counts, for each end, how many distinct calls it takes part in.
    for (const auto& [from, to] : calls) {
        ++callsOf[from];
        ++callsOf[to];
    }
    std::vector<int> list;
    list.reserve(callsOf.size());
    for (const auto& entry : callsOf)
        list.push_back(entry.first);
    const auto own = [&](int t) { return code.targets[size_t(t)].file == file; };
    // The file's own procedures first, then more calls before fewer, then the lower target index.
    // An outside procedure in 5 calls goes ahead of one in 2.
    std::sort(list.begin(), list.end(), [&](int a, int b) {
        if (own(a) != own(b))
            return own(a);
        if (callsOf[a] != callsOf[b])
            return callsOf[a] > callsOf[b];
        return a < b;
    });
    // Counted before the cut, for the note on what was left out.
    const size_t candidates = list.size();
    if (list.size() > size_t(maxNodes))
        list.resize(size_t(maxNodes));
    // In the order of the project, the file's own procedures first: its box stands first.
    std::sort(list.begin(), list.end());
    std::stable_partition(list.begin(), list.end(), own);
    g = procedureGraphOf(code, list, links);
    // Calls among the other files' procedures are not this file's: only edges that touch it.
    std::erase_if(g.edges, [&](const Edge& e) {
        return g.nodes[size_t(e.from)].file != file && g.nodes[size_t(e.to)].file != file;
    });
    // The note appears only when nodes were cut. The edge count is the distinct calls minus the
    // edges drawn, never below 0: 40 candidates with maxNodes 30 and 55 calls with 42 edges drawn
    // give 10 nodes and 13 edges.
    if (candidates > list.size())
        g.leftOut = leftOutText(qsizetype(candidates - list.size()),
                                std::max<qsizetype>(0, qsizetype(calls.size()) - qsizetype(g.edges.size())));
    return g;
}

namespace {

// Lower-cases, drops the text from the last dot (when the dot is not the first character), then
// strips trailing digits and underscores: "MSCOMCTL.OCX" gives "mscomctl", "DAO350.DLL" gives
// "dao".
QString normalLibraryName(QStringView name)
{
    QString s = name.toString().toLower();
    if (const qsizetype dot = s.lastIndexOf(u'.'); dot > 0)
        s.truncate(dot);
    // Version digits are no part of what code calls a library ("DAO350.DLL" is "DAO").
    while (!s.isEmpty() && (s.back().isDigit() || s.back() == u'_'))
        s.chop(1);
    return s;
}

// What code calls the libraries whose files do not say it ("ADODB" for msado15.dll): the usual
// ones of Visual Basic projects.
const std::map<QString, QStringList>& knownLibraryNames()
{
    // Keys are names as normalLibraryName makes them, values the lower-case names componentNamed
    // compares against; a miss here leaves a component with its file name alone.
    static const std::map<QString, QStringList> names = {
        {u"msado"_s, {u"adodb"_s, u"ador"_s}},
        {u"msadox"_s, {u"adox"_s}},
        {u"dao"_s, {u"dao"_s}},
        {u"scrrun"_s, {u"scripting"_s}},
        {u"msxml"_s, {u"msxml"_s, u"msxml2"_s}},
        {u"stdole"_s, {u"stdole"_s}},
        {u"excel"_s, {u"excel"_s}},
        {u"msword"_s, {u"word"_s}},
        {u"mso"_s, {u"office"_s}},
        {u"msoutl"_s, {u"outlook"_s}},
        {u"msacc"_s, {u"access"_s}},
        {u"msrdo"_s, {u"rdo"_s}},
        {u"vbscript"_s, {u"vbscript_regexp_55"_s, u"vbscript_regexp_10"_s}},
        {u"vbe6ext"_s, {u"vbide"_s}},
        {u"vbeext"_s, {u"vbide"_s}},
        {u"mscomctl"_s, {u"mscomctllib"_s}},
        {u"comctl"_s, {u"comctllib"_s}},
        {u"comct"_s, {u"mscomct2"_s, u"comct2lib"_s}},
        {u"comdlg"_s, {u"mscomdlg"_s}},
        {u"threed"_s, {u"threed"_s}},
        {u"msmask"_s, {u"msmask"_s}},
        {u"grid"_s, {u"msgrid"_s}},
        {u"dbgrid"_s, {u"msdbgrid"_s, u"dbgrid"_s}},
        {u"richtx"_s, {u"richtextlib"_s}},
        {u"mscomm"_s, {u"mscommlib"_s}},
        {u"msinet"_s, {u"inetctlsobjects"_s}},
        {u"mswinsck"_s, {u"mswinsocklib"_s}},
        {u"msflxgrd"_s, {u"msflexgridlib"_s}},
        {u"mshflxgd"_s, {u"mshierarchicalflexgridlib"_s}},
        {u"tabctl"_s, {u"tabdlg"_s}},
        {u"mschrt"_s, {u"mschart20lib"_s}},
        {u"msdatgrd"_s, {u"msdatagridlib"_s}},
        {u"picclp"_s, {u"picclip"_s}},
    };
    return names;
}

// The names code may call a component by: its file's name without version and extension, the
// usual name of a known library.
QStringList libraryNames(const QString& file)
{
    // The file name is cut after the last backslash or slash, whichever comes later.
    const QString base =
        normalLibraryName(QStringView(file).sliced(std::max(file.lastIndexOf(u'\\'), file.lastIndexOf(u'/')) + 1));
    QStringList names;
    if (!base.isEmpty())
        names.append(base);
    // Known names follow the file's own: "msado15.dll" gives "msado", "adodb", "ador".
    if (const auto it = knownLibraryNames().find(base); it != knownLibraryNames().end())
        names.append(it->second);
    return names;
}

struct Component
{
    // Shown as the node's label; the tooltip holds the raw text from the project file.
    QString label;
    QString tooltip;
    QString guid; // upper case, "{...}"
    QString file; // upper case, without folder
    // Lower-case names from libraryNames, matched by componentNamed.
    QStringList names;
    // References keep Library; projectComponents sets CustomControl for "Object=" entries.
    NodeKind kind = NodeKind::Library;
};

// Keeps the text through the first '}', upper-cased, so "{ab}#1.0#0" gives "{AB}"; with no brace
// the result is empty.
QString guidOf(QStringView classId)
{
    const qsizetype close = classId.indexOf(u'}');
    return close < 0 ? QString() : classId.first(close + 1).toString().toUpper();
}

// The file name after the last backslash or slash, trimmed and upper-cased, so names compare
// regardless of folder and case.
QString baseFileUpper(const QString& file)
{
    return file.sliced(std::max(file.lastIndexOf(u'\\'), file.lastIndexOf(u'/')) + 1).trimmed().toUpper();
}

} // namespace

namespace {

// The project's custom controls ("Object=") and references ("Reference="), in its order.
std::vector<Component> projectComponents(const code::ProjectReport& report)
{
    // Custom controls come first and references after; a component's index here is its offset
    // among the component nodes and the key in each file's use map.
    std::vector<Component> components;
    const engine::ProjectValues& v = report.values;
    // cstm_last is the index of the last custom control, inclusive. The first list of cstm_ctl
    // gives the GUID text, the second the file.
    for (int i = 0; i <= v.cstm_last; ++i) {
        Component c;
        c.file = baseFileUpper(v.cstm_ctl[1].value(i));
        c.guid = guidOf(v.cstm_ctl[0].value(i));
        // Without a file name, the label falls back to the raw GUID text.
        c.label = c.file.isEmpty() ? v.cstm_ctl[0].value(i) : v.cstm_ctl[1].value(i).trimmed();
        c.tooltip = v.cstm_ctl[0].value(i);
        c.names = libraryNames(c.file);
        c.kind = NodeKind::CustomControl;
        components.push_back(c);
    }
    for (const code::ProjectReference& r : report.references) {
        Component c;
        c.file = baseFileUpper(r.file);
        c.guid = r.guid.toUpper();
        c.label = r.description.isEmpty() ? c.file : r.description;
        c.tooltip = r.file;
        c.names = libraryNames(c.file);
        components.push_back(c);
    }
    return components;
}

// The component code or a form calls by a library's name, or -1.
int componentNamed(const std::vector<Component>& components, QStringView library)
{
    // The first component whose names include the lower-cased library wins; both "vbe6ext" and
    // "vbeext" map to "vbide", so the earlier one takes such uses.
    const QString lower = library.toString().toLower();
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i].names.contains(lower))
            return int(i);
    return -1;
}

// Per component, what a form's design part uses of it: its "Object =" lines name a custom
// control (no count), each "Begin Library.Class" control counts for its library.
void formUses(const std::vector<Component>& components, const QStringList& head, const QString& projectName,
              std::map<int, int>& uses)
{
    // Matches lines like Object = "guid text"; "file": the first capture gives the GUID, the
    // second the file.
    static const QRegularExpression objectLine(u"^\\s*Object\\s*=\\s*\"([^\"]*)\"\\s*;\\s*\"([^\"]*)\""_s,
                                               QRegularExpression::CaseInsensitiveOption);
    for (const QString& line : head) {
        if (const auto m = objectLine.match(line); m.hasMatch()) {
            const QString guid = guidOf(m.capturedView(1));
            const QString file = baseFileUpper(m.captured(2));
            // A custom control is matched by GUID when both GUIDs are known, or else by file name.
            // try_emplace with 0 marks it used without adding to a count already there.
            for (size_t i = 0; i < components.size(); ++i)
                if (components[i].kind == NodeKind::CustomControl &&
                    ((!guid.isEmpty() && components[i].guid == guid) || components[i].file == file))
                    uses.try_emplace(int(i), 0);
            continue;
        }
        // Other lines count only as "Begin Library.Class name" control lines.
        const QStringView t = platform::trimmedView(line);
        if (!platform::startsWithUpper(t, u"BEGIN "))
            continue;
        // sliced(6) drops "BEGIN "; "Begin MSComctlLib.TreeView tvw" leaves "MSComctlLib.TreeView
        // tvw" and the library "MSComctlLib".
        const QStringView type = t.sliced(6).trimmed();
        const qsizetype dot = type.indexOf(u'.');
        // A type with no dot, or one starting with a dot, names no library.
        if (dot <= 0)
            continue;
        const QStringView library = type.first(dot);
        // Intrinsic VB controls and the project's own controls, whose library is the project's
        // name (already lower-cased by the caller), are not components.
        if (library.compare(u"VB", Qt::CaseInsensitive) == 0 || library.toString().toLower() == projectName)
            continue;
        if (const int c = componentNamed(components, library); c >= 0)
            ++uses[c];
    }
}

// Per component, the names a file's code gives a library: "ADODB.Connection",
// "As Scripting.Dictionary".
void codeUses(const std::vector<Component>& components, const code::FileCode& fc, std::map<int, int>& uses)
{
    // The part before the first dot of a type name, or empty when there is no dot or it comes
    // first: "Scripting.Dictionary" gives "Scripting".
    const auto typeLibrary = [](const QString& type) {
        const qsizetype dot = type.indexOf(u'.');
        return dot > 0 ? QStringView(type).first(dot) : QStringView();
    };
    const auto named = [&](QStringView library) {
        // Empty names, "?" and "Me" never name a library, so they are skipped before the lookup.
        if (library.isEmpty() || library == u"?" || library.compare(u"Me", Qt::CaseInsensitive) == 0)
            return;
        if (const int c = componentNamed(components, library); c >= 0)
            ++uses[c];
    };
    for (const code::Use& u : fc.uses) {
        // The outer qualifier is taken when present, else the qualifier; the type of the qualifier
        // counts as well, so one use can add two.
        named(u.outerQualifier.isEmpty() ? QStringView(u.qualifier) : QStringView(u.outerQualifier));
        named(typeLibrary(u.qualifierType));
    }
    // Declared types of module symbols and return types of procedures count too.
    for (const code::ModuleSymbol& s : fc.symbols)
        named(typeLibrary(s.type));
    for (const code::Procedure& p : fc.procedures)
        named(typeLibrary(p.returnType));
}

} // namespace

Graph componentGraph(const code::ProjectReport& report, const code::ProjectCode& code,
                     const std::vector<QStringList>& formHeads)
{
    const std::vector<Component> components = projectComponents(report);
    // Per file, per component: the controls and uses found.
    std::vector<std::map<int, int>> uses(code.files.size());
    const QString projectName = report.name.toLower();
    // formHeads may be shorter than the file list; only files present in both are read for design
    // lines.
    for (size_t f = 0; f < formHeads.size() && f < code.files.size(); ++f)
        formUses(components, formHeads[f], projectName, uses[f]);
    for (size_t f = 0; f < code.files.size(); ++f)
        codeUses(components, code.files[f].code, uses[f]);

    // The files that use any, then the components, an edge for each use.
    Graph g;
    g.level = Level::Component;
    std::vector<int> nodeOfFile(code.files.size(), -1);
    // Only files with at least one use get a node, in file order; every component gets one after
    // them, used or not.
    for (size_t f = 0; f < code.files.size(); ++f) {
        if (uses[f].empty())
            continue;
        nodeOfFile[f] = int(g.nodes.size());
        g.nodes.push_back(fileNode(code, f, {}));
    }
    // Node index of component 0; component c is node first + c.
    const int first = int(g.nodes.size());
    for (const Component& c : components) {
        Node n;
        n.label = c.label;
        n.tooltip = c.tooltip;
        n.kind = c.kind;
        g.nodes.push_back(n);
    }
    for (size_t f = 0; f < code.files.size(); ++f)
        for (const auto& [c, count] : uses[f])
            g.edges.push_back({nodeOfFile[f], first + c, std::max(count, 1), false});
    // Edges sorted by their ends, as EdgeSet orders them in the other graphs.
    std::sort(g.edges.begin(), g.edges.end(),
              [](const Edge& a, const Edge& b) { return std::pair(a.from, a.to) < std::pair(b.from, b.to); });
    return g;
}

std::vector<QStringList> readFormHeads(const code::ProjectReport& report)
{
    // One list per project file, by index; files that are not form-like or fail to read keep an
    // empty list.
    std::vector<QStringList> heads(report.files.size());
    for (size_t f = 0; f < report.files.size(); ++f) {
        if (!report.files[f].isFormLike())
            continue;
        const auto file = platform::TextFile::read(report.files[f].path);
        if (!file)
            continue;
        platform::LineCursor lines(file->text());
        QStringView line;
        while (lines.next(line)) {
            const QStringView t = platform::trimmedView(line);
            // The design part ends where the code's attributes begin.
            if (platform::startsWithUpper(t, u"ATTRIBUTE "))
                break;
            // Only the "Object" and "Begin" lines are kept, trimmed, for formUses; "OBJECT" has no
            // trailing space so "Object=" with no blank matches too.
            if (platform::startsWithUpper(t, u"OBJECT") || platform::startsWithUpper(t, u"BEGIN "))
                heads[f].append(t.toString());
        }
    }
    return heads;
}

Graph projectGraph(Level level, const code::ProjectReport& report, const code::ProjectCode& code, const Links& links)
{
    // File and procedure graphs come from the parsed code; the component graph reads form files
    // from disk on every call.
    switch (level) {
    case Level::File:
        return fileGraph(code, links);
    case Level::Procedure:
        return procedureGraph(code, links);
    case Level::Component:
        break;
    }
    return componentGraph(report, code, readFormHeads(report));
}

std::vector<int> findNodes(const Graph& graph, const code::ProjectCode& code, const QString& name)
{
    // The last dot splits "File.Proc" into a file part and a procedure name.
    const QString wanted = name.trimmed();
    const qsizetype dot = wanted.lastIndexOf(u'.');
    std::vector<int> found;
    // A file matches by its name, its full path, its name without extension, or any of its other
    // names, in any letter case; nodes without a file (components) never match.
    const auto fileNamed = [&](int f, QStringView n) {
        if (f < 0)
            return false;
        const code::CodeFile& file = code.files[size_t(f)];
        const QStringView fileName = fileNameOf(file.path);
        const qsizetype ext = fileName.lastIndexOf(u'.');
        return n.compare(fileName, Qt::CaseInsensitive) == 0 || n.compare(file.path, Qt::CaseInsensitive) == 0 ||
               (ext > 0 && n.compare(fileName.first(ext), Qt::CaseInsensitive) == 0) ||
               std::any_of(file.names.begin(), file.names.end(),
                           [&](const QString& other) { return n.compare(other, Qt::CaseInsensitive) == 0; });
    };
    for (size_t i = 0; i < graph.nodes.size(); ++i) {
        const Node& n = graph.nodes[i];
        bool match = false;
        // A procedure or Declare node matches its bare name, or "Module1.Main" when "Main" is its
        // name and "Module1" names its file.
        if (n.procedure >= 0 || n.kind == NodeKind::Declare) {
            match = code::sameName(n.label, wanted) ||
                    (dot > 0 && code::sameName(n.label, QStringView(wanted).sliced(dot + 1)) &&
                     fileNamed(n.file, QStringView(wanted).first(dot)));
        } else if (n.file >= 0) {
            match = fileNamed(n.file, wanted);
        } else {
            // Component nodes match by their label.
            match = n.label.compare(wanted, Qt::CaseInsensitive) == 0;
        }
        if (match)
            found.push_back(int(i));
    }
    // A file named at the procedure level stands for its procedures.
    if (found.empty() && graph.level == Level::Procedure)
        for (size_t i = 0; i < graph.nodes.size(); ++i)
            if (fileNamed(graph.nodes[i].file, wanted))
                found.push_back(int(i));
    return found;
}

namespace {

// The graph of the nodes kept (in their order), with the edges among them and the clusters
// they still stand in.
Graph subgraph(const Graph& graph, const std::vector<char>& keep)
{
    // keep must have one entry per node. Nodes keep their order; clusters are renumbered in the
    // order their first kept node meets them, and only edges with both ends kept stay, renumbered.
    Graph g;
    g.level = graph.level;
    g.title = graph.title;
    g.leftOut = graph.leftOut;
    std::vector<int> nodeOf(graph.nodes.size(), -1);
    std::vector<int> clusterOf(graph.clusters.size(), -1);
    for (size_t i = 0; i < graph.nodes.size(); ++i) {
        if (!keep[i])
            continue;
        nodeOf[i] = int(g.nodes.size());
        g.nodes.push_back(graph.nodes[i]);
        if (const int c = graph.nodes[i].cluster; c >= 0) {
            if (clusterOf[size_t(c)] < 0) {
                clusterOf[size_t(c)] = int(g.clusters.size());
                g.clusters.push_back(graph.clusters[size_t(c)]);
            }
            g.nodes.back().cluster = clusterOf[size_t(c)];
        }
    }
    for (const Edge& e : graph.edges)
        if (nodeOf[size_t(e.from)] >= 0 && nodeOf[size_t(e.to)] >= 0) {
            Edge kept = e;
            kept.from = nodeOf[size_t(e.from)];
            kept.to = nodeOf[size_t(e.to)];
            g.edges.push_back(kept);
        }
    return g;
}

} // namespace

Graph neighbourhood(const Graph& graph, const std::vector<int>& centre, int steps)
{
    const size_t n = graph.nodes.size();
    // Adjacency both ways, so the walk can follow callees and callers separately.
    std::vector<std::vector<int>> out(n), in(n);
    for (const Edge& e : graph.edges) {
        out[size_t(e.from)].push_back(e.to);
        in[size_t(e.to)].push_back(e.from);
    }
    std::vector<char> keep(n, 0);
    // Two separate breadth-first walks, one along edges and one against them. Nodes reached only
    // by turning direction, such as another callee of a shared caller, stay out: with steps 1 a
    // centre keeps just its direct callees and callers.
    for (const auto* way : {&out, &in}) {
        std::vector<int> depth(n, -1);
        std::deque<int> queue;
        for (int c : centre) {
            // Centres start at depth 0 in both walks, so they are always kept.
            depth[size_t(c)] = 0;
            queue.push_back(c);
        }
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            keep[size_t(at)] = 1;
            // Nodes at depth steps are kept but not expanded; steps 0 keeps only the centres.
            if (depth[size_t(at)] == steps)
                continue;
            for (int next : (*way)[size_t(at)])
                if (depth[size_t(next)] < 0) {
                    depth[size_t(next)] = depth[size_t(at)] + 1;
                    queue.push_back(next);
                }
        }
    }
    Graph g = subgraph(graph, keep);
    std::vector<char> isCentre(n, 0);
    for (int c : centre)
        isCentre[size_t(c)] = 1;
    size_t k = 0;
    // subgraph keeps node order, so k walks the kept nodes in step with i to mark the centres as
    // focus.
    for (size_t i = 0; i < n; ++i)
        if (keep[i])
            g.nodes[k++].focus = isCentre[i];
    return g;
}

void keepBusiest(Graph& graph, int maxNodes, int maxEdges)
{
    const size_t n = graph.nodes.size();
    const size_t edgesBefore = graph.edges.size();
    if (n > size_t(maxNodes)) {
        // A node's load is the uses of every edge touching it; a self edge adds its uses twice to
        // the same node.
        std::vector<long long> load(n, 0);
        for (const Edge& e : graph.edges) {
            load[size_t(e.from)] += e.uses;
            load[size_t(e.to)] += e.uses;
        }
        std::vector<int> order(n);
        for (size_t i = 0; i < n; ++i)
            order[i] = int(i);
        // What the picture is about first, then the busiest; ties by their order in the project.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const Node& x = graph.nodes[size_t(a)];
            const Node& y = graph.nodes[size_t(b)];
            if (x.focus != y.focus)
                return x.focus;
            return load[size_t(a)] > load[size_t(b)];
        });
        // What the picture is about, then the ends of the heaviest edges (a picture of the busiest
        // nodes alone may hold no edge between them), then the busiest of the rest.
        std::vector<char> keep(n, 0);
        size_t kept = 0;
        // Focus nodes lead the order and are all kept, even when they alone exceed maxNodes.
        for (size_t i = 0; i < n && graph.nodes[size_t(order[i])].focus; ++i, ++kept)
            keep[size_t(order[i])] = 1;
        // Edges ranked by their uses, then by the load of their two ends; stable, so ties keep
        // graph order.
        std::vector<int> heavy(graph.edges.size());
        for (size_t i = 0; i < heavy.size(); ++i)
            heavy[i] = int(i);
        const auto weight = [&](int i) {
            const Edge& e = graph.edges[size_t(i)];
            return std::pair(e.uses, load[size_t(e.from)] + load[size_t(e.to)]);
        };
        std::stable_sort(heavy.begin(), heavy.end(), [&](int a, int b) { return weight(a) > weight(b); });
        for (int i : heavy) {
            const Edge& e = graph.edges[size_t(i)];
            // How many new nodes taking this edge would add: 0, 1 or 2, and at most 1 for a self
            // edge.
            const size_t more = size_t(!keep[size_t(e.from)]) + size_t(e.from != e.to && !keep[size_t(e.to)]);
            // An edge that would go over the limit is passed over; a later edge whose ends are
            // already kept can still be taken.
            if (kept + more > size_t(maxNodes))
                continue;
            keep[size_t(e.from)] = keep[size_t(e.to)] = 1;
            kept += more;
        }
        // Any room left goes to the busiest nodes not yet kept.
        for (size_t i = 0; i < n && kept < size_t(maxNodes); ++i)
            if (!keep[size_t(order[i])]) {
                keep[size_t(order[i])] = 1;
                ++kept;
            }
        graph = subgraph(graph, keep);
    }
    // The edge limit applies to what is left after the node cut.
    if (graph.edges.size() > size_t(maxEdges)) {
        // The heaviest, kept in their order.
        std::vector<int> order(graph.edges.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return graph.edges[size_t(a)].uses > graph.edges[size_t(b)].uses; });
        // Keep the heaviest maxEdges, then sort the indices back so the edges keep their earlier
        // order.
        order.resize(size_t(maxEdges));
        std::sort(order.begin(), order.end());
        std::vector<Edge> kept;
        kept.reserve(order.size());
        for (int i : order)
            kept.push_back(graph.edges[size_t(i)]);
        graph.edges = std::move(kept);
    }
    // Both counts are against the graph as it came in.
    const qsizetype nodesLeft = qsizetype(n - graph.nodes.size());
    const qsizetype edgesLeft = qsizetype(edgesBefore - graph.edges.size());
    if (nodesLeft == 0 && edgesLeft == 0)
        return;
    const QString said = leftOutText(nodesLeft, edgesLeft);
    // A note already on the graph, such as one from fileNeighbourhood, keeps its place and the new
    // one follows on its own line.
    graph.leftOut = graph.leftOut.isEmpty() ? said : graph.leftOut + u'\n' + said;
}

// Background colour for each kind of node; procedures and any kind not listed get white.
const char* nodeFill(NodeKind kind)
{
    switch (kind) {
    case NodeKind::Form:
        return "#dbe9ff";
    case NodeKind::MdiForm:
        return "#c3d8fb";
    case NodeKind::Module:
        return "#fff2c2";
    case NodeKind::Class:
        return "#dcf3d4";
    case NodeKind::UserControl:
        return "#eedcfb";
    case NodeKind::PropertyPage:
        return "#ffe4c8";
    case NodeKind::UserDocument:
        return "#d9f4f4";
    case NodeKind::Designer:
        return "#ececec";
    case NodeKind::Declare:
        return "#fbe4e4";
    case NodeKind::CustomControl:
        return "#ffdede";
    case NodeKind::Library:
        return "#e3e3ff";
    case NodeKind::Procedure:
        break;
    }
    return "#ffffff";
}

// The translated name of each kind, used in file tooltips; "Declare" is the keyword and is not
// translated.
QString nodeKindText(NodeKind kind)
{
    switch (kind) {
    case NodeKind::Form:
        return Ui::tr("フォーム");
    case NodeKind::MdiForm:
        return Ui::tr("MDI フォーム");
    case NodeKind::Module:
        return Ui::tr("標準モジュール");
    case NodeKind::Class:
        return Ui::tr("クラスモジュール");
    case NodeKind::UserControl:
        return Ui::tr("ユーザーコントロール");
    case NodeKind::PropertyPage:
        return Ui::tr("プロパティページ");
    case NodeKind::UserDocument:
        return Ui::tr("ユーザードキュメント");
    case NodeKind::Designer:
        return Ui::tr("デザイナ");
    case NodeKind::Procedure:
        return Ui::tr("プロシージャ");
    case NodeKind::Declare:
        return u"Declare"_s;
    case NodeKind::CustomControl:
        return Ui::tr("カスタムコントロール");
    case NodeKind::Library:
        return Ui::tr("参照設定");
    }
    return {};
}

} // namespace kivra::graph
