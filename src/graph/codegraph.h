#pragma once

#include "code/projectcode.h"
#include "code/projectreport.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace kivra::graph {

/// What a picture of the code shows: the files and their uses of each other, the procedures and
/// their calls, or the custom controls and libraries and the files that need them.
enum class Level : std::uint8_t { File, Procedure, Component };

/// What a node stands for; its shape and colour say it.
enum class NodeKind : std::uint8_t {
    Form,
    MdiForm,
    Module,
    Class,
    UserControl,
    PropertyPage,
    UserDocument,
    Designer,
    Procedure,
    Declare,
    CustomControl, ///< an "Object=" line of the project
    Library,       ///< a "Reference=" line of the project
};

struct Node
{
    QString label;
    QString tooltip;
    QString url; ///< where a click leads (a report page or row); empty: nowhere
    NodeKind kind = NodeKind::Module;
    bool dead = false;  ///< nothing of it is live
    bool root = false;  ///< live code starts here
    bool focus = false; ///< what --focus named
    int cluster = -1;   ///< index in Graph::clusters, -1 for none
    int file = -1;      ///< the project file it is or stands in, -1 for a component
    int procedure = -1; ///< a procedure's index in its file's procedures
};

struct Edge
{
    int from = 0;
    int to = 0;
    int uses = 1;        ///< how many uses it stands for (parallel uses merged into one edge)
    bool dashed = false; ///< only by AddressOf, by a name in a string or late bound
};

/// A file's procedures drawn in one box.
struct Cluster
{
    QString label;
    QString url;
    int file = -1;
};

struct Graph
{
    Level level = Level::File;
    QString title;
    std::vector<Node> nodes;
    std::vector<Edge> edges; ///< each (from, to) once, in the order of from, then to
    std::vector<Cluster> clusters;
    /// What was left out to keep the picture readable, said in the picture; empty when nothing.
    QString leftOut;
};

/// Where the nodes of a graph link to: a file's page and a procedure's row on it (empty: no link).
struct Links
{
    std::function<QString(int file)> file;
    std::function<QString(int file, int procedure)> procedure;
};

/// A node per source file, an edge A -> B for the uses code in A makes of names declared in B.
Graph fileGraph(const code::ProjectCode& code, const Links& links = {});
/// A node per procedure (and per Declare that is called), in a box per file; edges for calls.
Graph procedureGraph(const code::ProjectCode& code, const Links& links = {});
/// A node per custom control and per reference of the project, an edge from each file that
/// uses one. formHeads: per file, the lines of a form file before its code ("Object = ..." and
/// "Begin Library.Class ..."), empty for other files.
Graph componentGraph(const code::ProjectReport& report, const code::ProjectCode& code,
                     const std::vector<QStringList>& formHeads);

/// Per file of the report, the lines of a form-like file before its code that componentGraph
/// reads ("Object = ..." and "Begin ..."); empty for other files and for a file that cannot be read.
std::vector<QStringList> readFormHeads(const code::ProjectReport& report);

/// The graph of a level, its nodes linked as links says.
Graph projectGraph(Level level, const code::ProjectReport& report, const code::ProjectCode& code,
                   const Links& links = {});

/// The nodes a name stands for: a file (its name, its name without extension, or the name code
/// calls it by) or a procedure ("Name" or "File.Name"), without case. Empty when none.
std::vector<int> findNodes(const Graph& graph, const code::ProjectCode& code, const QString& name);

/// Only the neighbourhood of the nodes given: the nodes that reach them and that they reach in
/// at most steps edges, each way on its own (callers of callers, callees of callees).
Graph neighbourhood(const Graph& graph, const std::vector<int>& centre, int steps);

/// A file's procedures that call or are called, with what they call and what calls them one
/// step away, in other files too; empty when none of its procedures calls or is called. At most
/// maxNodes nodes: the file's own procedures first, then the busiest others; leftOut says how
/// many were left out.
Graph fileNeighbourhood(const code::ProjectCode& code, int file, const Links& links = {},
                        int maxNodes = std::numeric_limits<int>::max());

/// At most maxNodes nodes and maxEdges edges: the busiest nodes (most uses in and out) and the
/// heaviest edges among them are kept, the others left out and counted in leftOut. Nodes of
/// focus are always kept.
void keepBusiest(Graph& graph, int maxNodes, int maxEdges);

/// The fill colour of a node of a kind (a file's kind, a procedure, a component), "#rrggbb".
const char* nodeFill(NodeKind kind);

/// The name of a node kind for its legend ("フォーム", "モジュール", ...).
QString nodeKindText(NodeKind kind);

} // namespace kivra::graph
