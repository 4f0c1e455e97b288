#include "columns.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kivra::graph {

namespace {

constexpr int kBoxHeight = 22;
constexpr int kRow = 30;      // from one box's top to the next one's
constexpr int kHeading = 20;  // a file's name above its box's rows
constexpr int kGap = 90;      // between the columns, for the lines
constexpr int kLoopRoom = 40; // right of the middle column, for calls within the file
constexpr int kMargin = 10;
constexpr int kFontSize = 12;

// Text for SVG content and attributes: markup characters as entities, a control character as
// U+FFFD.
void appendEscaped(QByteArray& out, QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    const char* d = utf8.constData();
    const qsizetype size = utf8.size();
    qsizetype run = 0; // where the bytes copied as they stand begin
    const auto put = [&](qsizetype at, qsizetype skip, const char* instead) {
        out.append(d + run, at - run);
        out += instead;
        run = at + skip;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(d[i]);
        switch (c) {
        case '&':
            put(i, 1, "&amp;");
            break;
        case '<':
            put(i, 1, "&lt;");
            break;
        case '>':
            put(i, 1, "&gt;");
            break;
        case '"':
            put(i, 1, "&quot;");
            break;
        case '\'':
            put(i, 1, "&#39;");
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                put(i, 1, "\xef\xbf\xbd"); // U+FFFD
            } else if (c == 0xef && i + 2 < size && static_cast<unsigned char>(d[i + 1]) == 0xbf &&
                       (static_cast<unsigned char>(d[i + 2]) & 0xfe) == 0xbe) {
                put(i, 3, "\xef\xbf\xbd"); // U+FFFE and U+FFFF are no XML characters either
                i += 2;
            }
        }
    }
    out.append(d + run, size - run);
}

// About how wide a text is drawn at kFontSize: wide characters twice a narrow one's width.
int textWidth(QStringView text)
{
    int w = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        w += (u < 0x1100 || (u >= 0xff61 && u <= 0xff9f)) ? 7 : 13;
    }
    return w;
}

struct Place
{
    int x = 0;
    int y = 0;
    int width = 0;
};

struct Box // a file's procedures in one column
{
    int file = -1;
    QString label;
    QString url;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool own = false;
};

const char* fillOf(const Node& n)
{
    return n.dead ? "#e4e4e4" : nodeFill(n.kind);
}

// Numbers and points written in place: a report draws thousands of them.
void number(QByteArray& out, int n)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end - digits);
}

void point(QByteArray& out, int x, int y)
{
    number(out, x);
    out += ',';
    number(out, y);
}

// A line's path: a cubic curve from (x0, y0) to (x3, y3).
void curve(QByteArray& out, std::array<int, 8> p)
{
    out += "<path d=\"M";
    point(out, p[0], p[1]);
    out += " C";
    point(out, p[2], p[3]);
    out += ' ';
    point(out, p[4], p[5]);
    out += ' ';
    point(out, p[6], p[7]);
    out += "\" fill=\"none\" stroke=\"#555555\"";
}

// A filled triangle: an arrow's head.
void arrowHead(QByteArray& out, std::array<int, 6> p)
{
    out += "<polygon points=\"";
    point(out, p[0], p[1]);
    out += ' ';
    point(out, p[2], p[3]);
    out += ' ';
    point(out, p[4], p[5]);
    out += "\" fill=\"#555555\"/>";
}

// The opening tag of a drawing of the given size.
void svgOpen(QByteArray& out, const char* cls, int width, int height)
{
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"";
    out += cls;
    out += "\" width=\"";
    number(out, width);
    out += "\" height=\"";
    number(out, height);
    out += "\" viewBox=\"0 0 ";
    number(out, width);
    out += ' ';
    number(out, height);
    out += "\" font-family=\"sans-serif\" font-size=\"";
    number(out, kFontSize);
    out += "\">\n";
}

// The end of a line's path: dashed, and wider for more uses (width 0: the usual).
void lineEnd(QByteArray& out, bool dashed, double width)
{
    if (dashed)
        out += " stroke-dasharray=\"5,3\"";
    if (width > 0)
        out += " stroke-width=\"" + QByteArray::number(width, 'f', 1) + '"';
    out += "/>";
}

