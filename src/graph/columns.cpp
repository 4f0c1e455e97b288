#include "columns.h"

#include <algorithm>
#include <array>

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
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            s += u"&amp;";
            break;
        case u'<':
            s += u"&lt;";
            break;
        case u'>':
            s += u"&gt;";
            break;
        case u'"':
            s += u"&quot;";
            break;
        case u'\'':
            s += u"&#39;";
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.unicode() == 0xfffe || c.unicode() == 0xffff)
                s += QChar(0xfffd);
            else
                s += c;
        }
    }
    out += s.toUtf8();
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
    if (n.dead)
        return "#e4e4e4";
    return n.kind == NodeKind::Declare ? "#fbe4e4" : "#ffffff";
}

void number(QByteArray& out, int n)
{
    out += QByteArray::number(n);
}

} // namespace

QByteArray columnSvg(const Graph& graph, int file)
{
    const size_t n = graph.nodes.size();
    if (n == 0)
        return {};
    // 0: calls into the file, 1: the file's own, 2: called by the file only.
    std::vector<int> column(n, 2);
    for (size_t i = 0; i < n; ++i)
        if (graph.nodes[i].file == file)
            column[i] = 1;
    for (const Edge& e : graph.edges)
        if (column[size_t(e.from)] != 1 && column[size_t(e.to)] == 1)
            column[size_t(e.from)] = 0;

    // Boxes per column, each file's nodes in one box, the files in the order of their first node.
    std::array<std::vector<Box>, 3> boxes;
    std::vector<int> boxOf(n, -1);
    std::array<std::vector<std::vector<int>>, 3> members;
    for (size_t i = 0; i < n; ++i) {
        const Node& node = graph.nodes[i];
        const int c = column[i];
        auto& list = boxes[size_t(c)];
        auto it = std::find_if(list.begin(), list.end(), [&](const Box& b) { return b.file == node.file; });
        if (it == list.end()) {
            Box b;
            b.file = node.file;
            b.own = c == 1;
            if (node.cluster >= 0) {
                b.label = graph.clusters[size_t(node.cluster)].label;
                b.url = graph.clusters[size_t(node.cluster)].url;
            }
            list.push_back(b);
            members[size_t(c)].emplace_back();
            it = list.end() - 1;
        }
        const int b = int(it - list.begin());
        boxOf[i] = b;
        members[size_t(c)][size_t(b)].push_back(int(i));
    }

    // Sizes and places: each column as wide as its widest name, its boxes one under another.
    std::vector<Place> places(n);
    std::array<int, 3> widths{};
    for (size_t i = 0; i < n; ++i) {
        const int w = std::max(60, textWidth(graph.nodes[i].label) + 16);
        places[i].width = w;
        widths[size_t(column[i])] = std::max(widths[size_t(column[i])], w);
    }
    for (int c = 0; c < 3; ++c)
        for (const Box& b : boxes[size_t(c)])
            widths[size_t(c)] = std::max(widths[size_t(c)], textWidth(b.label) + 8);
    const int top = kMargin + (graph.leftOut.isEmpty() ? 0 : kHeading);
    std::array<int, 3> xs{};
    int x = kMargin;
    for (int c = 0; c < 3; ++c) {
        if (boxes[size_t(c)].empty())
            continue;
        xs[size_t(c)] = x + 8;
        x += widths[size_t(c)] + 16 + (c == 1 ? kLoopRoom : 0) + kGap;
    }
    const int width = x - kGap + kMargin;
    int height = top;
    for (int c = 0; c < 3; ++c) {
        int y = top;
        for (size_t b = 0; b < boxes[size_t(c)].size(); ++b) {
            Box& box = boxes[size_t(c)][b];
            box.x = xs[size_t(c)] - 8;
            box.y = y;
            box.width = widths[size_t(c)] + 16;
            int row = y + kHeading;
            for (int i : members[size_t(c)][b]) {
                places[size_t(i)].x = xs[size_t(c)];
                places[size_t(i)].y = row;
                row += kRow;
            }
            box.height = row - y;
            y = row + 10;
        }
        height = std::max(height, y);
    }
    height += kMargin;

    QByteArray out;
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"calls\" width=\"";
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
    if (!graph.leftOut.isEmpty()) {
        out += "<text x=\"";
        number(out, kMargin);
        out += "\" y=\"";
        number(out, kMargin + 12);
        out += "\" fill=\"#555555\">";
        appendEscaped(out, graph.leftOut);
        out += "</text>\n";
    }
    for (const auto& list : boxes)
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

    // The calls, under the procedures: a curve from the caller's side to the callee's, an arrow
    // at its end.
    for (const Edge& e : graph.edges) {
        const Place& from = places[size_t(e.from)];
        const Place& to = places[size_t(e.to)];
        const int fy = from.y + kBoxHeight / 2;
        const int ty = to.y + kBoxHeight / 2;
        QByteArray d;
        int ax = 0, ay = ty, dir = 1; // the arrow's tip and which way it points
        if (e.from == e.to || (column[size_t(e.from)] == 1 && column[size_t(e.to)] == 1)) {
            // Within the file: a bow right of the column.
            const int side = xs[1] + widths[1];
            const int fx = from.x + from.width;
            ax = to.x + to.width + 6;
            const int bulge = side + kLoopRoom - 6;
            d = "M" + QByteArray::number(fx) + ',' + QByteArray::number(fy - (e.from == e.to ? 4 : 0)) + " C" +
                QByteArray::number(bulge) + ',' + QByteArray::number(fy) + ' ' + QByteArray::number(bulge) + ',' +
                QByteArray::number(ty) + ' ' + QByteArray::number(ax) + ',' +
                QByteArray::number(ty + (e.from == e.to ? 4 : 0));
            ay = ty + (e.from == e.to ? 4 : 0);
            dir = -1;
        } else {
            const bool rightwards = column[size_t(e.from)] < column[size_t(e.to)];
            const int fx = rightwards ? from.x + from.width : from.x;
            ax = rightwards ? to.x - 6 : to.x + to.width + 6;
            dir = rightwards ? 1 : -1;
            const int mid = (fx + ax) / 2;
            d = "M" + QByteArray::number(fx) + ',' + QByteArray::number(fy) + " C" + QByteArray::number(mid) + ',' +
                QByteArray::number(fy) + ' ' + QByteArray::number(mid) + ',' + QByteArray::number(ty) + ' ' +
                QByteArray::number(ax) + ',' + QByteArray::number(ty);
        }
        out += "<path d=\"" + d + "\" fill=\"none\" stroke=\"#555555\"";
        if (e.dashed)
            out += " stroke-dasharray=\"5,3\"";
        if (e.uses > 1)
            out += " stroke-width=\"" + QByteArray::number(std::min(1.0 + e.uses / 4.0, 4.0), 'f', 1) + '"';
        out += "/><polygon points=\"";
        const int tip = ax + 6 * dir;
        out += QByteArray::number(tip) + ',' + QByteArray::number(ay) + ' ' + QByteArray::number(ax) + ',' +
               QByteArray::number(ay - 4) + ' ' + QByteArray::number(ax) + ',' + QByteArray::number(ay + 4);
        out += "\" fill=\"#555555\"/>\n";
    }

    for (size_t i = 0; i < n; ++i) {
        const Node& node = graph.nodes[i];
        const Place& p = places[i];
        if (!node.url.isEmpty()) {
            out += "<a href=\"";
            appendEscaped(out, node.url);
            out += "\">";
        }
        out += "<g><title>";
        appendEscaped(out, node.tooltip);
        out += "</title>";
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
        out += "<text x=\"";
        number(out, p.x + p.width / 2);
        out += "\" y=\"";
        number(out, p.y + 15);
        out +=
            node.dead ? "\" text-anchor=\"middle\" fill=\"#666666\">" : "\" text-anchor=\"middle\" fill=\"#111111\">";
        appendEscaped(out, node.label);
        out += "</text></g>";
        out += node.url.isEmpty() ? "\n" : "</a>\n";
    }
    out += "</svg>\n";
    return out;
}

} // namespace kivra::graph
