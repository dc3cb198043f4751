#include "oracle/Allocator.h"

// Any C library header defines __GLIBC__ on glibc; without one included first, the test below
// was always false and the tuning never ran.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sqlite3.h>

namespace zvt::oracle {

void tuneAllocatorForTransfers()
{
#if defined(__GLIBC__)
    // Fixed thresholds also stop glibc's own adjusting of them. 64 MiB of free heap may stay
    // with the process; blocks below 32 MiB come from the heap, so that SQLite's and Qt's
    // per-statement buffers are reused rather than mapped and unmapped.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
    // SQLite keeps statistics of its memory under a process-wide mutex taken on every
    // allocation and release (a row of a transfer makes some thirty); nothing here reads them.
    // Taken only before SQLite is first used; later it is refused and changes nothing.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

}  // namespace zvt::oracle
