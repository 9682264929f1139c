// The anytime table that follows each instance's table under a budget or
// --log: the expected evaluations to the optimum and to 1% and 5% of it, the
// share of runs that reached them, and the mean best after fixed budgets.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "analysis/trajectory.h"
#include "engine/trajectories.h"
#include "outputs/batch_output.h"

// The budgets of the fixed-budget columns: with an evaluation budget E, E/1000,
// E/100, E/10 and E (those above 0); otherwise default_budgets of the runs.
std::vector<long long> anytime_budgets(const batch_config& config,
                                       const std::vector<run_trajectory>& runs);

// The anytime table of the last instance added, whose runs start at
// first_run: its own runs and optimum alone, so that a batch's tables cost
// what its runs do, not the runs before them.
void print_anytime(const anytime_record& record, std::size_t first_run, const batch_config& config);

class anytime_tables final : public batch_output {
  public:
    std::string settle(const batch_settings& settings, const output_set& outputs) override;
    bool wanted() const override;
    bool needs_trajectories() const override { return wanted(); }
    void instance_done(const instance_view& view) override;

  private:
    bool optimum_only_ = false;
    bool budget_ = false;
    const batch_output* log_ = nullptr;
};

std::unique_ptr<batch_output> make_anytime_tables();
