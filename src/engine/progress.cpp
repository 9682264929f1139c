/*
 * Shows how far a batch has got, from a thread of its own, and estimates the time left. Workers
 * report through run_started and run_finished, which move two counters and, once plan_progress has
 * sized the cost tables, add run times to them under cost_lock. The drawer thread wakes at each
 * period, takes a snapshot with figures_of and writes it as a line. suspend_progress stops that
 * thread and resume_progress starts it again, with lock guarding the finishing flag between them.
 * progress_instance has to follow the batch from instance to instance, or times are charged to the
 * wrong size.
 */
#include "engine/progress.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "language/language.h"

namespace {

using steady = std::chrono::steady_clock;

double seconds_since(steady::time_point start) {
    return std::chrono::duration<double>(steady::now() - start).count();
}

// Rounded to the nearest second: 3725.4 becomes 1:02:05.
std::string clock_text(double seconds) {
    long long total = static_cast<long long>(seconds + 0.5);
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
    return text;
}

// spent adds up the time of runs that may have overlapped, so with several threads it can grow
// faster than elapsed.
progress_figures figures_of(progress_monitor& monitor) {
    progress_figures f;
    f.total = monitor.total;
    f.done = monitor.done.load();
    f.in_flight = monitor.in_flight.load();
    f.elapsed = seconds_since(monitor.start);
    if (!monitor.grid.items.empty()) {
        std::lock_guard<std::mutex> guard(monitor.cost_lock);
        f.rest_cost = cost_left(monitor.grid, monitor.costs);
        for (double seconds : monitor.costs.seconds) {
            f.spent += seconds;
        }
    }
    return f;
}

void draw(progress_monitor& monitor, bool last) {
    std::string text = progress_text(figures_of(monitor));
    std::FILE* out = monitor.options.out;
    if (monitor.options.style == progress_style::redraw) {
        // Spaces cover what a longer previous line left on the screen.
        std::size_t width = text.size();
        if (monitor.drawn > width) {
            text.append(monitor.drawn - width, ' ');
        }
        monitor.drawn = width;
        std::fprintf(out, "\r%s%s", text.c_str(), last ? "\n" : "");
    } else {
        std::fprintf(out, "%s\n", text.c_str());
    }
    std::fflush(out);
}

// Waits a whole period before its first draw. The lock is released during the wait and held while
// drawing; the predicate catches a finishing flag set before the wait began and ignores spurious
// wakes.
void draw_until_finished(progress_monitor& monitor) {
    double period = monitor.options.style == progress_style::redraw ? monitor.options.redraw_seconds
                                                                    : monitor.options.line_seconds;
    auto interval = std::chrono::duration_cast<steady::duration>(
        std::chrono::duration<double>(period > 0 ? period : 1.0));
    std::unique_lock<std::mutex> guard(monitor.lock);
    for (;;) {
        if (monitor.wake.wait_for(guard, interval, [&]() { return monitor.finishing; })) {
            return;
        }
        draw(monitor, false);
    }
}

}  // namespace

// Work left in run time is turned into clock time by the ratio seen so far: 600 s of runs left,
// with 400 s of runs done in 100 s, gives 600 * 100 / 400 = 150 s. Without costs the mean pace
// serves: 20 of 100 runs in 50 s leaves 80 / 0.4 = 200 s. Below 0 means no estimate yet.
double estimated_rest(const progress_figures& f) {
    if (f.done <= 0 || f.elapsed <= 0) {
        return -1;
    }
    if (f.rest_cost >= 0 && f.spent > 0) {
        return f.rest_cost * f.elapsed / f.spent;
    }
    double rate = static_cast<double>(f.done) / f.elapsed;
    return static_cast<double>(f.total - f.done) / rate;
}