// A node's link and tooltip, before its shape.
void nodeOpen(QByteArray& out, const Node& node)
{
    if (!node.url.isEmpty()) {
        out += "<a href=\"";
        appendEscaped(out, node.url);
        out += "\">";
    }
    out += "<g><title>";
    appendEscaped(out, node.tooltip);
    out += "</title>";
}

// A node's name in the middle of its shape, and the end of its link.
void nodeClose(QByteArray& out, const Node& node, const Place& p)
{
    out += "<text x=\"";
    number(out, p.x + p.width / 2);
    out += "\" y=\"";
    number(out, p.y + 15);
    out += node.dead ? "\" text-anchor=\"middle\" fill=\"#666666\">" : "\" text-anchor=\"middle\" fill=\"#111111\">";
    appendEscaped(out, node.label);
    out += "</text></g>";
    out += node.url.isEmpty() ? "\n" : "</a>\n";
}

// ---- a file's calls in three columns ----

// Where everything of a call diagram stands.
struct Columns
{
    std::vector<int> column; ///< per node: 0 calls into the file, 1 the file's own, 2 called only
    std::array<std::vector<Box>, 3> boxes;
    std::array<std::vector<std::vector<int>>, 3> members; ///< the nodes of each box
    std::vector<Place> places;
    std::array<int, 3> xs{};     ///< where each column's nodes begin
    std::array<int, 3> widths{}; ///< of each column's widest name
    int width = 0;
    int height = 0;
};

// The column of each node, and its box: each file's nodes in one box per column, the files in
// the order of their first node.
void groupIntoBoxes(const Graph& graph, int file, Columns& c)
{
    const size_t n = graph.nodes.size();
    c.column.assign(n, 2);
    for (size_t i = 0; i < n; ++i)
        if (graph.nodes[i].file == file)
            c.column[i] = 1;
    for (const Edge& e : graph.edges)
        if (c.column[size_t(e.from)] != 1 && c.column[size_t(e.to)] == 1)
            c.column[size_t(e.from)] = 0;
    for (size_t i = 0; i < n; ++i) {
        const Node& node = graph.nodes[i];
        const int col = c.column[i];
        auto& list = c.boxes[size_t(col)];
        auto it = std::find_if(list.begin(), list.end(), [&](const Box& b) { return b.file == node.file; });
        if (it == list.end()) {
            Box b;
            b.file = node.file;
            b.own = col == 1;
            if (node.cluster >= 0) {
                b.label = graph.clusters[size_t(node.cluster)].label;
                b.url = graph.clusters[size_t(node.cluster)].url;
            }
            list.push_back(b);
            c.members[size_t(col)].emplace_back();
            it = list.end() - 1;
        }
        c.members[size_t(col)][size_t(it - list.begin())].push_back(int(i));
    }
}

// Sizes and places: each column as wide as its widest name, its boxes one under another.
void placeColumns(const Graph& graph, Columns& c)
{
    const size_t n = graph.nodes.size();
    c.places.assign(n, Place());
    for (size_t i = 0; i < n; ++i) {
        const int w = std::max(60, textWidth(graph.nodes[i].label) + 16);
        c.places[i].width = w;
        c.widths[size_t(c.column[i])] = std::max(c.widths[size_t(c.column[i])], w);
    }
    for (int col = 0; col < 3; ++col)
        for (const Box& b : c.boxes[size_t(col)])
            c.widths[size_t(col)] = std::max(c.widths[size_t(col)], textWidth(b.label) + 8);
    int x = kMargin;
    for (int col = 0; col < 3; ++col) {
        if (c.boxes[size_t(col)].empty())
            continue;
        c.xs[size_t(col)] = x + 8;
        x += c.widths[size_t(col)] + 16 + (col == 1 ? kLoopRoom : 0) + kGap;
    }
    c.width = x - kGap + kMargin;
    c.height = kMargin;
    for (int col = 0; col < 3; ++col) {
        int y = kMargin;
        for (size_t b = 0; b < c.boxes[size_t(col)].size(); ++b) {
            Box& box = c.boxes[size_t(col)][b];
            box.x = c.xs[size_t(col)] - 8;
            box.y = y;
            box.width = c.widths[size_t(col)] + 16;
            int row = y + kHeading;
            for (int i : c.members[size_t(col)][b]) {
                c.places[size_t(i)].x = c.xs[size_t(col)];
                c.places[size_t(i)].y = row;
                row += kRow;
            }
            box.height = row - y;
            y = row + 10;
        }
        c.height = std::max(c.height, y);
    }
    c.height += kMargin;
}

