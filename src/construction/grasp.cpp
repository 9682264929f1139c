#include "construction/grasp.h"

void grasp(int, std::vector<int>&, const std::vector<int>&, const std::vector<int>&, int, int, int&,
           int&, int&, std::vector<int>&, int&) {}
