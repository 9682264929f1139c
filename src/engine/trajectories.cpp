/*
 * Flattens one instance's results, indexed by method and then by run, into trajectories appended
 * to a shared record, beside the instance's size and penalised optimum.
 */
#include "engine/trajectories.h"

#include <utility>

void add_instance_runs(anytime_record& record, const batch_instance& entry,
                       const reference_optimum& optimum, const batch_config& config,
                       const std::vector<std::vector<run_result>>& results) {
    record.instances.push_back({entry.csv_name, entry.inst.n});
    record.optima.push_back({entry.csv_name, static_cast<long long>(optimum.penalised.value)});
    // Stops at the shorter of the two lists, so methods without results add no runs.
    for (std::size_t i = 0; i < config.methods.size() && i < results.size(); i++) {
        for (std::size_t k = 0; k < results[i].size(); k++) {
            const run_result& r = results[i][k];
            run_trajectory run;
            // Ids continue from the record's size: with 30 runs stored the next is 31, which needs
            // each run pushed before the next is numbered.
            run.run_id = static_cast<int>(record.runs.size()) + 1;
            run.method = config.methods[i]->name;
            run.instance = entry.csv_name;
            run.seed = r.seed;
            run.evaluations = r.evaluations;
            run.seconds = r.seconds;
            run.final_objective = r.fo;
            for (const noted_improvement& p : r.improvements)
                record_improvement(run, p.evaluations, p.seconds, p.fo);
            record.runs.push_back(std::move(run));
        }
    }
}
