#pragma once

#include "codegraph.h"

#include <QByteArray>
#include <QString>

namespace kivra::graph {

/// The graph in Graphviz's DOT language, written by Graphviz's own library: the same bytes for
/// the same graph. Empty, with the reason in error, when Graphviz's library cannot be loaded.
QByteArray toDot(const Graph& graph, QString* error = nullptr);

/// The graph laid out and drawn as SVG by Graphviz's library in this process. The layout is
/// chosen by the graph's size so that even a graph of thousands of nodes is drawn in seconds.
/// Empty, with the reason in error, when Graphviz fails.
QByteArray toSvg(const Graph& graph, QString* error = nullptr);

} // namespace kivra::graph
