#include "external/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "runtime/child_groups.h"

extern char** environ;

namespace {

using clock_type = std::chrono::steady_clock;

// After the command's first process ends, what is left of its group is
// killed; output still held open by a process that left the group is read
// for this long at most.
constexpr double drain_seconds = 0.2;

class pipe_pair {
  public:
    pipe_pair() {
        if (pipe2(fd_, O_CLOEXEC) != 0) {
            fd_[0] = fd_[1] = -1;
        }
    }
    ~pipe_pair() {
        close_read();
        close_write();
    }
    pipe_pair(const pipe_pair&) = delete;
    pipe_pair& operator=(const pipe_pair&) = delete;
    bool ok() const { return fd_[0] >= 0; }
    int read_end() const { return fd_[0]; }
    int write_end() const { return fd_[1]; }
    void close_read() {
        if (fd_[0] >= 0) {
            close(fd_[0]);
            fd_[0] = -1;
        }
    }
    void close_write() {
        if (fd_[1] >= 0) {
            close(fd_[1]);
            fd_[1] = -1;
        }
    }

  private:
    int fd_[2];
};

// The command's standard error: only its last line is kept, as it comes.
class error_tail {
  public:
    void add(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; i++) {
            char c = data[i];
            if (c == '\n' || c == '\r') {
                if (current_.find_first_not_of(" \t") != std::string::npos) {
                    last_ = current_;
                }
                current_.clear();
            } else if (current_.size() < kept_error_bytes) {
                current_ += static_cast<unsigned char>(c) < 32 ? ' ' : c;
            }
        }
    }
    std::string last() const {
        return current_.find_first_not_of(" \t") != std::string::npos ? current_ : last_;
    }

  private:
    std::string current_;
    std::string last_;
};

// Whether the first process has ended, leaving it to be reaped, so that its
// group's id cannot yet be taken by another process.
bool has_ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

bool spawn(const child_request& request, int out, int err, pid_t& pid, std::string& error) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    // The batch ignores SIGPIPE and SIGXFSZ; the command gets the defaults, an
    // empty mask and a group of its own, which a kill reaches whole.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) {
        sigaddset(&defaults, s);
    }
    sigset_t mask;
    sigemptyset(&mask);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &mask);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> argv;
    for (const std::string& arg : request.argv) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    int failed = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        error = request.argv[0] + ": " + std::strerror(failed);
        return false;
    }
    return true;
}

}  // namespace

child_outcome run_child(const child_request& request) {
    child_outcome outcome;
    pipe_pair out;
    pipe_pair err;
    if (!out.ok() || !err.ok()) {
        outcome.how = child_outcome::end::not_started;
        outcome.error = std::string("pipe: ") + std::strerror(errno);
        return outcome;
    }
    const clock_type::time_point began = clock_type::now();
    auto elapsed = [&began]() {
        return std::chrono::duration<double>(clock_type::now() - began).count();
    };
    pid_t pid = 0;
    if (!spawn(request, out.write_end(), err.write_end(), pid, outcome.error)) {
        outcome.how = child_outcome::end::not_started;
        return outcome;
    }
    // An interrupt of the batch kills the group too.
    int listed = list_child_group(pid);
    out.close_write();
    err.close_write();

    bool killed = false;
    auto kill_group = [&]() {
        if (!killed) {
            kill(-pid, SIGKILL);
            killed = true;
        }
    };
    error_tail errors;
    std::string partial;
    std::size_t printed = 0;
    bool out_open = true;
    bool err_open = true;
    bool ended = false;
    bool stop = false;
    double drain_until = 0.0;
    char buffer[65536];

    auto hand_on = [&](std::string_view line) {
        if (!request.on_line(line, elapsed())) {
            outcome.how = child_outcome::end::stopped;
            stop = true;
        }
    };
    auto take_output = [&](const char* data, std::size_t size) {
        printed += size;
        if (printed > request.max_output) {
            outcome.how = child_outcome::end::too_much;
            stop = true;
            return;
        }
        std::size_t begin = 0;
        for (std::size_t i = 0; i < size && !stop; i++) {
            if (data[i] == '\n') {
                partial.append(data + begin, i - begin);
                hand_on(partial);
                partial.clear();
                begin = i + 1;
            }
        }
        if (!stop) {
            partial.append(data + begin, size - begin);
            if (partial.size() > request.max_line) {
                outcome.how = child_outcome::end::too_much;
                stop = true;
            }
        }
    };

    while (!stop && (out_open || err_open || !ended)) {
        double now = elapsed();
        if (!ended && has_ended(pid)) {
            ended = true;
            // Whatever it left running goes now; its output so far is still read.
            kill_group();
            drain_until = now + drain_seconds;
        }
        if (ended && (now >= drain_until || (!out_open && !err_open))) {
            break;
        }
        if (now >= request.seconds) {
            outcome.how = child_outcome::end::timed_out;
            break;
        }
        pollfd fds[2];
        nfds_t count = 0;
        if (out_open) {
            fds[count++] = {out.read_end(), POLLIN, 0};
        }
        if (err_open) {
            fds[count++] = {err.read_end(), POLLIN, 0};
        }
        // Short waits while the pipes are open, so that a first process that
        // ended while another holds them is seen; shorter once they are closed.
        double wait = count > 0 ? 0.02 : 0.001;
        double left = (ended ? drain_until : request.seconds) - now;
        wait = left < wait ? left : wait;
        int ready = poll(fds, count, static_cast<int>(wait * 1000.0) + 1);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        for (nfds_t i = 0; i < count && ready > 0 && !stop; i++) {
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            bool is_out = fds[i].fd == out.read_end();
            if (got <= 0) {
                if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                    (is_out ? out_open : err_open) = false;
                }
                continue;
            }
            if (is_out) {
                take_output(buffer, static_cast<std::size_t>(got));
            } else {
                errors.add(buffer, static_cast<std::size_t>(got));
            }
        }
    }
    if (!stop && outcome.how != child_outcome::end::timed_out && !partial.empty()) {
        hand_on(partial);
    }
    // Stopped here before it ended: its own status says nothing.
    bool by_us = !ended;
    kill_group();
    // Killed or ended, it is reaped here (a kill cannot be ignored), and only
    // now, so that its group's id was its own for every kill above.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    forget_child_group(listed);
    outcome.seconds = elapsed();
    outcome.last_error = errors.last();
    if (by_us || outcome.how != child_outcome::end::exited) {
        return outcome;
    }
    if (WIFSIGNALED(status)) {
        outcome.how = child_outcome::end::signalled;
        outcome.status = WTERMSIG(status);
    } else {
        outcome.status = WEXITSTATUS(status);
    }
    return outcome;
}