// The files' boxes with their names, each linked to its page.
void drawBoxes(QByteArray& out, const Columns& c)
{
    for (const auto& list : c.boxes)
        for (const Box& b : list) {
            if (!b.url.isEmpty()) {
                out += "<a href=\"";
                appendEscaped(out, b.url);
                out += "\">";
            }
            out += "<rect x=\"";
            number(out, b.x);
            out += "\" y=\"";
            number(out, b.y);
            out += "\" width=\"";
            number(out, b.width);
            out += "\" height=\"";
            number(out, b.height);
            out += b.own ? "\" rx=\"6\" fill=\"#f4f8ff\" stroke=\"#b03a2e\" stroke-width=\"1.5\"/>"
                         : "\" rx=\"6\" fill=\"#fafafa\" stroke=\"#9aa5b1\"/>";
            out += "<text x=\"";
            number(out, b.x + 6);
            out += "\" y=\"";
            number(out, b.y + 14);
            out += "\" fill=\"#333333\">";
            appendEscaped(out, b.label);
            out += "</text>";
            out += b.url.isEmpty() ? "\n" : "</a>\n";
        }
}

// The calls, under the procedures: a curve from the caller's side to the callee's, an arrow at
// its end; a call within the file a bow right of its column.
void drawCalls(QByteArray& out, const Graph& graph, const Columns& c)
{
    for (const Edge& e : graph.edges) {
        const Place& from = c.places[size_t(e.from)];
        const Place& to = c.places[size_t(e.to)];
        const int fy = from.y + kBoxHeight / 2;
        const int ty = to.y + kBoxHeight / 2;
        int ax = 0, ay = ty, dir = 1; // where the arrow's head begins and which way it points
        if (e.from == e.to || (c.column[size_t(e.from)] == 1 && c.column[size_t(e.to)] == 1)) {
            const int side = c.xs[1] + c.widths[1];
            const int fx = from.x + from.width;
            const int loop = e.from == e.to ? 4 : 0;
            ax = to.x + to.width + 6;
            ay = ty + loop;
            dir = -1;
            const int bulge = side + kLoopRoom - 6;
            curve(out, {fx, fy - loop, bulge, fy, bulge, ty, ax, ay});
        } else {
            const bool rightwards = c.column[size_t(e.from)] < c.column[size_t(e.to)];
            const int fx = rightwards ? from.x + from.width : from.x;
            ax = rightwards ? to.x - 6 : to.x + to.width + 6;
            dir = rightwards ? 1 : -1;
            const int mid = (fx + ax) / 2;
            curve(out, {fx, fy, mid, fy, mid, ty, ax, ty});
        }
        lineEnd(out, e.dashed, e.uses > 1 ? std::min(1.0 + e.uses / 4.0, 4.0) : 0);
        arrowHead(out, {ax + 6 * dir, ay, ax, ay - 4, ax, ay + 4});
        out += '\n';
    }
}

// A procedure: a box with round corners, twice round for a root, dashed when dead.
void drawProcedure(QByteArray& out, const Node& node, const Place& p)
{
    nodeOpen(out, node);
    const auto rect = [&](int inset, bool fill) {
        out += "<rect x=\"";
        number(out, p.x + inset);
        out += "\" y=\"";
        number(out, p.y + inset);
        out += "\" width=\"";
        number(out, p.width - 2 * inset);
        out += "\" height=\"";
        number(out, kBoxHeight - 2 * inset);
        out += "\" rx=\"4\" fill=\"";
        out += fill ? fillOf(node) : "none";
        out += node.dead ? "\" stroke=\"#8a8a8a\" stroke-dasharray=\"4,2\"/>" : "\" stroke=\"#333333\"/>";
    };
    rect(0, true);
    if (node.root)
        rect(2, false);
    nodeClose(out, node, p);
}

