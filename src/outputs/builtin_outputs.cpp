#include "outputs/builtin_outputs.h"

#include "outputs/anytime_tables.h"
#include "outputs/console_tables.h"
#include "outputs/ioh_log.h"
#include "outputs/report_page.h"
#include "outputs/runs_csv.h"
#include "outputs/statistics_output.h"
#include "outputs/study_record.h"

// The console's outputs in the order their text appears; the page first, so
// that its folder exists before the CSV inside it is opened and the page is
// written after it (commit goes backwards); the study file, beside the CSV,
// after the page's folder is made and, committed after the CSV, never beside
// an older one.
const output_list& builtin_outputs() {
    static const output_list outputs = {
        make_report_page,       make_study_record, make_console_tables, make_anytime_tables,
        make_statistics_output, make_runs_csv,     make_ioh_log,
    };
    return outputs;
}
