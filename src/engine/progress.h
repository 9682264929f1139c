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

// Exit status of a batch stopped by its deadline, its finished runs written.
constexpr int incomplete_status = 3;

struct progress_figures {
    long long total = 0;
    long long done = 0;
    long long in_flight = 0;
    double elapsed = 0;  // seconds
};

// "Execucoes: 12 de 100 concluidas, 4 em andamento, 0:01:23 decorridos, cerca
// de 0:09:40 restantes"; before the first run ends the rest is not guessed.
std::string progress_text(const progress_figures& figures);

// Seconds left at the pace so far; below 0 when nothing has finished yet.
double estimated_rest(const progress_figures& figures);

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

    progress_monitor() = default;
    progress_monitor(const progress_monitor&) = delete;
    progress_monitor& operator=(const progress_monitor&) = delete;
    // Stops the thread if finish_progress was not called.
    ~progress_monitor();
};

// Starts showing a batch of total runs (no thread for progress_style::none).
void start_progress(progress_monitor& monitor, long long total, const progress_options& options);
void run_started(progress_monitor& monitor);
void run_finished(progress_monitor& monitor);
// Draws the figures (ending a redrawn line) and stops the thread, keeping the
// counters and the clock: between an instance's runs and the next instance's,
// while standard output gets its tables, nothing is drawn over them.
void suspend_progress(progress_monitor& monitor);
void resume_progress(progress_monitor& monitor);
// Suspends for good.
void finish_progress(progress_monitor& monitor);
