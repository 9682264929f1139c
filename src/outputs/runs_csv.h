// The batch's CSV (--csv): one header, with a column per parameter of the
// program's methods, then one row per run, methods in the order run, seeds
// ascending, instance after instance; what merge reads back. Written through
// a temporary that replaces the destination once complete (output_file.h).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "outputs/batch_output.h"

// The columns after the parameters' that every row repeats: the budget, the
// restarts, the exact solver's limit, the shard, the whole grid (instances,
// methods in order, runs, first seed), the instance's fingerprint and the
// program's version.
extern const char* const csv_record_columns;

// Both return false when a write fails.
bool write_csv_header(std::FILE* file, const method_list& methods);
bool write_csv_rows(std::FILE* file, const batch_instance& entry, const reference_optimum& optimum,
                    const batch_config& config,
                    const std::vector<std::vector<run_result>>& results);

class runs_csv final : public batch_output {
  public:
    void declare(option_set& options, const method_list& methods) override;
    std::string settle(const batch_settings& settings, const output_set& outputs) override;
    bool wanted() const override { return !path_.empty() && !optimum_only_; }
    std::vector<output_destination> destinations() const override;
    bool open(const batch_plan& plan, output_error& error) override;
    void instance_done(const instance_view& view) override;
    bool commit(const batch_end& end, output_error& error) override;
    void abandon() override;

    // --csv as given ("" when not), and where the CSV goes: there, or into
    // the page's folder when only --report is given.
    const std::string& given_path() const { return given_; }
    const std::string& path() const { return path_; }

  private:
    std::string given_;
    std::string path_;
    bool optimum_only_ = false;
    output_file file_;
    const method_list* methods_ = nullptr;
    bool written_ = true;  // every write so far succeeded
};

std::unique_ptr<batch_output> make_runs_csv();
