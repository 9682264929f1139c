// The IOH log (--log FOLDER): every run's trajectory in trajectories.csv and
// in the IOHprofiler's layout (ioh/), the data of the anytime pictures, and
// the anytime tables over every instance as CSV.
#pragma once

#include <memory>
#include <string>

#include "engine/trajectories.h"
#include "outputs/batch_output.h"
#include "outputs/output_folder.h"

// Under folder: trajectories.csv and ioh/ (analysis/trajectory_log.h), the
// plot data (analysis/anytime_plots.h) and anytime_targets.csv and
// anytime_budgets.csv over every instance. Returns "" or the message naming
// the file that failed.
std::string write_anytime_log(const std::string& folder, const anytime_record& record,
                              const batch_config& config);

class ioh_log final : public batch_output {
  public:
    void declare(option_set& options, const method_list& methods) override;
    std::string settle(const batch_settings& settings, const output_set& outputs) override;
    bool wanted() const override { return !folder_.empty() && !optimum_only_; }
    bool needs_trajectories() const override { return wanted(); }
    std::vector<output_destination> destinations() const override;
    bool check(const batch_plan& plan, output_error& error) override;
    bool open(const batch_plan& plan, output_error& error) override;
    bool finish(const batch_end& end, output_error& error) override;
    bool commit(const batch_end& end, output_error& error) override;
    void abandon() override;

    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
    bool optimum_only_ = false;
    output_folder written_;
};

std::unique_ptr<batch_output> make_ioh_log();
