#include "local_search/random_descent.h"

void random_descent(int, std::vector<int>&, const std::vector<int>&, const std::vector<int>&, int,
                    int, int&, int&, int) {}
