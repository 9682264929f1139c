#include "runtime/io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <memory>

#include "runtime/format.h"

using io_detail::connected_buffer;
using io_detail::output_on;
using io_detail::pass_each_call;

namespace {

enum class sink { stream, capture, silent };

// Stream output is gathered here and written out in one write call per flush,
// past stdio's own buffer for the stream.
constexpr std::size_t stream_buffer_size = 1 << 18;
// A string capture only needs a buffer for one call's text at a time.
constexpr std::size_t capture_buffer_size = 1 << 12;

// Whatever stdio holds for the stream (text written to it elsewhere) goes
// first; then the console's block in one write where the stream has a
// descriptor, so that a flush of a large buffer is one call.
bool write_to_stream(std::FILE* stream, const char* data, std::size_t n) {
    if (std::fflush(stream) != 0 || std::ferror(stream)) {
        return false;
    }
    int fd = fileno(stream);
    if (fd < 0) {
        return std::fwrite(data, 1, n, stream) == n && std::fflush(stream) == 0;
    }
    while (n > 0) {
        ssize_t written = write(fd, data, n);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

// A reply already in the input's buffer is read without waiting. Where the
// buffer cannot be seen, every read counts as one that may wait.
bool input_buffered(std::FILE* input) {
#if defined(__GLIBC__)
    return input->_IO_read_ptr < input->_IO_read_end;
#else
    (void)input;
    return false;
#endif
}

struct console_state {
    sink kind = sink::stream;
    std::FILE* stream = stdout;
    std::string* capture = nullptr;
    bool failed = false;
    // A terminal sees each call's text at once, as stdio's line buffering would show it.
    bool each_call = false;
    std::FILE* input = stdin;
    std::unique_ptr<char[]> memory;
    std::size_t memory_size = 0;
    text_buffer buffer;

    ~console_state() {
        // Only a run that ended without out_flush leaves text behind.
        if (kind == sink::stream && !failed && buffer.used > 0) {
            write_to_stream(stream, buffer.data, buffer.used);
        }
    }
};

thread_local console_state console;
thread_local write_out_hook pending_writer = nullptr;

void let_pending_writer_out(bool may_end_run) {
    if (pending_writer != nullptr) {
        pending_writer(may_end_run);
    }
}

// Names the program in the one message written to standard error.
const char* program_name = "mochila";

// A write error is only seen for certain once the buffer reaches the device,
// so it is checked whenever the buffer is written out: at every flush and when
// it fills. The run then ends with status 1; nothing more is written.
void note_output_failure() {
    console.failed = true;
    output_on = false;
    pass_each_call = false;
    console.buffer.used = 0;
    std::fprintf(stderr, "%s: erro ao escrever na saida padrao\n", program_name);
}

[[noreturn]] void report_output_failure() {
    note_output_failure();
    throw run_exit{1};
}

// What the buffer holds, to the stream; false when the write failed.
bool write_out(text_buffer& buffer) {
    std::size_t n = buffer.used;
    buffer.used = 0;
    return n == 0 || write_to_stream(console.stream, buffer.data, n);
}

void drain_to_stream(text_buffer& buffer) {
    let_pending_writer_out(true);
    if (!write_out(buffer)) {
        report_output_failure();
    }
}

void drain_to_capture(text_buffer& buffer) {
    let_pending_writer_out(true);
    console.capture->append(buffer.data, buffer.used);
    buffer.used = 0;
}

// Hands what the buffer holds to its sink without ending the run: for a
// change of sink, which may happen in a destructor.
void hand_over() {
    let_pending_writer_out(false);
    if (console.buffer.used == 0) {
        return;
    }
    if (console.kind == sink::stream && !console.failed) {
        write_to_stream(console.stream, console.buffer.data, console.buffer.used);
    } else if (console.kind == sink::capture) {
        console.capture->append(console.buffer.data, console.buffer.used);
    }
    console.buffer.used = 0;
}

void use_buffer(std::size_t size, void (*drain)(text_buffer&)) {
    if (console.memory_size != size) {
        console.memory.reset(new char[size]);
        console.memory_size = size;
    }
    console.buffer.data = console.memory.get();
    console.buffer.capacity = size;
    console.buffer.used = 0;
    console.buffer.drain = drain;
}

// Points the console at a sink; the buffer itself is set up by the first
// text written, so that a thread that never writes (or a destructor putting a
// console back) allocates nothing.
void connect(sink kind, std::FILE* stream, std::string* capture) {
    hand_over();
    console.kind = kind;
    console.stream = stream;
    console.capture = capture;
    console.failed = false;
    console.each_call = false;
    if (kind == sink::stream) {
        int fd = stream == nullptr ? -1 : fileno(stream);
        console.each_call = fd >= 0 && isatty(fd);
    }
    output_on = kind != sink::silent;
    pass_each_call = kind == sink::capture || console.each_call;
    connected_buffer = nullptr;
}

}  // namespace

__thread bool io_detail::output_on = true;
__thread bool io_detail::pass_each_call = false;
__thread text_buffer* io_detail::connected_buffer = nullptr;

void end_run(int status) {
    if (!console.failed) {
        out_flush();
    }
    throw run_exit{status};
}

text_buffer& io_detail::connect_buffer() {
    if (console.kind == sink::capture) {
        use_buffer(capture_buffer_size, drain_to_capture);
    } else {
        use_buffer(stream_buffer_size, drain_to_stream);
    }
    connected_buffer = &console.buffer;
    return console.buffer;
}

void io_detail::pass_on() {
    console.buffer.drain(console.buffer);
}

void out_printf(const char* format, ...) {
    if (!output_on) {
        return;
    }
    text_buffer& out = io_detail::begin_text();
    va_list args;
    va_start(args, format);
    format_to(out, format, args);
    va_end(args);
    io_detail::end_text();
}

namespace {

// The pending writer's text, then the console's; false when the console's
// write failed.
bool write_everything_out(bool may_end_run) {
    let_pending_writer_out(may_end_run);
    if (console.failed || console.kind != sink::stream) {
        return true;
    }
    return write_out(console.buffer) && std::fflush(console.stream) == 0 &&
           !std::ferror(console.stream);
}

}  // namespace

void out_flush() {
    if (!write_everything_out(true)) {
        report_output_failure();
    }
}

void flush_before_error() noexcept {
    if (!write_everything_out(false)) {
        note_output_failure();
    }
}

void set_write_out_hook(write_out_hook hook) {
    pending_writer = hook;
}

std::size_t out_mark() {
    return console.buffer.used;
}

void out_rewind(std::size_t mark) {
    if (mark < console.buffer.used) {
        console.buffer.used = mark;
    }
}

void set_program_name(const char* name) {
    program_name = name;
}

void set_output_stream(std::FILE* stream) {
    connect(sink::stream, stream, nullptr);
}

void set_output_capture(std::string* buffer) {
    connect(sink::capture, nullptr, buffer);
}

void set_output_silent() {
    connect(sink::silent, nullptr, nullptr);
}

bool output_failed() {
    return console.failed;
}

void set_input_stream(std::FILE* stream) {
    console.input = stream;
}

int in_getc() {
    std::FILE* input = console.input;
    if (input == nullptr || !input_buffered(input)) {
        out_flush();
    }
    if (input == nullptr) {
        return EOF;
    }
    return std::getc(input);
}

void in_ungetc(int c) {
    if (console.input != nullptr && c != EOF) {
        std::ungetc(c, console.input);
    }
}

void pause_key() {
    in_getc();
}

console_connection current_console() {
    return {static_cast<int>(console.kind), console.stream, console.capture, console.input};
}

void restore_console(const console_connection& connection) {
    connect(static_cast<sink>(connection.sink), connection.stream, connection.capture);
    console.input = connection.input;
}

namespace {

// Descriptor fd, if closed, opened on /dev/null with these flags.
void fill_if_closed(int fd, int flags) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
        return;
    }
    // The lowest free number is fd itself, the ones below it being open.
    int opened = open("/dev/null", flags);
    if (opened >= 0 && opened != fd) {
        dup2(opened, fd);
        close(opened);
    }
}

}  // namespace

void prepare_standard_streams(closed_output closed) {
    fill_if_closed(STDIN_FILENO, O_RDONLY);
    // Read-only, a write to it fails with EBADF as to a closed descriptor.
    int output_flags = closed == closed_output::fails ? O_RDONLY : O_WRONLY;
    fill_if_closed(STDOUT_FILENO, output_flags);
    fill_if_closed(STDERR_FILENO, output_flags);
    // A reader that went away (a pipe into head) is a write failure like any
    // other: reported, status 1, instead of a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    // So is a file size limit (ulimit -f): the write fails with EFBIG and the
    // program says which file, where the signal would kill it without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    // Fully buffered when nobody watches; a terminal sees each line at once.
    // The console writes its own buffer past this one; this one is for what
    // goes to standard output through stdio (a generated instance file).
    // glibc ignores the size asked for without a buffer to go with it.
    if (!isatty(STDOUT_FILENO)) {
        static char stdout_buffer[1 << 16];
        std::setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer);
    }
}
