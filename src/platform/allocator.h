#pragma once

namespace kivra::platform {

/// Keeps freed memory for the next file instead of giving it back to the system at once.
/// A project is read file after file, each needing buffers of about the same size; returning
/// them after every file and faulting fresh pages in for the next one costs more time than
/// the reading itself.
void keepFreedMemory();

/// Starts the program afresh (same arguments) with the C library's allocator set to use huge
/// pages, unless it already runs so or cannot be restarted. A batch run builds a model of tens
/// of thousands of small objects, and faulting them in 4 KiB at a time costs a third of its
/// time. Returns only when no restart happened; the setting is not passed on to programs that
/// this one starts.
void restartWithHugePages(char** argv);

} // namespace kivra::platform
