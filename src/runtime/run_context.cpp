#include "runtime/run_context.h"

#include <utility>

#include "runtime/io.h"

struct run_context::saved_console {
    console_connection connection;
};

namespace {

console_reporter console_without_context;
thread_local run_reporter* innermost = nullptr;

}  // namespace

void console_reporter::pause() {
    pause_key();
}

void console_reporter::show_failure(const char* text, bool wait) {
    out_printf("%s", text);
    if (wait) {
        pause_key();
    }
}

run_context::run_context(const run_settings& settings) : previous_reporter_(innermost) {
    if (settings.seed) {
        previous_generator_ = generator_state();
        seed_generator(*settings.seed);
    }
    if (settings.output || settings.input) {
        previous_console_ = std::make_unique<saved_console>(saved_console{current_console()});
    }
    if (settings.output) {
        const output_sink& output = *settings.output;
        switch (output.to) {
            case output_sink::kind::stream:
                set_output_stream(output.stream);
                break;
            case output_sink::kind::capture:
                set_output_capture(output.capture);
                break;
            case output_sink::kind::silent:
                set_output_silent();
                break;
        }
    }
    if (settings.input) {
        set_input_stream(*settings.input);
    }
    if (settings.counted) {
        previous_count_ = take_evaluation_state();
        begin_counted_run(*settings.counted, settings.follow);
    }
    reporter_ = settings.reporting == run_reporting::console ? static_cast<run_reporter*>(&console_)
                                                             : static_cast<run_reporter*>(&silent_);
    innermost = reporter_;
}

run_context::~run_context() {
    innermost = previous_reporter_;
    if (previous_count_) {
        restore_evaluation_state(std::move(*previous_count_));
    }
    if (previous_console_) {
        restore_console(previous_console_->connection);
    }
    if (previous_generator_) {
        restore_generator(*previous_generator_);
    }
}

run_reporter& current_reporter() {
    return innermost != nullptr ? *innermost : console_without_context;
}
