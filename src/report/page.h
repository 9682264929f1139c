// What one experiment's page shows, as plain data: the batch fills it in and
// write_report (report/html_writer.h) turns it into DIR/index.html. Every text
// here is shown as written (it is HTML-escaped on the way out), in UTF-8.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Rows of cells under column names. A column whose cells all read as numbers
// (or are empty or "n/d") is right-aligned. Rows shorter than the header are
// padded with empty cells; longer ones get unnamed columns, so no cell is lost.
struct report_table {
    std::string caption;      // above the table; none when empty
    std::string how_to_read;  // a paragraph before it on what the columns mean; none when empty
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

// A file beside the page (a CSV of the runs, say), linked from it.
struct report_link {
    std::string label;
    std::string file;  // relative to the page's directory, e.g. "runs.csv"
};

// A statistic's results: a table, preformatted text, or both (table first).
struct report_statistics {
    std::string title;
    std::string how_to_read;  // one or two sentences on what the numbers mean
    report_table table;       // shown when it has columns
    std::string text;         // shown in a monospaced block when not empty
};

// A value handed to the picture's script with gnuplot -e.
struct gnuplot_variable {
    std::string name;   // a gnuplot identifier: letters, digits and '_', not a digit first
    std::string value;
    bool is_text = false;  // text is passed quoted; otherwise it must read as a number
};

// A picture drawn by gnuplot's svg terminal. The script is copied into the
// page's directory (so that the folder can draw it again on its own; the page
// shows the command for PNG) and run there with dados='<data_file>',
// formato='svg' and saida='<svg_file>' defined, then the variables below.
struct report_picture {
    std::string title;
    std::string how_to_read;
    std::string script;     // path to the .gp file (plots/ holds the project's); its name must be
                            // the same file's for every picture of the page
    std::string data_file;  // name of the data file in the page's directory
    std::string data;       // its contents, written there first; when empty the file must exist
    std::string svg_file;   // name of the picture in the page's directory; data_file's stem + .svg when empty
    std::vector<gnuplot_variable> variables;
    // Files the script loads from its own folder (the methods' looks, say),
    // copied beside the page with it.
    std::vector<std::string> helpers;
};

// How an instance's optimum, against which the gaps are measured, was found.
enum class optimum_origin {
    exact_proven,      // the exact solver finished: value is the optimum
    exact_not_proven,  // the exact solver stopped early: value is its best, bound an upper bound
    from_file,         // given with the instance, not checked here
    unknown,           // none: gaps cannot be computed
};

struct report_instance_header {
    std::string name;
    int n = 0;
    long long capacity = 0;
    optimum_origin origin = optimum_origin::unknown;
    long long optimum = 0;
    long long bound = 0;          // only for exact_not_proven
    double exact_seconds = -1.0;  // the exact solver's time; below 0 when it was not run
    // More lines for the header (penalty, files read, ...), as label and value.
    std::vector<std::pair<std::string, std::string>> extra;
};

struct report_instance {
    report_instance_header header;
    report_table table;  // the comparison of the methods on this instance
    std::vector<report_statistics> statistics;
    std::vector<report_picture> pictures;
    std::vector<report_link> links;
};

// The run that produced the page.
struct report_run {
    std::vector<std::string> arguments;  // the command line, the program's name first
    std::string version;
    std::string date;     // e.g. report_date_now()
    std::string machine;  // e.g. machine_summary()
    // What shapes the results (methods, runs and seeds, budget, parameters,
    // ...), as label and value, shown first, after the version.
    std::vector<std::pair<std::string, std::string>> settings;
    // More lines (threads, where the scripts came from, ...), after the date
    // and the machine.
    std::vector<std::pair<std::string, std::string>> extra;
};

struct report_page {
    std::string title;  // the page's title and heading; "Experimento" when empty
    report_run run;
    std::vector<report_link> links;  // files of the whole batch
    // What every section is read with, each block a section of its own after
    // the header and the contents, before the summary.
    std::vector<report_statistics> notes;
    report_table summary;            // across instances; not shown when it has no columns
    std::vector<report_statistics> statistics;  // across instances
    std::vector<report_picture> pictures;       // across instances
    std::vector<report_instance> instances;
};

// The command line as a shell would take it back (each argument that holds
// anything but letters, digits and -_./=:,+@% in single quotes), in lines of
// at most width characters: it is broken only between options, each option
// kept whole with the values after it (an option longer than width gets a
// line of its own). Every line but the last ends in " \", every line but
// the first starts with four spaces.
std::vector<std::string> command_line_lines(const std::vector<std::string>& arguments,
                                            std::size_t width);
// The time now in UTC, as "2026-12-22 08:15:00 UTC".
std::string report_date_now();
// The number of cores the program can use, and the processor's model when the
// system names it: "15 núcleos (Modelo X)".
std::string machine_summary();
// How the origin reads in the page's header, in a few words.
const char* optimum_origin_text(optimum_origin origin);
