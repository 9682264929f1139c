// The study file beside the batch's CSV ("<csv>.toml"), or beside its log
// folder when it writes no CSV ("L.toml" for --log L): the exact
// configuration the batch ran, which --config runs again, and in its
// [gravado] section what it read and ran (version, folder, instances, runs).
// Written through a temporary once the journal is made (so that an
// interrupted batch leaves it, and --config on it with --resume goes on),
// and again once the batch completes, after the CSV. It
// also names the place of the batch's journal ("<csv>.journal",
// engine/journal.h). A batch whose CSV is not a file (a pipe, a device) and
// that writes no log has neither.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "outputs/batch_output.h"

class study_record final : public batch_output {
  public:
    std::string settle(const batch_settings& settings, const output_set& outputs) override;
    bool wanted() const override { return !anchor().empty() && !options_.empty(); }
    std::vector<output_destination> destinations() const override;
    bool open(const batch_plan& plan, output_error& error) override;
    bool commit(const batch_end& end, output_error& error) override;
    void abandon() override;

    // Where the journal goes; "" when the batch writes no file to put it beside.
    std::string journal() const;
    // The file now, through a temporary; false, with why, when it cannot be.
    bool write(output_error& error);
    std::string path() const { return anchor().empty() ? "" : anchor() + ".toml"; }

  private:
    // What both files are named after, found once every output is settled.
    const std::string& anchor() const;

    const output_set* outputs_ = nullptr;
    mutable bool found_ = false;
    mutable std::string anchor_;
    std::string options_;
    std::string recorded_;
    std::vector<std::string> inputs_;
    output_file file_;
};

// The [gravado] section: the program's version, the instances in the CSV's
// names and the runs of the grid.
std::string recorded_text(const std::vector<batch_instance>& instances, long long tasks);

std::unique_ptr<batch_output> make_study_record();
