#pragma once

#include "codegraph.h"

#include <QByteArray>

namespace kivra::graph {

/// A file's procedures and their neighbours (fileNeighbourhood) drawn as SVG in three columns:
/// the procedures of other files that call them, the file's own procedures, and the procedures
/// of other files they call, each other file's in a box of its own. Laid out by Kivra itself in
/// one pass: a report draws one for every file, and Graphviz's layout of each would cost more
/// than the rest of the report together. Empty when the graph has no nodes.
QByteArray columnSvg(const Graph& graph, int file);

} // namespace kivra::graph
