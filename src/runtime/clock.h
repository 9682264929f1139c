// Wall time for the methods that stop or trace on time, in whole milliseconds.
#pragma once

long long clock_now();
double elapsed_seconds(long long start, long long now);
