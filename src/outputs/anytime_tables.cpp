/*
 * Prints, once an instance is done, a table of how its runs progressed over their evaluations.
 * settle stores the flags and the log's pointer, wanted reads them afterwards, and instance_done
 * passes the view to print_anytime, which cuts out the instance's own runs, picks the budgets and
 * prints.
 */
#include "outputs/anytime_tables.h"

#include "analysis/anytime.h"
#include "outputs/ioh_log.h"
#include "runtime/io.h"

std::vector<long long> anytime_budgets(const batch_config& config,
                                       const std::vector<run_trajectory>& runs) {
    if (config.limits.evaluations < 0)
        return default_budgets(runs);
    std::vector<long long> budgets;
    // The divisors fall, so the budgets rise: E = 5000 gives 5, 50, 500 and 5000, while E = 50
    // gives 5 and 50, its zero quotients dropped.
    for (long long divisor : {1000LL, 100LL, 10LL, 1LL}) {
        const long long b = config.limits.evaluations / divisor;
        if (b > 0 && (budgets.empty() || budgets.back() != b))
            budgets.push_back(b);
    }
    return budgets;
}

void print_anytime(const anytime_record& record, std::size_t first_run, const batch_config& config) {
    if (record.optima.empty() || first_run > record.runs.size())
        return;
    const std::vector<run_trajectory> runs(record.runs.begin() + static_cast<std::ptrdiff_t>(first_run),
                                           record.runs.end());
    const std::string text = format_anytime(
        summarise_anytime(runs, {record.optima.back()}, {0, 1, 5}, anytime_budgets(config, runs)));
    out_printf("\n%s", text.c_str());
}

std::string anytime_tables::settle(const batch_settings& settings, const output_set& outputs) {
    // Without the runs' trajectories (merged shards that kept none) there is
    // nothing to show.
    optimum_only_ = settings.optimum_only || settings.no_trajectories;
    budget_ = settings.budget_evaluations >= 0 || settings.budget_seconds >= 0;
    // Borrowed from the set, which owns the log. Its wanted() waits until later, since an output
    // further down the list is not settled yet.
    log_ = find_output<ioh_log>(outputs);
    return "";
}

// Under a budget or --log.
bool anytime_tables::wanted() const {
    return !optimum_only_ && (budget_ || (log_ != nullptr && log_->wanted()));
}

void anytime_tables::instance_done(const instance_view& view) {
    print_anytime(view.trajectories, view.first_run, view.config);
}

std::unique_ptr<batch_output> make_anytime_tables() {
    return std::make_unique<anytime_tables>();
}
