// Menu replies read from arbitrary bytes, one after another until the input
// ends, each checked against an independent reading of the same bytes: the kind
// of reply, its value, and how much of the input it took.
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "console/menu.h"
#include "runtime/io.h"
#include "runtime/run_context.h"

namespace {

[[noreturn]] void fault(const char* what, long position) {
    std::fprintf(stderr, "reply_fuzz: %s at byte %ld\n", what, position);
    std::abort();
}

// One reply as scanf("%d") takes it, from data[p]; moves p past what it takes.
reply_kind reference_reply(const std::uint8_t* data, std::size_t size, std::size_t& p,
                           long long& value) {
    while (p < size && std::isspace(data[p])) {
        p++;
    }
    if (p == size) {
        return reply_kind::end_of_input;
    }
    bool negative = data[p] == '-';
    if (data[p] == '+' || data[p] == '-') {
        p++;
        if (p == size) {
            return reply_kind::end_of_input;
        }
    }
    if (!std::isdigit(data[p])) {
        // The rest of the line goes, its line end included.
        while (p < size && data[p] != '\n') {
            p++;
        }
        if (p < size) {
            p++;
        }
        return reply_kind::not_a_number;
    }
    __int128 magnitude = 0;
    while (p < size && std::isdigit(data[p])) {
        if (magnitude <= static_cast<__int128>(LLONG_MAX)) {
            magnitude = magnitude * 10 + (data[p] - '0');
        }
        p++;
    }
    __int128 signed_value = negative ? -magnitude : magnitude;
    if (signed_value < INT_MIN || signed_value > INT_MAX) {
        return reply_kind::out_of_range;
    }
    value = static_cast<long long>(signed_value);
    return reply_kind::number;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::FILE* input = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (input == nullptr) {
        fault("fmemopen failed", 0);
    }
    run_context context(run_settings::console(output_sink::nowhere(), input));
    std::size_t p = 0;
    for (;;) {
        long long expected_value = 0;
        reply_kind expected = reference_reply(data, size, p, expected_value);
        int value = 0;
        reply_kind got = read_reply(value);
        if (got != expected) {
            fault("reply of another kind", static_cast<long>(p));
        }
        if (got == reply_kind::number && value != expected_value) {
            fault("another value", static_cast<long>(p));
        }
        if (got == reply_kind::end_of_input) {
            break;
        }
        // What follows the reply stays in the input, and nothing more.
        if (std::ftell(input) != static_cast<long>(p)) {
            fault("the reply took another amount of input", static_cast<long>(p));
        }
    }
    std::fclose(input);
    return 0;
}
