#include "engine/progress.h"

#include <cmath>
#include <system_error>

#include "language/language.h"

namespace {

using steady = std::chrono::steady_clock;

double seconds_since(steady::time_point start) {
    return std::chrono::duration<double>(steady::now() - start).count();
}

std::string clock_text(double seconds) {
    long long total = static_cast<long long>(seconds + 0.5);
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
    return text;
}

progress_figures figures_of(progress_monitor& monitor) {
    progress_figures f;
    f.total = monitor.total;
    f.done = monitor.done.load();
    f.in_flight = monitor.in_flight.load();
    f.elapsed = seconds_since(monitor.start);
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

double estimated_rest(const progress_figures& f) {
    if (f.done <= 0 || f.elapsed <= 0) {
        return -1;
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

void run_finished(progress_monitor& monitor) {
    monitor.done.fetch_add(1);
    monitor.in_flight.fetch_sub(1);
}

void finish_progress(progress_monitor& monitor) {
    suspend_progress(monitor);
    monitor.options.style = progress_style::none;
}
