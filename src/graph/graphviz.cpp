#include "graphviz.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#include <graphviz/gvplugin.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

namespace kivra::graph {

namespace {

// Graphviz keeps state in globals: one graph at a time goes through it.
std::mutex& graphvizLock()
{
    static std::mutex lock;
    return lock;
}

// Graphviz's libraries, loaded when the first picture is drawn: most commands draw none, and
// the libraries and theirs would only add to their memory. Their functions by their own names.
struct Graphviz
{
    decltype(&::agopen) agopen = nullptr;
    decltype(&::agclose) agclose = nullptr;
    decltype(&::agattr) agattr = nullptr;
    decltype(&::agsafeset) agsafeset = nullptr;
    decltype(&::agnode) agnode = nullptr;
    decltype(&::agsubnode) agsubnode = nullptr;
    decltype(&::agsubg) agsubg = nullptr;
    decltype(&::agedge) agedge = nullptr;
    decltype(&::agwrite) agwrite = nullptr;
    decltype(&::agstrdup) agstrdup = nullptr;
    decltype(&::agseterr) agseterr = nullptr;
    decltype(&::agseterrf) agseterrf = nullptr;
    decltype(&::gvContextPlugins) gvContextPlugins = nullptr;
    decltype(&::gvLayout) gvLayout = nullptr;
    decltype(&::gvRenderData) gvRenderData = nullptr;
    decltype(&::gvFreeRenderData) gvFreeRenderData = nullptr;
    decltype(&::gvFreeLayout) gvFreeLayout = nullptr;
    Agmemdisc_t* memDisc = nullptr;
    Agiodisc_t* ioDisc = nullptr;
    Agdesc_t* directed = nullptr;
    bool loaded = false;
    QString error;
};

Graphviz loadGraphviz()
{
    Graphviz g;
    // libgvc brings libcgraph: both are found through it.
    void* library = dlopen("libgvc.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        const char* why = dlerror();
        g.error = u"Graphviz: "_s + QString::fromLocal8Bit(why ? why : "libgvc.so.6");
        return g;
    }
    bool all = true;
    const auto find = [&](auto& pointer, const char* name) {
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(dlsym(library, name));
        if (!pointer && all) {
            all = false;
            g.error = u"Graphviz: "_s + QString::fromLatin1(name);
        }
    };
    find(g.agopen, "agopen");
    find(g.agclose, "agclose");
    find(g.agattr, "agattr");
    find(g.agsafeset, "agsafeset");
    find(g.agnode, "agnode");
    find(g.agsubnode, "agsubnode");
    find(g.agsubg, "agsubg");
    find(g.agedge, "agedge");
    find(g.agwrite, "agwrite");
    find(g.agstrdup, "agstrdup");
    find(g.agseterr, "agseterr");
    find(g.agseterrf, "agseterrf");
    find(g.gvContextPlugins, "gvContextPlugins");
    find(g.gvLayout, "gvLayout");
    find(g.gvRenderData, "gvRenderData");
    find(g.gvFreeRenderData, "gvFreeRenderData");
    find(g.gvFreeLayout, "gvFreeLayout");
    find(g.memDisc, "AgMemDisc");
    find(g.ioDisc, "AgIoDisc");
    find(g.directed, "Agdirected");
    g.loaded = all;
    return g;
}

// Called with the lock held.
const Graphviz& gv()
{
    static const Graphviz library = loadGraphviz();
    return library;
}

// What Graphviz says while it works (its own warnings go nowhere else).
QString& graphvizMessages()
{
    static QString messages;
    return messages;
}

int collectMessage(char* text)
{
    graphvizMessages() += QString::fromUtf8(text);
    return 0;
}

// The plugins a context was made with: their names and addresses, kept as long as the context.
struct Plugins
{
    std::vector<QByteArray> names;
    std::vector<lt_symlist_t> builtins;
};

// A context of layouts with only Graphviz's own plugins named: text is measured by Graphviz's
// tables, not by the fonts of this machine, so the same project gives the same picture
// everywhere, and no configuration file or other plugin is read. Nothing when a plugin is missing
// (error says which).
GVC_t* makeContext(Plugins& kept, std::initializer_list<const char*> plugins, QString* error)
{
    kept.names.reserve(plugins.size());
    for (const char* plugin : plugins) {
        const QByteArray file = QByteArray(KIVRA_GRAPHVIZ_PLUGIN_DIR "/libgvplugin_") + plugin + ".so.6";
        void* library = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
        kept.names.push_back(QByteArray("gvplugin_") + plugin + "_LTX_library");
        void* symbol = library ? dlsym(library, kept.names.back().constData()) : nullptr;
        if (!symbol) {
            const char* why = dlerror();
            if (error)
                *error = u"Graphviz: "_s + QString::fromLocal8Bit(why ? why : file.constData());
            return nullptr;
        }
        kept.builtins.push_back({kept.names.back().constData(), symbol});
    }
    kept.builtins.push_back({nullptr, nullptr});
    return gv().gvContextPlugins(kept.builtins.data(), 0);
}

// The layered layout's context; the force-directed layouts' one is made only when a graph needs
// it (its plugin brings in libraries of its own).
GVC_t* context(bool forceDirected, QString* error)
{
    // A context that could not be made stays unmade; every call says why.
    struct Made
    {
        Plugins plugins;
        QString why;
        GVC_t* gvc = nullptr;
    };
    static Made layered, all;
    static std::once_flag layeredOnce, allOnce;
    Made& made = forceDirected ? all : layered;
    std::call_once(forceDirected ? allOnce : layeredOnce, [&] {
        made.gvc = forceDirected ? makeContext(made.plugins, {"core", "dot_layout", "neato_layout"}, &made.why)
                                 : makeContext(made.plugins, {"core", "dot_layout"}, &made.why);
    });
    if (!made.gvc && error)
        *error = made.why;
    return made.gvc;
}

// A text as Graphviz shows it: a backslash stands for itself (not for "\n" and the like), an
// ampersand too (Graphviz reads "&amp;" in a label as "&"), a control character for U+FFFD.
QByteArray graphvizText(QStringView text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            s += u"\\\\";
        else if (u == u'&')
            s += u"&amp;";
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0xfffe || u == 0xffff)
            s += QChar(0xfffd);
        else
            s += c;
    }
    return s.toUtf8();
}

