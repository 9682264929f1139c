#include "metaheuristics/tabu_search.h"

void tabu_search(int, std::vector<int>&, const std::vector<int>&, const std::vector<int>&, int,
                 int, int&, int&, int&, int, int, const char*) {}
