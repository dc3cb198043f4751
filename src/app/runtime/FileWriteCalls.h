// The system calls through which every text file the program writes reaches the disk.
//
// A full disk shows itself only where the bytes leave the process: in write() or, on file
// systems that allocate late, in fsync(). Both are taken from here, so a test can make
// them fail the way a full or failing disk does and reach every error path of the writers.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace zvt {

struct FileWriteCalls {
    // As write(2): the number of bytes written, or -1 with errno set.
    ssize_t (*write)(int fd, const void *data, std::size_t size);
    // As fsync(2): 0, or -1 with errno set.
    int (*fsync)(int fd);
};

// The calls in force for the whole process; the system's unless a test replaced them.
FileWriteCalls &fileWriteCalls();

// The system's own calls, for restoring them.
FileWriteCalls systemFileWriteCalls();

}  // namespace zvt