// ---- a file map in layers ----

// The layer of each node: the longest path to it from a node nothing points at, the edges that
// close a cycle left out; -1 for a node without edges.
std::vector<int> layers(const Graph& graph)
{
    const size_t n = graph.nodes.size();
    std::vector<std::vector<int>> out(n);
    std::vector<char> linked(n, 0);
    for (const Edge& e : graph.edges) {
        if (e.from == e.to)
            continue;
        out[size_t(e.from)].push_back(e.to);
        linked[size_t(e.from)] = linked[size_t(e.to)] = 1;
    }
    // Depth-first, iteratively: an edge to a node still on the path closes a cycle.
    std::vector<int> state(n, 0), order;
    std::vector<std::vector<int>> forward(n);
    for (size_t root = 0; root < n; ++root) {
        if (state[root] != 0)
            continue;
        std::vector<std::pair<int, size_t>> stack{{int(root), 0}};
        state[root] = 1;
        while (!stack.empty()) {
            auto& [at, next] = stack.back();
            if (next < out[size_t(at)].size()) {
                const int to = out[size_t(at)][next++];
                if (state[size_t(to)] == 0) {
                    forward[size_t(at)].push_back(to);
                    state[size_t(to)] = 1;
                    stack.emplace_back(to, 0);
                } else if (state[size_t(to)] == 2) {
                    forward[size_t(at)].push_back(to);
                }
                continue;
            }
            state[size_t(at)] = 2;
            order.push_back(at);
            stack.pop_back();
        }
    }
    // In reverse finishing order every forward edge runs from an earlier node to a later one.
    std::vector<int> layer(n, 0);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (int to : forward[size_t(*it)])
            layer[size_t(to)] = std::max(layer[size_t(to)], layer[size_t(*it)] + 1);
    for (size_t i = 0; i < n; ++i)
        if (!linked[i])
            layer[i] = -1;
    return layer;
}

// The nodes of each layer, each layer ordered by where its neighbours in the layer before and
// after stand, a few sweeps each way: fewer crossings.
std::vector<std::vector<int>> orderedLayers(const Graph& graph, const std::vector<int>& layer)
{
    const size_t n = graph.nodes.size();
    const int layerCount = *std::max_element(layer.begin(), layer.end()) + 1;
    std::vector<std::vector<int>> rows(static_cast<size_t>(layerCount));
    for (size_t i = 0; i < n; ++i)
        if (layer[i] >= 0)
            rows[size_t(layer[i])].push_back(int(i));
    std::vector<double> position(n, 0);
    const auto place = [&](const std::vector<int>& row) {
        for (size_t k = 0; k < row.size(); ++k)
            position[size_t(row[k])] = double(k);
    };
    for (const auto& row : rows)
        place(row);
    std::vector<std::vector<int>> in(n), out(n);
    for (const Edge& e : graph.edges)
        if (e.from != e.to && layer[size_t(e.from)] >= 0) {
            out[size_t(e.from)].push_back(e.to);
            in[size_t(e.to)].push_back(e.from);
        }
    const auto sweep = [&](int l, const std::vector<std::vector<int>>& neighbours) {
        auto& row = rows[size_t(l)];
        std::vector<std::pair<double, int>> keyed;
        for (int v : row) {
            double sum = 0;
            int count = 0;
            for (int u : neighbours[size_t(v)])
                if (std::abs(layer[size_t(u)] - l) == 1) {
                    sum += position[size_t(u)];
                    ++count;
                }
            keyed.emplace_back(count ? sum / count : position[size_t(v)], v);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t k = 0; k < keyed.size(); ++k)
            row[k] = keyed[k].second;
        place(row);
    };
    for (int round = 0; round < 4; ++round) {
        for (int l = 1; l < layerCount; ++l)
            sweep(l, in);
        for (int l = layerCount - 2; l >= 0; --l)
            sweep(l, out);
    }
    return rows;
}

