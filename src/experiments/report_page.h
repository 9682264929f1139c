// The batch's page (--report DIR): what each instance's runs gave is kept as
// the batch goes, and at its end turned into an experiment page
// (report/page.h) written into DIR, with the batch's CSV, the comparisons'
// CSV and the pictures beside it. Every file goes through output_file, so an
// interrupt leaves no half-written one.
#pragma once

#include <string>
#include <vector>

#include "experiments/anytime_output.h"
#include "experiments/batch.h"
#include "experiments/instance_set.h"
#include "experiments/options.h"
#include "experiments/reference_optimum.h"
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
};

struct batch_record {
    std::vector<recorded_instance> instances;
    anytime_record anytime;  // every run's trajectory, for the convergence and the ECDF
};

// The batch must keep the runs' trajectories (run_limits::trajectory).
void record_instance(batch_record& record, const batch_instance& entry,
                     const reference_optimum& optimum, const batch_config& config,
                     const std::vector<std::vector<run_result>>& results);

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

// Before the runs: makes DIR (and its parents), so that a path that cannot
// be one fails before a long batch, and checks --plots-dir. False with a
// message naming the path.
bool prepare_report(const experiment_options& options, std::string& error);

// Where the batch's CSV goes: --csv, or DIR/report_csv_name under --report.
std::string batch_csv_path(const experiment_options& options);

// What the page says about the run besides its instances.
struct report_context {
    std::vector<std::string> args;    // the command line after the program's name
    std::string incomplete;           // the mark of a batch its deadline stopped; "" when whole
    std::vector<std::string> inputs;  // files read, which no file of the page may replace
};

// The page of the batch, with its pictures' scripts from plots (none when its
// path is empty) and the CSV named csv_link (relative to DIR; none when
// empty). The comparisons' CSV, when the page links one, is not written here.
report_page batch_report_page(const experiment_options& options, const batch_config& config,
                              const batch_record& record, const report_context& context,
                              const plots_folder& plots, const std::string& csv_link);

// Writes the page and the files beside it into DIR (options.report_dir),
// after the batch's CSV is complete. Prints where it went on standard output
// and a warning for the pictures not drawn on standard error. Returns false
// with the message of the file that failed.
bool write_batch_report(const experiment_options& options, const batch_config& config,
                        const batch_record& record, const report_context& context,
                        std::string& error);
