// One run's surroundings on the calling thread: its seed, where its console
// writes and where its replies come from; and how a run that ends through
// end_run becomes an exit status.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <type_traits>

#include "core/io.h"
#include "core/random.h"

struct output_sink {
    enum class kind { stream, capture, silent };
    kind to = kind::silent;
    std::FILE* stream = nullptr;
    std::string* capture = nullptr;

    static output_sink to_stream(std::FILE* stream) { return {kind::stream, stream, nullptr}; }
    static output_sink to_string(std::string* buffer) { return {kind::capture, nullptr, buffer}; }
    static output_sink nowhere() { return {kind::silent, nullptr, nullptr}; }
};

// Seeds the generator (when a seed is given) and connects the console for the
// life of the object; the thread's previous console, and generator if it was
// seeded, are put back afterwards.
class run_scope {
  public:
    run_scope(std::optional<std::uint32_t> seed, output_sink output, std::FILE* input);
    ~run_scope();
    run_scope(const run_scope&) = delete;
    run_scope& operator=(const run_scope&) = delete;

  private:
    console_connection previous_console_;
    std::optional<mersenne_twister> previous_generator_;
};

// Runs body and returns its status: what it returns (0 for a body that returns
// nothing), or the status of the run_exit that ended it.
template <typename Body>
int run_to_status(Body&& body) {
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
            body();
            return 0;
        } else {
            return body();
        }
    } catch (const run_exit& e) {
        return e.status;
    }
}
