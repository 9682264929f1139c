#include "runtime/memory.h"

#include <cstdio>

#include "runtime/io.h"

namespace {

thread_local const char* memory_note = nullptr;

}  // namespace

void note_memory_exhausted(const char* what_for) noexcept {
    memory_note = what_for;
}

const char* take_memory_note() noexcept {
    const char* note = memory_note;
    memory_note = nullptr;
    return note;
}

void report_memory_exhausted(const char* program, const char* what_for) noexcept {
    flush_before_error();
    if (what_for != nullptr) {
        std::fprintf(stderr, "%s: memoria insuficiente para alocar %s\n", program, what_for);
    } else {
        std::fprintf(stderr, "%s: memoria insuficiente\n", program);
    }
}