// Where everything of a file map stands.
struct Map
{
    std::vector<Place> places;
    int width = 0;
    int height = 0;
};

// The layers side by side, each as wide as its widest name, its nodes one under another and
// centred on the tallest layer; the nodes without edges in rows below.
Map placeMap(const Graph& graph, const std::vector<int>& layer, const std::vector<std::vector<int>>& rows)
{
    const size_t n = graph.nodes.size();
    Map m;
    m.places.resize(n);
    for (size_t i = 0; i < n; ++i)
        m.places[i].width = std::max(70, textWidth(graph.nodes[i].label) + 20);
    // Room above for the bows of the edges that pass over a layer (drawUses).
    int bow = 0;
    for (const Edge& e : graph.edges)
        if (layer[size_t(e.from)] >= 0 && layer[size_t(e.to)] - layer[size_t(e.from)] > 1)
            bow = std::max(bow, (12 + 10 * (layer[size_t(e.to)] - layer[size_t(e.from)])) * 3 / 2);
    const int top = kMargin + bow;
    size_t tallest = 0;
    for (const auto& row : rows)
        tallest = std::max(tallest, row.size());
    int x = kMargin;
    for (const auto& row : rows) {
        int width = 0;
        for (int v : row)
            width = std::max(width, m.places[size_t(v)].width);
        const int y0 = top + int((tallest - row.size()) * kRow / 2);
        for (size_t k = 0; k < row.size(); ++k) {
            m.places[size_t(row[k])].x = x + (width - m.places[size_t(row[k])].width) / 2;
            m.places[size_t(row[k])].y = y0 + int(k) * kRow;
        }
        x += width + kGap;
    }
    m.width = std::max(x - kGap + kMargin, 2 * kMargin);
    m.height = top + int(tallest) * kRow;
    std::vector<int> alone;
    for (size_t i = 0; i < n; ++i)
        if (layer[i] < 0)
            alone.push_back(int(i));
    if (!alone.empty()) {
        const int perRow = std::clamp(int(std::sqrt(double(alone.size())) * 1.5), 1, 8);
        int widest = 0;
        for (int v : alone)
            widest = std::max(widest, m.places[size_t(v)].width);
        const int y0 = m.height + (rows.empty() ? 0 : kRow);
        for (size_t k = 0; k < alone.size(); ++k) {
            Place& p = m.places[size_t(alone[k])];
            p.x = kMargin + int(k % size_t(perRow)) * (widest + 16) + (widest - p.width) / 2;
            p.y = y0 + int(k / size_t(perRow)) * kRow;
        }
        m.height = y0 + int((alone.size() + size_t(perRow) - 1) / size_t(perRow)) * kRow;
        m.width = std::max(m.width, kMargin * 2 + perRow * (widest + 16));
    }
    m.height += kMargin;
    return m;
}

// The uses, under the files: forward a curve from right to left side, bowed upwards over a
// layer or more; backward (a cycle) a bow below both; their number at the middle.
void drawUses(QByteArray& svg, const Graph& graph, const std::vector<int>& layer, const std::vector<Place>& places)
{
    for (const Edge& e : graph.edges) {
        if (e.from == e.to)
            continue;
        const Place& a = places[size_t(e.from)];
        const Place& b = places[size_t(e.to)];
        const int ay = a.y + kBoxHeight / 2, by = b.y + kBoxHeight / 2;
        int tipX = 0, tipY = by, midX = 0, midY = 0;
        bool forward = true;
        if (layer[size_t(e.to)] > layer[size_t(e.from)]) {
            const int ax = a.x + a.width;
            tipX = b.x;
            const int mid = (ax + tipX) / 2;
            const int span = layer[size_t(e.to)] - layer[size_t(e.from)];
            const int lift = span > 1 ? 12 + 10 * span : 0;
            curve(svg, {ax, ay, mid, ay - 2 * lift, mid, by - 2 * lift, tipX - 6, by});
            midX = mid;
            midY = (ay + by) / 2 - lift * 3 / 2;
        } else {
            const int ax = a.x + a.width / 2, bx = b.x + b.width / 2;
            const int low = std::max(a.y, b.y) + kBoxHeight + 18;
            curve(svg, {ax, a.y + kBoxHeight, ax, low, bx, low, bx, b.y + kBoxHeight + 6});
            tipX = bx;
            tipY = b.y + kBoxHeight;
            forward = false;
            midX = (ax + bx) / 2;
            midY = low - 4;
        }
        lineEnd(svg, e.dashed, e.uses > 1 ? std::min(1.0 + std::log2(double(e.uses)) / 2, 3.0) : 0);
        if (forward)
            arrowHead(svg, {tipX, tipY, tipX - 6, tipY - 4, tipX - 6, tipY + 4});
        else
            arrowHead(svg, {tipX, tipY, tipX - 4, tipY + 6, tipX + 4, tipY + 6});
        svg += "<text x=\"";
        number(svg, midX);
        svg += "\" y=\"";
        number(svg, midY - 3);
        svg += "\" text-anchor=\"middle\" font-size=\"10\" fill=\"#333333\">";
        number(svg, e.uses);
        svg += "</text>\n";
    }
}

