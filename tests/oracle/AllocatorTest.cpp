// The allocator tuning for long runs of small transactions takes effect.
#include "oracle/Allocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

TEST(AllocatorTest, LargeBlocksComeFromTheHeapOnceTuned)
{
#if defined(__GLIBC__)
    zvt::oracle::tuneAllocatorForTransfers();
    // Untuned, glibc maps a block this large on its own (and unmaps it when freed).
    const int mappedBefore = mallinfo2().hblks;
    void *block = std::malloc(4 * 1024 * 1024);
    ASSERT_NE(block, nullptr);
    const int mappedWith = mallinfo2().hblks;
    std::free(block);
    EXPECT_EQ(mappedWith, mappedBefore);
#else
    GTEST_SKIP() << "tuning only on glibc";
#endif
}

}  // namespace
