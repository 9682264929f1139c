#include "metaheuristics/tabu_trace.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "runtime/format.h"
#include "runtime/io.h"
#include "runtime/run_context.h"

namespace {

constexpr std::size_t held_text_size = 1 << 16;
// The shortest line, "0.00\t     0\t      0\n", for the room the marks need.
constexpr std::size_t shortest_line = 20;

// One thread's trace: the file kept between searches and the lines of the
// current search not yet written. In one object, so that the file cannot be
// closed at the thread's end before its last lines are written.
struct trace_state {
    // A regular file stays open from one search to the next and is emptied in
    // place: on ext4, closing a file that was emptied starts its write-back,
    // and emptying it again at the next search waits for that write-back to
    // end. It is reused only while the name still leads to the same file,
    // writable as an open would find it; otherwise it is opened anew.
    int kept_fd = -1;
    std::string kept_path;
    dev_t device = 0;
    ino_t inode = 0;

    // Where the held lines go (the kept file, or a pipe or device of this
    // search alone) and the name its failure message gives.
    int fd = -1;
    std::string path;
    bool search_over = true;
    // The kept file is emptied when the held lines go in, not when a search
    // starts on it: a search that another empties before anyone could look
    // costs no call at all.
    bool empty_first = false;
    std::unique_ptr<char[]> memory;
    text_buffer text;
    // For each held line, where the console's text stood when it was traced.
    std::vector<std::size_t> marks;

