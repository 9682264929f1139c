// One run's surroundings on the calling thread, set up and put back by one
// object: where its console writes and where its replies come from, its seed,
// its count of evaluations with their budget and the following of its best
// solution, and the reporter its methods pause and fail through. And how a
// run that ends early becomes an exit status.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "mochila/evaluations.h"
#include "mochila/random.h"

// Thrown to end the run with an exit status; the entry point catches it. The
// program's failures never return into the caller that met them.
struct run_exit {
    int status;
};

// Flushes the console and unwinds to the entry point with this status.
[[noreturn]] void end_run(int status);

struct output_sink {
    enum class kind { stream, capture, silent };
    kind to = kind::silent;
    std::FILE* stream = nullptr;
    std::string* capture = nullptr;

    static output_sink to_stream(std::FILE* stream) { return {kind::stream, stream, nullptr}; }
    static output_sink to_string(std::string* buffer) { return {kind::capture, nullptr, buffer}; }
    static output_sink nowhere() { return {kind::silent, nullptr, nullptr}; }
};

// What a method tells the person following it, apart from its trace: a pause
// for them to read, and a failure that ends the run with status 1.
class run_reporter {
  public:
    virtual ~run_reporter() = default;
    // Whether a person follows the run (the menu): its pauses wait and the
    // tabu search writes its trace file.
    virtual bool shown() const = 0;
    virtual void pause() = 0;
    // Ends the run with status 1, after showing text (and waiting for a key
    // first, with wait) where the run is shown.
    [[noreturn]] void fail(const char* text, bool wait = false) {
        show_failure(text, wait);
        end_run(1);
    }

  private:
    virtual void show_failure(const char* text, bool wait) = 0;
};

// The menu's: text on the console, a pause that takes one key.
class console_reporter final : public run_reporter {
  public:
    bool shown() const override { return true; }
    void pause() override;

  private:
    void show_failure(const char* text, bool wait) override;
};

// A batch run's: no pauses, no text; a failure still ends the run.
class silent_reporter final : public run_reporter {
  public:
    bool shown() const override { return false; }
    void pause() override {}

  private:
    void show_failure(const char*, bool) override {}
};

// Thrown where a method fails without its reporter at hand (an allocation in
// a helper); run_to_status hands it to the reporter of the thread's run.
struct method_failure {
    const char* text;  // static storage: memory may be what ran out
};

enum class run_reporting { console, silent };

// What a run context sets up; what is not given stays as the thread has it.
struct run_settings {
    std::optional<std::uint32_t> seed;  // the generator is seeded when given
    std::optional<output_sink> output;
    std::optional<std::FILE*> input;  // nullptr: input has ended
    run_reporting reporting = run_reporting::console;
    // When set, the count of evaluations starts at 0 under this budget;
    // otherwise it goes on as it was.
    std::optional<run_budget> counted;
    bool follow = false;  // with counted: the best solution is followed

    // The menu's, on a terminal or a test's captured console.
    static run_settings console(output_sink output, std::FILE* input) {
        run_settings s;
        s.output = output;
        s.input = input;
        return s;
    }
    // Seeded, silent and without input; the count goes on as it was.
    static run_settings quiet(std::uint32_t seed) {
        run_settings s;
        s.seed = seed;
        s.output = output_sink::nowhere();
        s.input = nullptr;
        s.reporting = run_reporting::silent;
        return s;
    }
    // One silent counted run of a batch.
    static run_settings silent_run(std::uint32_t seed, const run_budget& budget, bool follow) {
        run_settings s = quiet(seed);
        s.counted = budget;
        s.follow = follow;
        return s;
    }
};

// Sets the thread's run up for the life of the object and puts back, at its
// end, what it changed: the console, the generator, the count, and the
// reporter that was there before.
class run_context {
  public:
    explicit run_context(const run_settings& settings);
    ~run_context();
    run_context(const run_context&) = delete;
    run_context& operator=(const run_context&) = delete;

    run_reporter& report() { return *reporter_; }

  private:
    // The console as it was (private to the library: runtime/io.h), when
    // this context changed it.
    struct saved_console;
    std::unique_ptr<saved_console> previous_console_;
    std::optional<mersenne_twister> previous_generator_;
    std::optional<evaluation_state> previous_count_;
    run_reporter* previous_reporter_;
    console_reporter console_;
    silent_reporter silent_;
    run_reporter* reporter_;
};

// The reporter of the innermost run context on this thread; the console's
// when there is none.
run_reporter& current_reporter();

// Runs body and returns its status: what it returns (0 for a body that returns
// nothing), or the status of the run_exit that ended it. A method_failure that
// reaches here goes to the thread's reporter first, which ends the run.
template <typename Body>
int run_to_status(Body&& body) {
    try {
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
                body();
                return 0;
            } else {
                return body();
            }
        } catch (const method_failure& failure) {
            current_reporter().fail(failure.text);
        }
    } catch (const run_exit& e) {
        return e.status;
    }
}
