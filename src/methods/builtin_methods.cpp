#include "methods/builtin_methods.h"

#include "construction/grasp.h"
#include "local_search/descent_1_optimal.h"
#include "local_search/descent_2_optimal.h"
#include "local_search/random_descent.h"
#include "local_search/random_non_ascent.h"
#include "local_search/vnd.h"
#include "metaheuristics/genetic_algorithm.h"
#include "metaheuristics/simulated_annealing.h"
#include "metaheuristics/tabu_search.h"
#include "metaheuristics/vns.h"

const method_list& builtin_methods() {
    static const method_list methods = {
        descent_1_method(),
        descent_2_method(),
        random_descent_method(),
        random_non_ascent_method(),
        tabu_method(),
        simulated_annealing_method(),
        grasp_method(),
        genetic_algorithm_method(),
        vnd_method(),
        vns_method(),
    };
    return methods;
}
