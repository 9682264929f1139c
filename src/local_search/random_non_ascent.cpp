#include "local_search/random_non_ascent.h"

void random_non_ascent(int, std::vector<int>&, const std::vector<int>&, const std::vector<int>&,
                       int, int, int&, int&, int) {}
