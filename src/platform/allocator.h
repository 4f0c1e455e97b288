#pragma once

namespace kivra::platform {

/// Keeps freed memory for the next file instead of giving it back to the system at once.
/// A project is read file after file, each needing buffers of about the same size; returning
/// them after every file and faulting fresh pages in for the next one costs more time than
/// the reading itself.
void keepFreedMemory();

/// Asks the system for huge pages over the heap. A batch run builds a model of tens of
/// thousands of small objects, and faulting them in 4 KiB at a time costs a third of its time.
/// The heap is grown once by the room keepFreedMemory() keeps (call that first) and the advice
/// covers that room; memory beyond it is left as it is. The worker threads started from now on
/// share one more heap, which gets the same advice (preferHugePagesOnThisThread).
void preferHugePages();

/// Called by each worker thread as it starts: after preferHugePages(), asks for huge pages over
/// the heap the thread allocates from; otherwise nothing.
void preferHugePagesOnThisThread();

} // namespace kivra::platform
