// Counts heap allocations for the benchmarks' "allocs" counters. Linking
// allocation_counter.cpp replaces the global operator new and delete.
#pragma once

#include <cstddef>

namespace bench {

// Allocations made so far by the whole process.
long ProcessAllocations();
// Allocations made so far by the calling thread.
std::size_t ThreadAllocations();

}  // namespace bench
