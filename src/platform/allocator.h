#pragma once

namespace kivra::platform {

/// Keeps freed memory for the next file instead of giving it back to the system at once.
/// A project is read file after file, each needing buffers of about the same size; returning
/// them after every file and faulting fresh pages in for the next one costs more time than
/// the reading itself.
void keepFreedMemory();

} // namespace kivra::platform
