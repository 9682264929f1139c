// How far a batch has got, while it goes: runs done, runs in flight, the time
// since it began and an estimate of the rest. A thread of its own draws it,
// so the figures move on during a long run too. On a terminal the line is
// redrawn in place a few times a second; elsewhere (a cluster job's log) it
// is a plain line every few seconds, and only when asked for.
//
// Also the whole batch's deadline (--max-seconds): once it has passed no run
// should start; what finished is kept and the batch ends marked incomplete,
// with incomplete_status.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Exit status of a batch stopped by its deadline, its finished runs written.
constexpr int incomplete_status = 3;

struct progress_figures {
    long long total = 0;
    long long done = 0;
    long long in_flight = 0;
    double elapsed = 0;  // seconds
    // The measured cost of what is left, in seconds of runs (summed over the
    // threads), and of what finished; below 0 when it cannot be told yet.
    double rest_cost = -1;
    double spent = 0;
};

// "Execucoes: 12 de 100 concluidas, 4 em andamento, 0:01:23 decorridos, cerca
// de 0:09:40 restantes"; before the first run ends the rest is not guessed.
std::string progress_text(const progress_figures& figures);

// Seconds left: the cost left at the rate the finished runs' cost went by so
// far (which counts the threads and the time between runs), or, without a
// cost, the runs left at the pace so far; below 0 when nothing has finished.
double estimated_rest(const progress_figures& figures);

// The grid the runs come from, for the cost of what is left: runs of one
// method on one instance cost about the same, and a method's cost per item
// carries over to the instances it has not run on yet.
struct progress_grid {
    std::vector<int> items;  // per instance, in the batch's order
    int methods = 0;
    int runs = 0;
    long long shard_index = 1;  // 1..shard_count
    long long shard_count = 1;
};

// What the finished runs cost: per method on the instance in progress, and
// per method over every instance, against the items they ran on.
struct progress_costs {
    std::size_t instance = 0;  // the one in progress
    std::vector<long long> done_here;
    std::vector<double> seconds_here;
    std::vector<double> seconds;     // every instance
    std::vector<double> item_runs;   // sum of the items of each run's instance
};

// This shard's runs of method m on instance i.
long long grid_runs(const progress_grid& grid, std::size_t instance, int method);

// Seconds of runs left: the rest of the instance in progress at each
// method's mean there (or its cost per item), the instances after it at each
// method's cost per item (a method not measured yet at the mean of those
// measured). Below 0 before any run has been measured.
double cost_left(const progress_grid& grid, const progress_costs& costs);

enum class progress_style { none, redraw, lines };

// redraw on a terminal; plain lines when asked (--progress) and not one.
progress_style choose_progress_style(bool stderr_is_terminal, bool asked);

struct progress_options {
    progress_style style = progress_style::none;
    double redraw_seconds = 0.25;
    double line_seconds = 10.0;
    std::FILE* out = stderr;
};

struct batch_deadline {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double seconds = 0;  // 0: none
};

bool deadline_passed(const batch_deadline& deadline);
// Seconds until the deadline (0 once passed); below 0 when there is none.
double seconds_left(const batch_deadline& deadline);

// The counters the batch moves and the thread that shows them.
struct progress_monitor {
    std::atomic<long long> done{0};
    std::atomic<long long> in_flight{0};
    long long total = 0;
    progress_options options;
    std::chrono::steady_clock::time_point start;
    std::mutex lock;
    std::condition_variable wake;
    bool finishing = false;  // under lock
    bool drawing = false;    // between a start or resume and a suspend
    std::size_t drawn = 0;   // length of the line last redrawn
    std::thread drawer;
    // Without a grid (empty items) the estimate counts runs.
    progress_grid grid;
    std::mutex cost_lock;
    progress_costs costs;  // under cost_lock

    progress_monitor() = default;
    progress_monitor(const progress_monitor&) = delete;
    progress_monitor& operator=(const progress_monitor&) = delete;
    // Stops the thread if finish_progress was not called.
    ~progress_monitor();
};

// Starts showing a batch of total runs (no thread for progress_style::none).
void start_progress(progress_monitor& monitor, long long total, const progress_options& options);
void run_started(progress_monitor& monitor);
// A run of method (its index in the grid; below 0: not measured) that took
// seconds.
void run_finished(progress_monitor& monitor, int method = -1, double seconds = 0);
// The grid of the runs (before start_progress), and the instance whose runs
// come next.
void plan_progress(progress_monitor& monitor, progress_grid grid);
void progress_instance(progress_monitor& monitor, std::size_t instance);
// Draws the figures (ending a redrawn line) and stops the thread, keeping the
// counters and the clock: between an instance's runs and the next instance's,
// while standard output gets its tables, nothing is drawn over them.
void suspend_progress(progress_monitor& monitor);
void resume_progress(progress_monitor& monitor);
// Suspends for good.
void finish_progress(progress_monitor& monitor);