struct Style
{
    const char* shape;
    const char* style;
};

Style styleOf(NodeKind kind)
{
    switch (kind) {
    case NodeKind::Form:
    case NodeKind::Procedure:
        return {"box", "rounded,filled"};
    case NodeKind::MdiForm:
        return {"box3d", "filled"};
    case NodeKind::Module:
        return {"folder", "filled"};
    case NodeKind::Class:
        return {"ellipse", "filled"};
    case NodeKind::UserControl:
        return {"hexagon", "filled"};
    case NodeKind::PropertyPage:
        return {"parallelogram", "filled"};
    case NodeKind::UserDocument:
        return {"note", "filled"};
    case NodeKind::Designer:
        return {"octagon", "filled"};
    case NodeKind::Declare:
        return {"cds", "filled"};
    case NodeKind::CustomControl:
        return {"component", "filled"};
    case NodeKind::Library:
        return {"cylinder", "filled"};
    }
    return {"box", "filled"};
}

// A link as Graphviz writes it into the SVG: it writes a link's "&" as it stands, so every
// character but those of plain paths and anchors goes percent-encoded.
QByteArray linkText(const QString& url)
{
    return url.toUtf8().toPercentEncoding("/#-._~");
}

void set(void* object, const char* name, const QByteArray& value)
{
    gv().agsafeset(object, const_cast<char*>(name), const_cast<char*>(value.constData()), const_cast<char*>(""));
}

// Object IDs in the order the objects are named. cgraph's own IDs of named objects are the
// addresses of their names, and it writes and lays out subgraphs in the order of their IDs: the
// clusters of the same graph would come in another order from one run to the next.
struct Ids
{
    Agraph_t* graph = nullptr;
    // The names as cgraph's own strings: it reads flags it keeps in front of them.
    std::vector<char*> names;
    std::unordered_map<std::string, IDTYPE> ids;
    IDTYPE anonymous = 1; // odd: never a named object's
};

