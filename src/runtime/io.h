// The program's one console: every message goes out through out_printf, every
// reply and pause comes in through in_getc. Both ends are per thread, so a
// method can be run silently (or captured by a test) while another runs
// elsewhere.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "runtime/format.h"
#include "runtime/run_context.h"  // run_exit and end_run

void out_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes out what the console holds, and first what the writer below holds.
void out_flush();
// The same before a message on standard error, for code that cannot end the
// run there: a failed write is reported as always and turns the console off.
void flush_before_error() noexcept;

// A writer whose text waits for the console's moments of writing out (the
// tabu trace file): called before the console's own text leaves, so at every
// flush (before a read that would wait, before standard error, at the end)
// and whenever the console's buffer fills. may_end_run is false where the
// console only changes hands or the thread ends, and a failure can no longer
// end the run. One per thread; nullptr clears it.
using write_out_hook = void (*)(bool may_end_run);
void set_write_out_hook(write_out_hook hook);

// Where the console's text not yet written out ends, and dropping what came
// after such a mark: a writer that meets its own failure when the console
// writes out ends the run where it would have failed had it written at once.
// A mark holds until the console next writes out.
std::size_t out_mark();
void out_rewind(std::size_t mark);

namespace io_detail {
// What every line of output looks at first, in plain thread-local words (no
// initialisation check on each access): whether output goes anywhere, the
// buffer it goes into once connected, and whether each call's text is passed
// on at once (a terminal, a string).
extern __thread bool output_on;
extern __thread bool pass_each_call;
extern __thread text_buffer* connected_buffer;
text_buffer& connect_buffer();
void pass_on();

inline text_buffer& begin_text() {
    text_buffer* buffer = connected_buffer;
    return buffer != nullptr ? *buffer : connect_buffer();
}
inline void end_text() {
    if (pass_each_call) {
        pass_on();
    }
}
}  // namespace io_detail
// False when the calling thread's output goes nowhere (silenced, or after a
// failed write): then a loop that only prints may be skipped.
inline bool output_enabled() {
    return io_detail::output_on;
}

// The text of out_printf without a format string to read at run time, for the
// lines that a trace prints per move: see put in runtime/format.h for the pieces.
template <typename... Pieces>
void out_text(const Pieces&... pieces) {
    if (!output_enabled()) {
        return;
    }
    text_buffer& out = io_detail::begin_text();
    (put(out, pieces), ...);
    io_detail::end_text();
}

// Where the output goes: a stdio stream (standard output by default), a string
// (tests), or nowhere (silent runs). Text for a stream is gathered in a large
// buffer of the console's and reaches the stream's descriptor in one write at
// out_flush, when the buffer fills, or at once when the stream is a terminal.
void set_output_stream(std::FILE* stream);
// The name the write-failure message on standard error starts with (mochila
// unless changed); set once at start-up, before any thread runs.
void set_program_name(const char* name);
void set_output_capture(std::string* buffer);
void set_output_silent();
bool output_failed();

// Where replies and pauses come from; nullptr means that input has ended.
void set_input_stream(std::FILE* stream);

// What the calling thread's console is connected to, so that it can be put
// back as it was.
struct console_connection {
    int sink;
    std::FILE* stream;
    std::string* capture;
    std::FILE* input;
};
console_connection current_console();
void restore_console(const console_connection& connection);

// What a standard output or error that was closed at start becomes: it is
// reopened on /dev/null either way, so that no file the program opens takes
// its number (a result file would get the console's text), but writing to it
// still fails as to a closed one (the menu: output that cannot be written is
// an error), or goes nowhere (the batch: its files are what was asked for).
enum class closed_output { fails, discards };

// Chooses how standard output is buffered (fully when it is not a terminal)
// and makes a reader that went away, or a file size limit, a write failure
// instead of a signal; a closed standard input reads as empty, and closed
// outputs are as above. Call it first in main, before anything is opened or
// written.
void prepare_standard_streams(closed_output closed = closed_output::fails);
// One character of input. When none is buffered already, so that the read may
// wait, the console is flushed first: whoever answers sees what was asked.
int in_getc();
void in_ungetc(int c);

// Reads one character and discards it; at end of input it returns at once.
void pause_key();
