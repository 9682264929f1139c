#include "metaheuristics/vns.h"

void vns(int, std::vector<int>&, const std::vector<int>&, const std::vector<int>&, int, int, int&,
         int&, double, long) {}