std::string progress_text(const progress_figures& f) {
    std::string text = tr("Execucoes: ") + std::to_string(f.done) + tr(" de ") +
                       std::to_string(f.total) + tr(" concluidas, ") + std::to_string(f.in_flight) +
                       tr(" em andamento, ") + clock_text(f.elapsed) + tr(" decorridos");
    double rest = estimated_rest(f);
    if (f.done >= f.total) {
        return text;
    }
    if (rest < 0) {
        return text + tr(", restante ainda sem estimativa");
    }
    return text + tr(", cerca de ") + clock_text(rest) + tr(" restantes");
}

progress_style choose_progress_style(bool stderr_is_terminal, bool asked) {
    if (stderr_is_terminal) {
        return progress_style::redraw;
    }
    return asked ? progress_style::lines : progress_style::none;
}

bool deadline_passed(const batch_deadline& deadline) {
    return deadline.seconds > 0 && seconds_since(deadline.start) >= deadline.seconds;
}

// Below 0 stands for no deadline, and 0 for one that has passed.
double seconds_left(const batch_deadline& deadline) {
    if (deadline.seconds <= 0) {
        return -1;
    }
    double left = deadline.seconds - seconds_since(deadline.start);
    return left > 0 ? left : 0;
}

progress_monitor::~progress_monitor() {
    suspend_progress(*this);
}

// An earlier drawer is stopped before the fields it reads are reset. The plan and its costs are
// left as they are.
void start_progress(progress_monitor& monitor, long long total, const progress_options& options) {
    suspend_progress(monitor);
    monitor.total = total;
    monitor.options = options;
    monitor.start = steady::now();
    monitor.done.store(0);
    monitor.in_flight.store(0);
    resume_progress(monitor);
}

void resume_progress(progress_monitor& monitor) {
    if (monitor.options.style == progress_style::none || monitor.drawing) {
        return;
    }
    // Stays set even if the thread below cannot start: suspend_progress then skips the join and
    // still writes the last line.
    monitor.drawing = true;
    monitor.finishing = false;
    monitor.drawn = 0;
    if (monitor.options.style == progress_style::redraw) {
        draw(monitor, false);
    }
    try {
        monitor.drawer = std::thread(draw_until_finished, std::ref(monitor));
    } catch (const std::system_error&) {
        // Without a thread the batch goes on; only the figures stay still.
    }
}

void suspend_progress(progress_monitor& monitor) {
    if (!monitor.drawing) {
        return;
    }
    // finishing changes under the lock so that the drawer cannot miss it between its test and its
    // sleep. The join comes before the last draw, so the two threads do not write at once.
    if (monitor.drawer.joinable()) {
        {
            std::lock_guard<std::mutex> guard(monitor.lock);
            monitor.finishing = true;
        }
        monitor.wake.notify_all();
        monitor.drawer.join();
    }
    draw(monitor, true);
    monitor.drawing = false;
}

void run_started(progress_monitor& monitor) {
    monitor.in_flight.fetch_add(1);
}

// A method outside the tables, as before any plan, is counted without a cost. item_runs grows by
// the instance's item count: two runs on 100 items add 200.
void run_finished(progress_monitor& monitor, int method, double seconds) {
    if (method >= 0 && static_cast<std::size_t>(method) < monitor.costs.seconds.size()) {
        std::lock_guard<std::mutex> guard(monitor.cost_lock);
        progress_costs& c = monitor.costs;
        const std::size_t m = static_cast<std::size_t>(method);
        c.done_here[m]++;
        c.seconds_here[m] += seconds;
        c.seconds[m] += seconds;
        c.item_runs[m] += monitor.grid.items[c.instance];
    }
    monitor.done.fetch_add(1);
    monitor.in_flight.fetch_sub(1);
}

void plan_progress(progress_monitor& monitor, progress_grid grid) {
    std::lock_guard<std::mutex> guard(monitor.cost_lock);
    const std::size_t methods = grid.methods > 0 ? static_cast<std::size_t>(grid.methods) : 0;
    monitor.grid = std::move(grid);
    monitor.costs = progress_costs{};
    monitor.costs.done_here.assign(methods, 0);
    monitor.costs.seconds_here.assign(methods, 0.0);
    monitor.costs.seconds.assign(methods, 0.0);
    monitor.costs.item_runs.assign(methods, 0.0);
}

