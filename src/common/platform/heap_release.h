#pragma once

// Gives back to the system the memory the C allocator keeps after it was freed. glibc keeps
// freed memory inside each thread's arena and below the top of its heap, so a burst of work
// (a large profile read on a worker thread, a page built and left) leaves the process that much
// larger for good. Other allocators return such memory by themselves or offer no call for it:
// there every function here does nothing and says so.
class HeapRelease {
public:
    // Whether this allocator keeps freed memory that the calls below can give back.
    static bool available();

    // Caps the number of arenas the allocator makes for threads, and has every large block
    // mapped on its own (returned to the system when freed) instead of raising that bound as
    // large blocks come and go. Call it first thing in main(), before a thread exists.
    static bool limitArenas(int arenas);

    // Gives the free pages of every arena back to the system. It locks each arena in turn, so
    // it may take a few milliseconds on a large heap: call it at a quiet moment.
    static bool trim();
};
