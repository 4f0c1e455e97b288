// Pictures of the code: the graphs of the three levels, focus and bounding, and what Graphviz
// makes of them (read back by Graphviz's own parser, the SVG by an XML reader).
#include "code/codereader.h"
#include "graph/codegraph.h"
#include "graph/columns.h"
#include "graph/graphviz.h"
#include "support/fixtures.h"

#include <graphviz/cgraph.h>

#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

struct Read
{
    code::ProjectReport report;
    code::ProjectCode code;
};

Read readProject(const QString& vbp)
{
    Read r;
    EXPECT_TRUE(code::readProjectCode(vbp, r.report, r.code)) << vbp.toStdString();
    return r;
}

QString fixture(const char* path)
{
    return QStringLiteral(KIVRA_FIXTURES_DIR "/") + QString::fromUtf8(path);
}

// An edge as Graphviz reads it back: the labels of its ends, and whether it is dashed.
using ReadEdge = std::tuple<std::string, std::string, bool>;

struct ReadBack
{
    bool parsed = false;
    std::set<ReadEdge> edges;
    std::vector<std::string> labels; // of the nodes, in their order
    std::string graphLabel;
};

std::string attribute(void* object, const char* name)
{
    const char* value = agget(object, const_cast<char*>(name));
    return value ? value : "";
}

ReadBack readDot(const QByteArray& dot)
{
    ReadBack out;
    Agraph_t* g = agmemread(dot.constData());
    if (!g)
        return out;
    out.parsed = true;
    out.graphLabel = attribute(g, "label");
    for (Agnode_t* n = agfstnode(g); n; n = agnxtnode(g, n)) {
        out.labels.push_back(attribute(n, "label"));
        for (Agedge_t* e = agfstout(g, n); e; e = agnxtout(g, e))
            out.edges.insert(
                {attribute(agtail(e), "label"), attribute(aghead(e), "label"), attribute(e, "style") == "dashed"});
    }
    agclose(g);
    return out;
}

// Whether the text is well-formed XML, and the texts of its elements joined.
bool parseXml(const QByteArray& xml, QString* texts = nullptr)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (texts && reader.isCharacters())
            *texts += reader.text();
    }
    if (reader.hasError())
        ADD_FAILURE() << reader.errorString().toStdString() << " at line " << reader.lineNumber();
    return !reader.hasError();
}

} // namespace

TEST(Graph, TheCodeFixtureReadBackByGraphvizHasTheExpectedEdges)
{
    const Read r = readProject(fixture("code/Code.vbp"));
    const struct
    {
        graph::Level level;
        std::set<ReadEdge> edges;
    } cases[] = {
        {graph::Level::File,
         {
             {"frmMain.frm", "clsDoc.cls", false}, // mDoc.Save, WithEvents mDoc As clsDoc
             {"modMain.bas", "frmMain.frm", true}, // CallByName frmMain, "ByNameTarget"
             {"modMain.bas", "clsDoc.cls", true},  // o.LateTarget, late bound
         }},
        {graph::Level::Procedure,
         {
             {"Form_Load", "FormatName", false},
             {"Form_Load", "Save", false},
             {"cmdGone_Click", "DeadFromOrphan", false},
             {"Main", "GetTickCount", false}, // a Declare
             {"Main", "Helper", false},
             {"Main", "UseLate", false},
             {"Main", "ByNameTarget", true}, // by name
             {"Main", "TimerProc", true},    // AddressOf
             {"UseLate", "LateTarget", true},
             {"DeadA", "DeadB", false},
             {"DeadB", "DeadA", false},
             {"Recursive", "Recursive", false},
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.level));
        const QByteArray dot = graph::toDot(graph::projectGraph(c.level, r.report, r.code));
        const ReadBack back = readDot(dot);
        ASSERT_TRUE(back.parsed) << dot.toStdString();
        EXPECT_EQ(back.edges, c.edges);
        // The same project gives the same bytes.
        EXPECT_EQ(dot.toStdString(), graph::toDot(graph::projectGraph(c.level, r.report, r.code)).toStdString());
    }

    // Dead procedures grey and dashed, roots drawn twice round: Main starts the project.
    const graph::Graph procedures = graph::procedureGraph(r.code);
    const auto node = [&](const char* name) {
        for (const graph::Node& n : procedures.nodes)
            if (n.label == QString::fromUtf8(name))
                return n;
        ADD_FAILURE() << name;
        return graph::Node();
    };
    EXPECT_TRUE(node("DeadA").dead);
    EXPECT_TRUE(node("DeadFromOrphan").dead);
    EXPECT_FALSE(node("Helper").dead);
    EXPECT_TRUE(node("Main").root);
    EXPECT_TRUE(node("TimerProc").root); // AddressOf
    EXPECT_FALSE(node("Helper").root);
    // Every procedure of the file has its box.
    EXPECT_EQ(procedures.clusters.size(), 4u);
}