void* idOpen(Agraph_t* g, Agdisc_t*)
{
    auto* ids = new Ids;
    ids->graph = g;
    return ids;
}

long idMap(void* state, int, char* name, IDTYPE* id, int create)
{
    auto* ids = static_cast<Ids*>(state);
    if (!name) {
        *id = ids->anonymous;
        ids->anonymous += 2;
        return 1;
    }
    if (const auto it = ids->ids.find(name); it != ids->ids.end()) {
        *id = it->second;
        return 1;
    }
    if (!create)
        return 0;
    ids->names.push_back(gv().agstrdup(ids->graph, name));
    *id = 2 * IDTYPE(ids->names.size());
    ids->ids.emplace(name, *id);
    return 1;
}

long idAlloc(void*, int, IDTYPE)
{
    return 0; // no object is made by its ID alone
}

void idFree(void*, int, IDTYPE) {}

char* idPrint(void* state, int, IDTYPE id)
{
    auto* ids = static_cast<Ids*>(state);
    if (id % 2 != 0 || id == 0 || id / 2 > ids->names.size())
        return nullptr;
    return ids->names[size_t(id / 2 - 1)];
}

void idClose(void* state)
{
    // The names go with the graph's own strings.
    delete static_cast<Ids*>(state);
}

void idRegister(void*, int, void*) {}

Agiddisc_t kOrderedIds = {idOpen, idMap, idAlloc, idFree, idPrint, idClose, idRegister};

// The graph's own attributes: every default declared here, whatever another graph of the
// process declared before, so that the text written is the same in every run; its title and
// what was left out as its label.
void setGraphAttributes(Agraph_t* g, const Graph& graph)
{
    gv().agattr(g, AGNODE, const_cast<char*>("label"), const_cast<char*>("\\N"));
    set(g, "charset", "UTF-8");
    set(g, "rankdir", "LR");
    set(g, "fontname", "Helvetica");
    set(g, "fontsize", "10");
    set(g, "outputorder", "edgesfirst");
    QString label = graph.title;
    if (!graph.leftOut.isEmpty())
        label += (label.isEmpty() ? QString() : u"\n"_s) + graph.leftOut;
    if (!label.isEmpty()) {
        // A line break of the label is Graphviz's own "\n", written after the text is made safe.
        QByteArray text;
        for (const QString& line : label.split(u'\n'))
            text += (text.isEmpty() ? QByteArray() : QByteArray("\\n")) + graphvizText(line);
        set(g, "label", text);
        set(g, "labelloc", "t");
    }
    gv().agattr(g, AGNODE, const_cast<char*>("fontname"), const_cast<char*>("Helvetica"));
    gv().agattr(g, AGNODE, const_cast<char*>("fontsize"), const_cast<char*>("10"));
    gv().agattr(g, AGEDGE, const_cast<char*>("fontname"), const_cast<char*>("Helvetica"));
    gv().agattr(g, AGEDGE, const_cast<char*>("fontsize"), const_cast<char*>("9"));
    gv().agattr(g, AGEDGE, const_cast<char*>("color"), const_cast<char*>("#555555"));
}

// A node's looks: its kind's shape and colour, grey when dead, twice round when a root.
void setNodeAttributes(Agnode_t* node, const Node& n)
{
    const Style style = styleOf(n.kind);
    set(node, "label", n.label.isEmpty() ? QByteArray(" ") : graphvizText(n.label));
    set(node, "shape", style.shape);
    QByteArray nodeStyle = style.style;
    if (n.dead) {
        set(node, "fillcolor", "#e4e4e4");
        set(node, "color", "#8a8a8a");
        set(node, "fontcolor", "#666666");
        if (n.kind == NodeKind::Procedure || n.kind == NodeKind::Declare)
            nodeStyle += ",dashed";
    } else {
        set(node, "fillcolor", nodeFill(n.kind));
    }
    set(node, "style", nodeStyle);
    if (n.root)
        set(node, "peripheries", "2");
    if (n.focus) {
        set(node, "penwidth", "2");
        set(node, "color", "#b03a2e");
    }
    if (!n.tooltip.isEmpty())
        set(node, "tooltip", graphvizText(n.tooltip));
    if (!n.url.isEmpty())
        set(node, "URL", linkText(n.url));
}

