#include "local_search/descent_2_optimal.h"

void descent_2_optimal(int, std::vector<int>&, const std::vector<int>&, const std::vector<int>&,
                       int, int, int&, int&) {}
