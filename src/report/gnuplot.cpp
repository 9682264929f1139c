#include "report/gnuplot.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "report/page.h"
#include "runtime/child_groups.h"

namespace {

constexpr std::size_t output_limit = 4096;

bool is_executable_file(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string find_program(const std::string& name) {
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) return is_executable_file(name) ? name : "";
    const char* path = std::getenv("PATH");
    std::string dirs = path == nullptr ? "/usr/local/bin:/usr/bin:/bin" : path;
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + name;
        if (is_executable_file(candidate)) return candidate;
        start = end + 1;
    }
    return "";
}

program_run run_program(const std::string& path, const std::vector<std::string>& args,
                        const std::string& dir, int timeout_seconds) {
    program_run run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        run.output = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    std::vector<std::string> words;
    words.push_back(path);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        run.output = std::string("fork: ") + std::strerror(errno);
        return run;
    }
    if (pid == 0) {
        // Only async-signal-safe calls until exec: the parent may have threads.
        if (!prepare_child(parent)) _exit(127);
        const int null_in = open("/dev/null", O_RDONLY);
        if (null_in >= 0) dup2(null_in, 0);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        if (chdir(dir.c_str()) != 0) {
            static const char message[] = "chdir failed\n";
            ssize_t ignored = write(2, message, sizeof message - 1);
            (void)ignored;
            _exit(126);
        }
        signal(SIGPIPE, SIG_DFL);
        execv(path.c_str(), argv.data());
        static const char message[] = "exec failed\n";
        ssize_t ignored = write(2, message, sizeof message - 1);
        (void)ignored;
        _exit(127);
    }
    close(fds[1]);
    // Listed, so that an interrupt of the program ends the drawing too.
    const int group_slot = list_child_group(pid);

    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::seconds(timeout_seconds);
    bool open_pipe = true;
    int wait_status = 0;
    bool ended = false;
    while (!ended) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) {
            run.timed_out = true;
            break;
        }
        if (open_pipe) {
            pollfd p{fds[0], POLLIN, 0};
            const int ready = poll(&p, 1, static_cast<int>(left < 200 ? left : 200));
            if (ready > 0) {
                char buffer[1024];
                const ssize_t got = read(fds[0], buffer, sizeof buffer);
                if (got > 0) {
                    const std::size_t room = output_limit - std::min(output_limit, run.output.size());
                    run.output.append(buffer, std::min(room, static_cast<std::size_t>(got)));
                } else if (got == 0 || errno != EINTR) {
                    open_pipe = false;
                }
            }
        } else {
            usleep(10000);
        }
        const pid_t done = waitpid(pid, &wait_status, WNOHANG);
        if (done == pid) ended = true;
        // With SIGCHLD ignored the child is reaped by the system and its
        // status is lost; waiting on would only run into the time limit.
        if (done < 0 && errno == ECHILD) {
            ended = true;
            wait_status = -1;
        }
    }
    if (!ended) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
        }
    } else {
        // What the program wrote just before it ended is still in the pipe;
        // a grandchild holding the pipe open must not keep us here.
        kill(-pid, SIGKILL);
        const int flags = fcntl(fds[0], F_GETFL);
        fcntl(fds[0], F_SETFL, flags | O_NONBLOCK);
        char buffer[1024];
        ssize_t got;
        while ((got = read(fds[0], buffer, sizeof buffer)) > 0) {
            const std::size_t room = output_limit - std::min(output_limit, run.output.size());
            run.output.append(buffer, std::min(room, static_cast<std::size_t>(got)));
        }
        if (wait_status != -1 && WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
    }
    forget_child_group(group_slot);
    close(fds[0]);
    return run;
}

bool is_gnuplot_name(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) != 0) return false;
    for (unsigned char c : name) {
        if (!(c < 128 && (std::isalnum(c) != 0 || c == '_'))) return false;
    }
    return true;
}

bool is_gnuplot_number(const std::string& value) {
    std::size_t i = 0;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
    bool digits = false;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])) != 0) {
        ++i;
        digits = true;
    }
    if (i < value.size() && value[i] == '.') {
        ++i;
        while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])) != 0) {
            ++i;
            digits = true;
        }
    }
    if (!digits) return false;
    if (i < value.size() && (value[i] == 'e' || value[i] == 'E')) {
        ++i;
        if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
        bool exponent = false;
        while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])) != 0) {
            ++i;
            exponent = true;
        }
        if (!exponent) return false;
    }
    return i == value.size();
}

std::string gnuplot_definitions(const std::vector<gnuplot_variable>& variables) {
    std::string text;
    for (const gnuplot_variable& v : variables) {
        if (!text.empty()) text += "; ";
        text += v.name + "=";
        if (!v.is_text) {
            text += v.value;
            continue;
        }
        text += '\'';
        for (char c : v.value) {
            if (c == '\'') text += '\'';
            text += c;
        }
        text += '\'';
    }
    return text;
}