// The tables of the current instance start again, while seconds and item_runs carry on, since they
// price the instances to come. An index beyond the plan changes nothing.
void progress_instance(progress_monitor& monitor, std::size_t instance) {
    std::lock_guard<std::mutex> guard(monitor.cost_lock);
    if (instance >= monitor.grid.items.size()) {
        return;
    }
    progress_costs& c = monitor.costs;
    c.instance = instance;
    std::fill(c.done_here.begin(), c.done_here.end(), 0);
    std::fill(c.seconds_here.begin(), c.seconds_here.end(), 0.0);
}

// Counts the shard's tasks up to the cell's end and subtracts those before it. With 3 shards,
// shard_index 2, 2 methods and 10 runs, instance 1 and method 0 cover tasks 20 to 29: up_to(29) =
// 10 less up_to(19) = 7 leaves 3, the tasks 22, 25 and 28.
long long grid_runs(const progress_grid& grid, std::size_t instance, int method) {
    const long long shards = grid.shard_count < 1 ? 1 : grid.shard_count;
    const long long wanted = grid.shard_index - 1;
    // The tasks of the cell are base .. base + runs - 1; this shard takes
    // those with task % shards == wanted.
    const long long base = (static_cast<long long>(instance) * grid.methods + method) * grid.runs;
    auto up_to = [&](long long last) {  // tasks 0..last of this shard
        return last < wanted ? 0 : (last - wanted) / shards + 1;
    };
    return up_to(base + grid.runs - 1) - up_to(base - 1);
}

// Run time still to be spent by this shard, or -1 until a finished run gives a price. Four runs of
// a method on 100 items taking 8 s cost 8 / 400 = 0.02 s an item, so a run on 500 items is put at
// 10 s. A method with no finished run borrows the mean of all. figures_of holds cost_lock around
// the call.
double cost_left(const progress_grid& grid, const progress_costs& c) {
    const std::size_t methods = c.seconds.size();
    double all_seconds = 0;
    double all_item_runs = 0;
    for (std::size_t m = 0; m < methods; m++) {
        all_seconds += c.seconds[m];
        all_item_runs += c.item_runs[m];
    }
    if (all_item_runs <= 0 || c.instance >= grid.items.size()) {
        return -1;
    }
    std::vector<double> per_item(methods);
    for (std::size_t m = 0; m < methods; m++) {
        per_item[m] = c.item_runs[m] > 0 ? c.seconds[m] / c.item_runs[m] : all_seconds / all_item_runs;
    }
    double left = 0;
    for (std::size_t m = 0; m < methods; m++) {
        const int method = static_cast<int>(m);
        // Runs in flight still count whole here. Once a method has finished a run on this
        // instance, its mean time here replaces the price per item.
        const long long here = grid_runs(grid, c.instance, method) - c.done_here[m];
        const double each = c.done_here[m] > 0 ? c.seconds_here[m] / static_cast<double>(c.done_here[m])
                                               : per_item[m] * grid.items[c.instance];
        left += here > 0 ? static_cast<double>(here) * each : 0.0;
    }
    for (std::size_t i = c.instance + 1; i < grid.items.size(); i++) {
        for (std::size_t m = 0; m < methods; m++) {
            left += static_cast<double>(grid_runs(grid, i, static_cast<int>(m))) * per_item[m] *
                    grid.items[i];
        }
    }
    return left;
}

// The last line has to be drawn in the old style, so the style changes afterwards; from then on
// resume_progress does nothing until start_progress sets new options.
void finish_progress(progress_monitor& monitor) {
    suspend_progress(monitor);
    monitor.options.style = progress_style::none;
}
