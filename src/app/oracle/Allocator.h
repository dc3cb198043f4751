// Memory allocation settings for long runs of small transactions.
#pragma once

namespace zvt::oracle {

// Keeps glibc from giving freed heap back to the system and taking it again on every
// transaction of a transfer (brk calls per committed row): raises the trim and mmap
// thresholds (nothing where the C library is not glibc). Switches off SQLite's memory
// statistics, whose mutex every allocation took. Call once at program start, before the first
// database is opened.
void tuneAllocatorForTransfers();

}  // namespace zvt::oracle
