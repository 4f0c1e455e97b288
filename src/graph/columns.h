#pragma once

#include "codegraph.h"

#include <QByteArray>

namespace kivra::graph {

/// A file's procedures and their neighbours (fileNeighbourhood) drawn as SVG in three columns:
/// the procedures of other files that call them, the file's own procedures, and the procedures
/// of other files they call, each other file's in a box of its own. Laid out by Kivra itself in
/// one pass: a report draws one for every file, and Graphviz's layout of each would cost more
/// than the rest of the report together. Empty when the graph has no nodes. What the graph left
/// out (leftOut) is for the page to say.
QByteArray columnSvg(const Graph& graph, int file);

/// A file map (fileGraph, bounded) drawn as SVG in layers from left to right: a file stands
/// right of every file that uses it (but in a cycle), the layers ordered to cross less, the files
/// without uses in rows below. Laid out by Kivra itself for the report, which would otherwise
/// carry Graphviz's libraries in its memory.
QByteArray layeredSvg(const Graph& graph);

} // namespace kivra::graph
