#include "runtime/clock.h"

#include <chrono>

long long clock_now() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

double elapsed_seconds(long long start, long long now) {
    return (now - start) * 0.001;
}
