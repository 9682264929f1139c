#include "construction/construct_solution.h"

void construct_solution(int, std::vector<int>&, const std::vector<int>&, const std::vector<int>&, int,
                        int, int&, int&, int&, double) {}
