// The pictures of the code: the bytes become a small graph (its size, its edges, the nodes'
// names, which may hold quotes, backslashes, markup, control characters and bytes that are no
// UTF-8). Graphviz's own reader must read the DOT back with every node, and the SVG of Graphviz
// and the report's three-column drawing must be well-formed XML, whatever the names.

#include "fuzzcommon.h"

#include "graph/codegraph.h"
#include "graph/columns.h"
#include "graph/graphviz.h"

#include <graphviz/cgraph.h>

#include <QXmlStreamReader>

using namespace kivra;

namespace {

bool wellFormed(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int nodes = 1 + data[0] % 12;
    const int edges = (data[1] & 0x7f) % 24;
    size_t at = 2;
    graph::Graph g;
    g.level = graph::Level(data[0] / 12 % 3);
    const bool clustered = (data[1] & 0x80) == 0;
    for (int c = 0; c < (clustered ? 2 : 0); ++c)
        g.clusters.push_back({QStringLiteral("file%1.bas").arg(c), QStringLiteral("files/%1.html").arg(c), c});
    for (int i = 0; i < edges && at + 1 < size; ++i, at += 2)
        g.edges.push_back({data[at] % nodes, data[at + 1] % nodes, 1 + data[at] / 16, (data[at + 1] & 1) != 0});
    // The rest: the nodes' names, one per line; an odd line read as Latin-1 (control characters),
    // an even one as UTF-8 (broken sequences).
    const QByteArray rest(reinterpret_cast<const char*>(data + at), qsizetype(size - at));
    const QList<QByteArray> lines = rest.split('\n');
    for (int i = 0; i < nodes; ++i) {
        graph::Node n;
        const QByteArray line = lines.value(i);
        n.label = i % 2 ? QString::fromLatin1(line) : QString::fromUtf8(line);
        n.tooltip = n.label;
        n.url = QStringLiteral("files/") + n.label;
        n.kind = graph::NodeKind(uint8_t(line.size()) % 12);
        n.cluster = !clustered || line.size() % 3 == 2 ? -1 : int(line.size() % 3);
        n.file = n.cluster < 0 ? 2 : n.cluster;
        n.dead = (line.size() & 4) != 0;
        n.root = (line.size() & 8) != 0;
        g.nodes.push_back(n);
    }

    const QByteArray dot = graph::toDot(g);
    Agraph_t* back = agmemread(dot.constData());
    FUZZ_CHECK(back != nullptr);
    FUZZ_CHECK(agnnodes(back) == nodes);
    agclose(back);

    QString error;
    const QByteArray svg = graph::toSvg(g, &error);
    FUZZ_CHECK(!svg.isEmpty());
    FUZZ_CHECK(wellFormed(svg));
    FUZZ_CHECK(wellFormed(graph::layeredSvg(g)));
    FUZZ_CHECK(wellFormed(graph::columnSvg(g, 0)));
    return 0;
}
