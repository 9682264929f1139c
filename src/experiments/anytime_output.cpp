#include "experiments/anytime_output.h"

#include "analysis/anytime_plots.h"
#include "analysis/text_format.h"
#include "core/io.h"

void add_instance_runs(anytime_record& record, const batch_instance& entry,
                       const reference_optimum& optimum, const batch_config& config,
                       const std::vector<std::vector<run_result>>& results) {
    record.instances.push_back({entry.csv_name, entry.inst.n});
    record.optima.push_back({entry.csv_name, static_cast<long long>(optimum.penalised.value)});
    for (std::size_t i = 0; i < config.methods.size() && i < results.size(); i++) {
        for (std::size_t k = 0; k < results[i].size(); k++) {
            const run_result& r = results[i][k];
            run_trajectory run;
            run.run_id = static_cast<int>(record.runs.size()) + 1;
            run.method = config.methods[i]->name;
            run.instance = entry.csv_name;
            run.seed = config.first_seed + static_cast<std::uint32_t>(k);
            run.evaluations = r.evaluations;
            run.seconds = r.seconds;
            run.final_objective = r.fo;
            for (const noted_improvement& p : r.improvements)
                record_improvement(run, p.evaluations, p.seconds, p.fo);
            record.runs.push_back(std::move(run));
        }
    }
}

std::vector<long long> anytime_budgets(const batch_config& config,
                                       const std::vector<run_trajectory>& runs) {
    if (config.limits.evaluations < 0) return default_budgets(runs);
    std::vector<long long> budgets;
    for (long long divisor : {1000LL, 100LL, 10LL, 1LL}) {
        const long long b = config.limits.evaluations / divisor;
        if (b > 0 && (budgets.empty() || budgets.back() != b)) budgets.push_back(b);
    }
    return budgets;
}

void print_anytime(const anytime_record& record, const batch_config& config) {
    if (record.instances.empty()) return;
    const std::string& name = record.instances.back().name;
    std::vector<run_trajectory> runs;
    for (const run_trajectory& run : record.runs)
        if (run.instance == name) runs.push_back(run);
    const std::string text = format_anytime(
        summarise_anytime(runs, record.optima, {0, 1, 5}, anytime_budgets(config, runs)));
    out_printf("\n%s", text.c_str());
}

std::string write_anytime_log(const std::string& folder, const anytime_record& record,
                              const batch_config& config) {
    std::string error = write_trajectory_logs(folder, record.runs, record.instances);
    if (error.empty()) error = write_plot_data(folder, record.runs, record.optima);
    const std::vector<anytime_summary> summaries = summarise_anytime(
        record.runs, record.optima, {0, 1, 5}, anytime_budgets(config, record.runs));
    if (error.empty()) {
        error = write_text_file(folder + "/anytime_targets.csv", anytime_targets_csv(summaries));
    }
    if (error.empty()) {
        error = write_text_file(folder + "/anytime_budgets.csv", anytime_budgets_csv(summaries));
    }
    return error;
}