    ~trace_state();
};
thread_local trace_state state;

// Through the reporter of the thread's run: a line that fails late fails
// whatever the console was doing then.
[[noreturn]] void trace_failure(const char* path) {
    std::string text = std::string("O arquivo ") + path + " nao pode ser aberto";
    current_reporter().fail(text.c_str(), true);
}

void drop_kept() {
    if (state.kept_fd >= 0) {
        close(state.kept_fd);
    }
    state.kept_fd = -1;
}

// A pipe's reader sees the end of a search's lines once they are all out; a
// kept file waits for the next search.
void release_search_file() {
    if (state.fd >= 0 && state.fd != state.kept_fd) {
        close(state.fd);
    }
    state.fd = -1;
}

// How many bytes reached the file; fewer than n when a write failed. A lost
// line is a trace file that cannot be written, never silence.
std::size_t write_all(int fd, const char* p, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        ssize_t written = write(fd, p + done, n - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    return done;
}

void keep_if_regular(int fd, const char* path) {
    struct stat opened;
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
        state.kept_fd = fd;
        state.kept_path = path;
        state.device = opened.st_dev;
        state.inode = opened.st_ino;
    }
}

// The name opened and emptied as at a search's start; -1 when it cannot be.
// Not waiting in the open: a named pipe nobody reads is refused at once
// (ENXIO) instead of hanging until a reader comes; one with a reader is
// written as a stream.
int open_anew(const char* path) {
    drop_kept();
    int fd = -1;
    do {
        fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        keep_if_regular(fd, path);
    }
    return fd;
}

bool empty_kept() {
    return ftruncate(state.kept_fd, 0) == 0 && lseek(state.kept_fd, 0, SEEK_SET) == 0;
}

bool name_leads_to_kept(const char* path) {
    if (state.kept_fd < 0 || state.kept_path != path) {
        return false;
    }
    struct stat now;
    return stat(path, &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == state.device &&
           now.st_ino == state.inode && faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

// Under a file size limit a line can fail to go in, and each search's lines
// are written before the next search empties the file: the failure comes at
// the line it would have come at when every line was written at once.
bool size_limited() {
    static const bool limited = [] {
        rlimit limit;
        return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    }();
    return limited;
}

// Drops the held lines and the file, and ends the run where it may, with the
// console's text cut back to mark.
void fail_at(std::size_t mark, bool may_end_run) {
    trace_state& t = state;
    t.text.used = 0;
    t.marks.clear();
    t.empty_first = false;
    t.search_over = true;
    release_search_file();
    set_write_out_hook(nullptr);
    if (may_end_run) {
        out_rewind(mark);
        trace_failure(t.path.c_str());
    }
}

// Writes the held lines; the console calls it before its own text leaves. A
// failure ends the run at the first line that did not get out whole, with the
// console's text cut back to where it stood when that line was traced: the
// same text, message and pause as when each line was written at once. A file
// that cannot be emptied fails as at its search's start, with the text as it
// stood at the search's first line.
void write_held(bool may_end_run) {
    trace_state& t = state;
    if (t.empty_first) {
        t.empty_first = false;
        if (!empty_kept()) {
            std::size_t search_start = t.marks.empty() ? out_mark() : t.marks[0];
            t.fd = open_anew(t.path.c_str());
            if (t.fd < 0) {
                fail_at(search_start, may_end_run);
                return;
            }
        }
    }
    if (t.text.used > 0) {
        std::size_t done = write_all(t.fd, t.text.data, t.text.used);
        if (done < t.text.used) {
            auto whole_lines = std::count(t.text.data, t.text.data + done, '\n');
            fail_at(t.marks[static_cast<std::size_t>(whole_lines)], may_end_run);
            return;
        }
        t.text.used = 0;
        t.marks.clear();
    }
    if (t.search_over) {
        release_search_file();
        set_write_out_hook(nullptr);
    }
}

void write_held_when_full(text_buffer&) {
    write_held(true);
}

trace_state::~trace_state() {
    write_held(false);
    drop_kept();
}

}  // namespace

tabu_trace::tabu_trace(const char* path) {
    if (path == nullptr) {
        return;
    }
    trace_state& t = state;
    bool reuse = name_leads_to_kept(path);
    if (reuse && t.fd == t.kept_fd && !size_limited()) {
        // This search empties the file before anyone could see the last
        // one's lines still held: they are never written.
        t.text.used = 0;
        t.marks.clear();
    } else {
        // The last search's lines reach its file before this one empties it.
        write_held(true);
    }
    if (!reuse) {
        t.fd = open_anew(path);
    } else if (!size_limited()) {
        t.fd = t.kept_fd;
        t.empty_first = true;
    } else {
        t.fd = empty_kept() ? t.kept_fd : open_anew(path);
    }
    if (t.fd < 0) {
        trace_failure(path);
    }
    t.path = path;
    t.search_over = false;
    if (t.memory == nullptr) {
        t.memory.reset(new char[held_text_size]);
        t.text.data = t.memory.get();
        t.text.capacity = held_text_size;
        t.text.drain = write_held_when_full;
        t.marks.reserve(held_text_size / shortest_line + 1);
    }
    set_write_out_hook(write_held);
    on_ = true;
}

tabu_trace::~tabu_trace() {
    if (!on_) {
        return;
    }
    state.search_over = true;
    if (state.text.used == 0 && !state.empty_first) {
        release_search_file();
        set_write_out_hook(nullptr);
    }
}

namespace {
// Room for the line, and its mark; false when nothing is traced.
bool begin_line(bool on) {
    if (!on) {
        return false;
    }
    trace_state& t = state;
    // A line never needs more than this room, so it is never split.
    if (t.text.capacity - t.text.used < min_text_buffer) {
        write_held(true);
    }
    t.marks.push_back(out_mark());
    return true;
}

// The time column is kept to single precision.
double trace_seconds(double seconds) {
    return static_cast<double>(static_cast<float>(seconds));
}
}  // namespace

void tabu_trace::append(double seconds, long long fo, int iter) {
    if (begin_line(on_)) {
        format_text(state.text, "%4.2f\t  %4d\t  %5lld\n", trace_seconds(seconds), iter, fo);
    }
}

void tabu_trace::append(double seconds, wide_int fo, int iter) {
    if (!fits_long_long(fo)) {
        if (begin_line(on_)) {
            format_text(state.text, "%4.2f\t  %4d\t  ", trace_seconds(seconds), iter);
            put(state.text, wide_padded{fo, 5});
            put(state.text, "\n");
        }
        return;
    }
    append(seconds, static_cast<long long>(fo), iter);
}
