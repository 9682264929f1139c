#include "local_search/descent_1_optimal.h"

void descent_1_optimal(int, std::vector<int>&, const std::vector<int>&, const std::vector<int>&,
                       int, int, int&, int&, double) {}
