// Running out of memory is one clear line on standard error and status 1,
// wherever it happens: never an abort from an exception nobody caught, never
// a silent end. Code that knows what it is allocating says so through
// allocating(); the entry points catch the rest.
#pragma once

#include <new>
#include <stdexcept>
#include <utility>

#include "runtime/run_context.h"

// A failed allocation with what it was for. A std::bad_alloc, so that every
// handler written for that still takes it.
class memory_exhausted : public std::bad_alloc {
  public:
    explicit memory_exhausted(const char* what_for) noexcept : what_for_(what_for) {}
    const char* what() const noexcept override { return "memoria insuficiente"; }
    // A string with static storage, e.g. "a tabela de resultados".
    const char* what_for() const noexcept { return what_for_; }

  private:
    const char* what_for_;
};

// Runs body; an allocation that fails in it (std::bad_alloc, or a size past
// what a container can hold) comes out as memory_exhausted naming what_for,
// unless something inside already named a more precise purpose.
template <typename Body>
decltype(auto) allocating(const char* what_for, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (const memory_exhausted&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw memory_exhausted(what_for);
    } catch (const std::length_error&) {
        throw memory_exhausted(what_for);
    }
}

// A run that fails on an allocation (after its own console message) leaves
// what it was allocating here, on its thread, for the program to name on
// standard error.
void note_memory_exhausted(const char* what_for) noexcept;
// The note, cleared; nullptr when there is none.
const char* take_memory_note() noexcept;

// Writes out what the console holds, then "<program>: memoria insuficiente
// para alocar <what>" on standard error, or without the purpose when it is
// nullptr. Formats in stdio's own buffer, since the memory for a string may be
// what ran out.
void report_memory_exhausted(const char* program, const char* what_for) noexcept;

// Runs body and returns its status as run_to_status does. A failed
// allocation that reaches here is reported on standard error under program's
// name and gives status 1.
template <typename Body>
int run_reporting_memory(const char* program, Body&& body) {
    const char* what_for = nullptr;
    try {
        return run_to_status(body);
    } catch (const memory_exhausted& e) {
        what_for = e.what_for();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    report_memory_exhausted(program, what_for);
    return 1;
}