// The graph as cgraph holds it: node i is "n<i>", a cluster c "cluster_<c>".
Agraph_t* build(const Graph& graph, Agiodisc_t* io = gv().ioDisc)
{
    Agdisc_t disc = {gv().memDisc, &kOrderedIds, io};
    Agraph_t* g = gv().agopen(const_cast<char*>("kivra"), *gv().directed, &disc);
    setGraphAttributes(g, graph);
    std::vector<Agraph_t*> clusters;
    for (size_t c = 0; c < graph.clusters.size(); ++c) {
        const QByteArray name = "cluster_" + QByteArray::number(qulonglong(c));
        Agraph_t* sub = gv().agsubg(g, const_cast<char*>(name.constData()), 1);
        set(sub, "label", graphvizText(graph.clusters[c].label));
        set(sub, "style", "rounded");
        set(sub, "color", "#9aa5b1");
        if (!graph.clusters[c].url.isEmpty())
            set(sub, "URL", linkText(graph.clusters[c].url));
        clusters.push_back(sub);
    }
    std::vector<Agnode_t*> nodes;
    nodes.reserve(graph.nodes.size());
    for (size_t i = 0; i < graph.nodes.size(); ++i) {
        const Node& n = graph.nodes[i];
        const QByteArray name = "n" + QByteArray::number(qulonglong(i));
        Agnode_t* node = gv().agnode(g, const_cast<char*>(name.constData()), 1);
        if (n.cluster >= 0)
            gv().agsubnode(clusters[size_t(n.cluster)], node, 1);
        setNodeAttributes(node, n);
        nodes.push_back(node);
    }
    const bool labelAll = graph.level != Level::Procedure;
    // Graphviz 2.43's layered layout frees the record of an edge's label twice when labelled
    // edges meet clusters (a label is a node of its layers there): in a clustered picture the
    // number stands beside the edge, placed once the layout is done, and no weight pulls.
    const bool clustered = !graph.clusters.empty();
    for (const Edge& e : graph.edges) {
        Agedge_t* edge = gv().agedge(g, nodes[size_t(e.from)], nodes[size_t(e.to)], nullptr, 1);
        if (labelAll || e.uses > 1)
            set(edge, clustered ? "xlabel" : "label", QByteArray::number(e.uses));
        if (!clustered)
            set(edge, "weight", QByteArray::number(std::min(e.uses, 100)));
        if (e.uses > 1)
            set(edge, "penwidth", QByteArray::number(1.0 + std::min(std::log2(double(e.uses)), 4.0), 'f', 1));
        if (e.dashed)
            set(edge, "style", "dashed");
    }
    return g;
}

// Puts what cgraph writes into a byte array.
int putText(void* channel, const char* text)
{
    static_cast<QByteArray*>(channel)->append(text);
    return 0;
}
int flushNothing(void*)
{
    return 0;
}

// Node i of a graph build() made.
Agnode_t* nodes(Agraph_t* g, int i)
{
    const QByteArray name = "n" + QByteArray::number(i);
    return gv().agnode(g, const_cast<char*>(name.constData()), 0);
}

// A node of each connected part of the graph (its first), in the order of the nodes.
std::vector<int> componentHeads(const Graph& graph)
{
    std::vector<int> parent(graph.nodes.size());
    for (size_t i = 0; i < parent.size(); ++i)
        parent[i] = int(i);
    const auto find = [&](int x) {
        while (parent[size_t(x)] != x)
            x = parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
        return x;
    };
    for (const Edge& e : graph.edges) {
        const int a = find(e.from), b = find(e.to);
        if (a != b)
            parent[size_t(std::max(a, b))] = std::min(a, b);
    }
    std::vector<int> heads;
    for (size_t i = 0; i < parent.size(); ++i)
        if (find(int(i)) == int(i))
            heads.push_back(int(i));
    return heads;
}

// The layered layout ("dot") while the graph is small enough for it: it draws the clusters and
// reads best; the force-directed one ("sfdp") beyond.
const char* layoutEngine(const Graph& graph)
{
    // The layered layout draws clusters and reads best, but its crossing reduction grows much
    // faster than the graph: past a few hundred nodes the force-directed one takes over.
    return graph.nodes.size() <= 300 && graph.edges.size() <= 600 ? "dot" : "sfdp";
}

} // namespace

