// The batch's page (--report DIR): what each instance's runs gave is kept as
// the batch goes, and at its end turned into an experiment page
// (report/page.h) written into DIR, with the batch's CSV, the comparisons'
// CSV and the pictures beside it. Every file goes through output_file, so an
// interrupt leaves no half-written one.
#pragma once

#include <string>
#include <vector>

#include "engine/batch.h"
#include "engine/instance_set.h"
#include "engine/reference_optimum.h"
#include "engine/trajectories.h"
#include "outputs/batch_output.h"
#include "outputs/output_folder.h"
#include "outputs/statistics_output.h"
#include "report/page.h"

// The name of the batch's CSV in DIR when --csv does not name one.
extern const char* const report_csv_name;

// One instance as the page shows it. The optimal sets, the runs' final sets
// and their improvements are not kept here: the page needs the numbers, and
// the trajectories are in the record's anytime part.
struct recorded_instance {
    const batch_instance* entry = nullptr;  // owned by the batch, which outlives the page
    reference_optimum optimum;
    std::vector<std::vector<run_result>> results;  // [method][run], as run_batch gives them
    std::size_t first_run = 0;                     // its runs in the record's anytime part
    std::size_t run_count = 0;
    std::string failed_runs;  // failed_run_counts: the runs left out of results
};

struct batch_record {
    std::vector<recorded_instance> instances;
    // Every run's trajectory, for the convergence and the ECDF: the batch's,
    // which outlives the page.
    const anytime_record* anytime = nullptr;
};

// The batch must keep the runs' trajectories (run_limits::trajectory).
void record_instance(batch_record& record, const instance_view& view);

// Where the pictures' gnuplot scripts are taken from, the first that holds
// all of them: --plots-dir when given (and only it), then share/mochila/plots
// beside the program's bin folder (an installed program), then the plots
// folder of the source tree it was built from. path is empty when none holds
// them; shown is how the page names the place: --plots-dir as given, the
// program's own folders in words, never by a path of the machine the program
// was built or installed on.
struct plots_folder {
    std::string path;
    std::string shown;
};
plots_folder find_plots_dir(const std::string& given);
// Whether folder holds every script the page draws with.
bool holds_plot_scripts(const std::string& folder);

// What the page says about the run besides its instances.
struct report_context {
    std::vector<std::string> args;    // the command line after the program's name
    std::string incomplete;           // the mark of a batch its deadline stopped; "" when whole
    std::vector<std::string> inputs;  // files read, which no file of the page may replace
};

// What shapes the page besides the runs.
struct page_settings {
    std::string folder;     // --report DIR
    std::string plots_dir;  // --plots-dir; "" for the program's own folders
    std::string csv_path;   // the batch's CSV, in DIR or where --csv put it
    std::string csv_given;  // --csv as given; "" when not
    statistics_options stats;  // --stats-by and --alpha shape the page's comparisons
    double exact_seconds = 60.0;
    int merged_shards = 0;  // the shards merge joined; 0 for a batch
};

// The page of the batch, with its pictures' scripts from plots (none when its
// path is empty) and the CSV named csv_link (relative to DIR; none when
// empty). The comparisons' CSV, when the page links one, is not written here.
report_page batch_report_page(const page_settings& settings, const batch_config& config,
                              const batch_record& record, const report_context& context,
                              const plots_folder& plots, const std::string& csv_link);

// Writes the page and the files beside it into DIR, after the batch's CSV is
// complete. Prints where it went on standard output and a warning for the
// pictures not drawn on standard error. Returns false with the message of the
// file that failed.
bool write_batch_report(const page_settings& settings, const batch_config& config,
                        const batch_record& record, const report_context& context,
                        std::string& error);

// The page as an output (--report, --plots-dir). First in the list: its
// folder is made before the CSV that may go in it is opened, and the page is
// written after that CSV is complete.
class report_page_output final : public batch_output {
  public:
    void declare(option_set& options, const method_list& methods) override;
    std::string settle(const batch_settings& settings, const output_set& outputs) override;
    bool wanted() const override { return !folder_.empty(); }
    bool needs_trajectories() const override { return wanted(); }
    std::vector<output_destination> destinations() const override;
    bool check(const batch_plan& plan, output_error& error) override;
    bool open(const batch_plan& plan, output_error& error) override;
    void instance_done(const instance_view& view) override;
    bool commit(const batch_end& end, output_error& error) override;
    void abandon() override;

    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
    std::string plots_dir_;
    double exact_seconds_ = 60.0;
    int merged_shards_ = 0;
    const output_set* outputs_ = nullptr;
    const std::vector<std::string>* args_ = nullptr;
    const std::vector<std::string>* inputs_ = nullptr;
    batch_record record_;
    output_folder written_;
};

std::unique_ptr<batch_output> make_report_page();
