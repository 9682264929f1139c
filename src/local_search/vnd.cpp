#include "local_search/vnd.h"

void vnd(int, std::vector<int>&, const std::vector<int>&, const std::vector<int>&, int, int, int&,
         int&) {}