QByteArray toDot(const Graph& graph, QString* error)
{
    std::lock_guard lock(graphvizLock());
    if (!gv().loaded) {
        if (error)
            *error = gv().error;
        return {};
    }
    gv().agseterr(AGERR);
    gv().agseterrf(collectMessage);
    Agiodisc_t io = {gv().ioDisc->afread, putText, flushNothing};
    Agraph_t* g = build(graph, &io);
    QByteArray out;
    gv().agwrite(g, &out);
    gv().agclose(g);
    return out;
}

QByteArray toSvg(const Graph& graph, QString* error)
{
    std::lock_guard lock(graphvizLock());
    if (!gv().loaded) {
        if (error)
            *error = gv().error;
        return {};
    }
    gv().agseterr(AGERR);
    gv().agseterrf(collectMessage);
    graphvizMessages().clear();
    Agraph_t* g = build(graph);
    const char* engine = layoutEngine(graph);
    const bool layered = std::strcmp(engine, "dot") == 0;
    if (layered) {
        // The layered layout puts every node that uses and is used by nothing in its first
        // layer, one long column: they are set in rows instead, tied by invisible edges.
        // (Its own packing of the parts loses the edges' labels, and crashes on clusters.)
        std::vector<int> degree(graph.nodes.size(), 0);
        for (const Edge& e : graph.edges)
            ++degree[size_t(e.from)], ++degree[size_t(e.to)];
        std::map<int, std::vector<int>> alone; // per cluster
        for (size_t i = 0; i < graph.nodes.size(); ++i)
            if (degree[i] == 0)
                alone[graph.nodes[i].cluster].push_back(int(i));
        for (const auto& [cluster, list] : alone) {
            const size_t row = std::clamp<size_t>(size_t(std::sqrt(double(list.size()))), 1, 6);
            for (size_t k = 0; k + 1 < list.size(); ++k) {
                if ((k + 1) % row == 0)
                    continue;
                Agedge_t* tie = gv().agedge(g, nodes(g, list[k]), nodes(g, list[k + 1]), nullptr, 1);
                set(tie, "style", "invis");
            }
        }
    } else if (const std::vector<int> heads = componentHeads(graph); heads.size() > 20) {
        // The force-directed layout lays out each connected part on its own and then packs
        // them, at a cost that grows with the square of their number: a project has hundreds
        // of files that use no other. The parts are tied to one invisible node instead.
        Agnode_t* hub = gv().agnode(g, const_cast<char*>("parts"), 1);
        set(hub, "style", "invis");
        set(hub, "label", "");
        set(hub, "width", "0.01");
        set(hub, "height", "0.01");
        for (int head : heads) {
            Agedge_t* tie = gv().agedge(g, hub, nodes(g, head), nullptr, 1);
            set(tie, "style", "invis");
        }
    }
    if (std::strcmp(engine, "dot") == 0) {
        // Fewer rounds of crossing reduction and ranking as the graph grows: a little less tidy,
        // never minutes.
        if (graph.nodes.size() > 100 || graph.edges.size() > 200) {
            set(g, "mclimit", "0.3");
            set(g, "nslimit", "5");
            set(g, "nslimit1", "5");
            set(g, "searchsize", "10");
        }
    } else {
        set(g, "overlap", "prism");
        set(g, "splines", "false");
    }
    GVC_t* gvc = context(std::strcmp(engine, "dot") != 0, error);
    if (!gvc) {
        gv().agclose(g);
        return {};
    }
    QByteArray svg;
    if (gv().gvLayout(gvc, g, engine) == 0) {
        char* data = nullptr;
        unsigned int length = 0;
        if (gv().gvRenderData(gvc, g, "svg", &data, &length) == 0 && data)
            svg = QByteArray(data, qsizetype(length));
        gv().gvFreeRenderData(data);
        gv().gvFreeLayout(gvc, g);
    }
    gv().agclose(g);
    if (svg.isEmpty() && error)
        *error = u"Graphviz: "_s + graphvizMessages().trimmed();
    return svg;
}

} // namespace kivra::graph