// A file of the map in the colour of its kind: a class round, a module with its folder's tab,
// the others with round corners.
void drawFile(QByteArray& svg, const Node& node, const Place& p)
{
    nodeOpen(svg, node);
    const QByteArray fill = node.dead ? "#e4e4e4" : nodeFill(node.kind);
    const QByteArray stroke = node.dead ? "#8a8a8a" : "#333333";
    if (node.kind == NodeKind::Class) {
        svg += "<ellipse cx=\"" + QByteArray::number(p.x + p.width / 2) + "\" cy=\"" +
               QByteArray::number(p.y + kBoxHeight / 2) + "\" rx=\"" + QByteArray::number(p.width / 2) + "\" ry=\"" +
               QByteArray::number(kBoxHeight / 2 + 2) + '"';
    } else if (node.kind == NodeKind::Module) {
        svg += "<path d=\"M" + QByteArray::number(p.x) + ',' + QByteArray::number(p.y) + " h" +
               QByteArray::number(p.width / 3) + " l4,-4 h" + QByteArray::number(p.width / 4) + " l4,4 H" +
               QByteArray::number(p.x + p.width) + " v" + QByteArray::number(kBoxHeight) + " H" +
               QByteArray::number(p.x) + " Z\"";
    } else {
        svg += "<rect x=\"" + QByteArray::number(p.x) + "\" y=\"" + QByteArray::number(p.y) + "\" width=\"" +
               QByteArray::number(p.width) + "\" height=\"" + QByteArray::number(kBoxHeight) + '"' +
               (node.kind == NodeKind::Form || node.kind == NodeKind::MdiForm ? " rx=\"8\"" : " rx=\"3\"");
    }
    svg += " fill=\"" + fill + "\" stroke=\"" + stroke + '"';
    if (node.kind == NodeKind::MdiForm)
        svg += " stroke-width=\"2\"";
    svg += "/>";
    nodeClose(svg, node, p);
}

} // namespace

QByteArray columnSvg(const Graph& graph, int file)
{
    if (graph.nodes.empty())
        return {};
    Columns c;
    groupIntoBoxes(graph, file, c);
    placeColumns(graph, c);
    QByteArray out;
    svgOpen(out, "calls", c.width, c.height);
    drawBoxes(out, c);
    drawCalls(out, graph, c);
    for (size_t i = 0; i < graph.nodes.size(); ++i)
        drawProcedure(out, graph.nodes[i], c.places[i]);
    out += "</svg>\n";
    return out;
}

QByteArray layeredSvg(const Graph& graph)
{
    if (graph.nodes.empty())
        return {};
    const std::vector<int> layer = layers(graph);
    const Map m = placeMap(graph, layer, orderedLayers(graph, layer));
    QByteArray svg;
    svgOpen(svg, "map", m.width, m.height);
    drawUses(svg, graph, layer, m.places);
    for (size_t i = 0; i < graph.nodes.size(); ++i)
        drawFile(svg, graph.nodes[i], m.places[i]);
    svg += "</svg>\n";
    return svg;
}

} // namespace kivra::graph
