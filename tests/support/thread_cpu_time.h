#pragma once

#include <chrono>
#include <ctime>

// The CPU time the calling thread has run. A cost measured by it is not stretched by other
// processes sharing the machine, as one measured by the clock is.
inline std::chrono::microseconds threadCpuTime()
{
    timespec spent{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return std::chrono::seconds(spent.tv_sec) +
           std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::nanoseconds(spent.tv_nsec));
}