TEST(Graph, FocusFindsFilesAndProceduresByTheirNames)
{
    const Read r = readProject(fixture("code/Code.vbp"));
    const graph::Graph procedures = graph::procedureGraph(r.code);
    const graph::Graph files = graph::fileGraph(r.code);
    const auto labels = [](const graph::Graph& g, const std::vector<int>& nodes) {
        QStringList out;
        for (int n : nodes)
            out.append(g.nodes[size_t(n)].label);
        return out;
    };
    const struct
    {
        const graph::Graph& graph;
        QString name;
        QStringList found;
    } cases[] = {
        {procedures, u"helper"_s, {u"Helper"_s}},
        {procedures, u"modMain.Helper"_s, {u"Helper"_s}},
        {procedures, u"frmMain.Helper"_s, {}},
        {procedures,
         u"clsDoc"_s,
         {u"Class_Initialize"_s, u"Save"_s, u"NeverCalled"_s, u"IShape_Draw"_s, u"Item"_s,
          u"LateTarget"_s}}, // a file stands for its procedures, in their order
        {files, u"modMain"_s, {u"modMain.bas"_s}},
        {files, u"MODMAIN.BAS"_s, {u"modMain.bas"_s}},
        {files, u"Nowhere"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(labels(c.graph, graph::findNodes(c.graph, r.code, c.name)), c.found);
    }
    // Around Helper at the procedure level: Main calls it, it calls nothing; what else Main
    // calls is no caller or callee of Helper.
    const graph::Graph around = graph::neighbourhood(procedures, graph::findNodes(procedures, r.code, u"Helper"_s), 2);
    EXPECT_EQ(labels(around, {0, 1}), (QStringList{u"Main"_s, u"Helper"_s}));
    EXPECT_EQ(around.nodes.size(), 2u);
}

TEST(Graph, AFileIsGreyOnlyWhenNothingOfItIsUsed)
{
    // modConst's one procedure is dead, but its constant is used elsewhere: deleting the file
    // would break the project, so it is not grey. modDead's procedures call only each other.
    // modPublic declares a Public constant nobody uses: grey, unless a file of the project could
    // not be read (that file may use it).
    for (const bool incomplete : {false, true}) {
        SCOPED_TRACE(incomplete ? "a file unread" : "every file read");
        test::TempProject p;
        p.writeCp932(u"P.vbp"_s, u"Type=Exe\nModule=modMain; modMain.bas\nModule=modConst; modConst.bas\n"
                                 u"Module=modDead; modDead.bas\nModule=modPublic; modPublic.bas\n"_s +
                                     (incomplete ? u"Module=Gone; Gone.bas\n"_s : QString()) +
                                     u"Startup=\"Sub Main\"\n"_s);
        p.writeCp932(u"modMain.bas"_s,
                     u"Attribute VB_Name = \"modMain\"\nSub Main()\n    Debug.Print LIMIT\nEnd Sub\n"_s);
        p.writeCp932(u"modConst.bas"_s, u"Attribute VB_Name = \"modConst\"\nPublic Const LIMIT = 10\n"
                                        u"Private Sub Unused()\n    Debug.Print LIMIT\nEnd Sub\n"_s);
        p.writeCp932(u"modDead.bas"_s, u"Attribute VB_Name = \"modDead\"\nPrivate Sub A()\n    B\nEnd Sub\n"
                                       u"Private Sub B()\n    A\nEnd Sub\n"_s);
        p.writeCp932(u"modPublic.bas"_s, u"Attribute VB_Name = \"modPublic\"\nPublic Const UNUSED = 1\n"
                                         u"Private Sub Alone()\nEnd Sub\n"_s);
        const Read r = readProject(p.path(u"P.vbp"_s));
        std::map<QString, bool> dead;
        for (const graph::Node& n : graph::fileGraph(r.code).nodes)
            dead[n.label] = n.dead;
        std::map<QString, bool> expected{{u"modMain.bas"_s, false},
                                         {u"modConst.bas"_s, false},
                                         {u"modDead.bas"_s, true},
                                         {u"modPublic.bas"_s, !incomplete}};
        if (incomplete)
            expected[u"Gone.bas"_s] = false;
        EXPECT_EQ(dead, expected);
    }
}

TEST(Graph, ComponentsAreTheFormsControlsAndTheLibrariesCodeNames)
{
    const struct
    {
        QString project;
        std::set<ReadEdge> edges;
    } cases[] = {
        {QStringLiteral(KIVRA_SAMPLES_DIR "/Sample.vbp"),
         {{"frmMain.frm", "COMCTL32.OCX", false}, {"frmSetting.frm", "COMDLG32.OCX", false}}},
        {fixture("vb6/Orders.vbp"), {{"frmMain.frm", "MSCOMCTL.OCX", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.project.toStdString());
        const Read r = readProject(c.project);
        const ReadBack back = readDot(graph::toDot(graph::projectGraph(graph::Level::Component, r.report, r.code)));
        ASSERT_TRUE(back.parsed);
        EXPECT_EQ(back.edges, c.edges);
    }
}

TEST(Graph, FocusKeepsCallersAndCalleesTwoStepsAwayEachWay)
{
    // x -> a -> b -> c -> d -> e -> y, and z -> d: around c, two steps each way.
    graph::Graph g;
    for (const char* name : {"x", "a", "b", "c", "d", "e", "y", "z"}) {
        graph::Node n;
        n.label = QString::fromUtf8(name);
        g.nodes.push_back(n);
    }
    for (auto [from, to] : {std::pair(0, 1), {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {7, 4}})
        g.edges.push_back({from, to, 1, false});
    const graph::Graph around = graph::neighbourhood(g, {3}, 2);
    QStringList kept;
    for (const graph::Node& n : around.nodes)
        kept.append(n.label);
    // z calls a callee of c: it is neither a caller nor a callee of c.
    EXPECT_EQ(kept, (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}));
    EXPECT_EQ(around.edges.size(), 4u);
    EXPECT_TRUE(around.nodes[2].focus);

    // A busy picture keeps its centre and the busiest, and says what it left out.
    graph::Graph busy = g;
    busy.nodes[7].focus = true;
    graph::keepBusiest(busy, 3, 1);
    ASSERT_EQ(busy.nodes.size(), 3u);
    EXPECT_EQ(busy.nodes[2].label, u"z"_s);
    EXPECT_EQ(busy.edges.size(), 1u);
    EXPECT_TRUE(busy.leftOut.contains(u"5"_s)) << busy.leftOut.toStdString();
}

TEST(Graph, NamesThatLookLikeMarkupOrEscapesStayText)
{
    graph::Graph g;
    g.title = u"Project \"1\""_s;
    const QString names[] = {u"a\"b"_s, u"c\\d\\n"_s, u"<x&y>"_s, u"顧客ﾃﾞｰﾀ"_s, u"ctl\u0001\u007fchar"_s, QString()};
    for (const QString& name : names) {
        graph::Node n;
        n.label = name;
        n.tooltip = name;
        n.url = u"files/a&b.html#p-1"_s;
        g.nodes.push_back(n);
    }
    g.edges.push_back({0, 1, 3, false});
    g.edges.push_back({2, 3, 1, true});

    const ReadBack back = readDot(graph::toDot(g));
    ASSERT_TRUE(back.parsed);
    // A backslash is written doubled, so that Graphviz shows it and reads no "\n" in it.
    // And an ampersand as an entity, which Graphviz reads back as the character.
    EXPECT_EQ(back.labels, (std::vector<std::string>{"a\"b", "c\\\\d\\\\n", "<x&amp;y>", "顧客ﾃﾞｰﾀ",
                                                     "ctl\xef\xbf\xbd\xef\xbf\xbd"
                                                     "char",
                                                     " "}));
    EXPECT_EQ(back.graphLabel, "Project \"1\"");

    QString error;
    const QByteArray svg = graph::toSvg(g, &error);
    ASSERT_FALSE(svg.isEmpty()) << error.toStdString();
    QString texts;
    EXPECT_TRUE(parseXml(svg, &texts)) << svg.toStdString();
    EXPECT_TRUE(texts.contains(u"<x&y>"_s));
    EXPECT_TRUE(texts.contains(u"c\\d\\n"_s));
    EXPECT_TRUE(texts.contains(u"顧客ﾃﾞｰﾀ"_s));
    EXPECT_TRUE(svg.contains(">3</text>")) << "the uses of an edge are its label";
    // A link's "&" written as XML needs it.
    EXPECT_TRUE(svg.contains("xlink:href=\"files/a%26b.html#p-1\""));
    // The report's own drawing of a file's calls, too.
    for (graph::Node& n : g.nodes)
        n.file = 0;
    g.nodes[3].file = 1;
    texts.clear();
    const QByteArray columns = graph::columnSvg(g, 0);
    EXPECT_TRUE(parseXml(columns, &texts)) << columns.toStdString();
    EXPECT_TRUE(texts.contains(u"<x&y>"_s));
    EXPECT_EQ(columns.count("<a href="), qsizetype(g.nodes.size()));
    // And its file map, a cycle among the names (a use back and forth) included.
    g.edges.push_back({1, 0, 2, false});
    texts.clear();
    const QByteArray map = graph::layeredSvg(g);
    EXPECT_TRUE(parseXml(map, &texts)) << map.toStdString();
    EXPECT_TRUE(texts.contains(u"<x&y>"_s));
    EXPECT_EQ(map.count("<a href="), qsizetype(g.nodes.size()));
}

TEST(Graph, CountedCallsAcrossFilesAndToThemselvesAreDrawn)
{
    // The shape that made Graphviz's layered layout free an edge label twice: calls counted more
    // than once, into other files' boxes and to themselves (a recursion).
    graph::Graph g;
    g.level = graph::Level::File; // every edge counted
    g.clusters = {{u"a.bas"_s, {}, 0}, {u"b.bas"_s, {}, 1}};
    for (int i = 0; i < 8; ++i) {
        graph::Node n;
        n.label = u"P%1"_s.arg(i);
        n.kind = graph::NodeKind::Procedure;
        n.cluster = i == 0 ? 1 : 0;
        n.file = n.cluster;
        g.nodes.push_back(n);
    }
    for (auto [from, to, uses] : {std::tuple(0, 0, 16), {0, 3, 16}, {0, 5, 1}, {1, 1, 2}, {2, 2, 4}, {2, 3, 1}})
        g.edges.push_back({from, to, uses, false});
    QString error;
    const QByteArray svg = graph::toSvg(g, &error);
    ASSERT_FALSE(svg.isEmpty()) << error.toStdString();
    EXPECT_TRUE(parseXml(svg));
    EXPECT_TRUE(svg.contains(">16</text>")) << "the counts still stand beside their edges";
}

TEST(Graph, ThousandsOfNodesAreBoundedAndDrawn)
{
    // A project of 3,000 files, each using the next three: far past a readable picture.
    graph::Graph g;
    for (int i = 0; i < 3000; ++i) {
        graph::Node n;
        n.label = u"File%1.bas"_s.arg(i);
        n.file = i;
        g.nodes.push_back(n);
    }
    for (int i = 0; i < 3000; ++i)
        for (int k = 1; k <= 3; ++k)
            g.edges.push_back({i, (i + k * 7) % 3000, 1 + i % 5, false});
    graph::keepBusiest(g, 2000, 4000);
    EXPECT_EQ(g.nodes.size(), 2000u);
    EXPECT_LE(g.edges.size(), 4000u);
    EXPECT_FALSE(g.leftOut.isEmpty());
    QString error;
    const QByteArray svg = graph::toSvg(g, &error);
    ASSERT_FALSE(svg.isEmpty()) << error.toStdString();
    EXPECT_TRUE(parseXml(svg));
    EXPECT_TRUE(svg.contains("<title>n1999</title>"));
}

TEST(Graph, AProjectWithoutCodeOrWithUnreadFilesStillGivesAPicture)
{
    for (const char* project : {"incomplete/P.vbp", "hostile/Hostile.vbp"}) {
        SCOPED_TRACE(project);
        const Read r = readProject(fixture(project));
        for (const auto level : {graph::Level::File, graph::Level::Procedure, graph::Level::Component}) {
            const graph::Graph g = graph::projectGraph(level, r.report, r.code);
            EXPECT_TRUE(readDot(graph::toDot(g)).parsed);
            QString error;
            const QByteArray svg = graph::toSvg(g, &error);
            EXPECT_TRUE(parseXml(svg)) << error.toStdString();
        }
    }
    // Nothing at all: an empty picture, still valid.
    const graph::Graph none;
    EXPECT_TRUE(readDot(graph::toDot(none)).parsed);
    EXPECT_TRUE(parseXml(graph::toSvg(none)));
}
