#include "anytime_fixture.h"

#include <utility>

run_trajectory hand_run(int id, const std::string& method, const std::string& instance,
                        std::vector<std::pair<long long, wide_int>> improvements, long long evaluations,
                        wide_int final_objective) {
    run_trajectory run;
    run.run_id = id;
    run.method = method;
    run.instance = instance;
    run.seed = 1000 + static_cast<unsigned>(id);
    for (const auto& [e, best] : improvements) run.improvements.push_back({e, e / 1000.0, best});
    run.evaluations = evaluations;
    run.seconds = evaluations / 1000.0;
    run.final_objective = final_objective;
    return run;
}

std::vector<run_trajectory> three_tabu_runs() {
    return {hand_run(1, "tabu", "peso50", {{1, 80}, {5, 95}, {20, 100}}, 50, 100),
            hand_run(2, "tabu", "peso50", {{1, 90}, {10, 99}}, 40, 99),
            hand_run(3, "tabu", "peso50", {{1, 70}, {30, 96}}, 60, 96)};
}
