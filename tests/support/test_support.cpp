#include "support/test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "runtime/io.h"

console_capture::console_capture(const std::string& input) : input_(input) {
    in_ = input_.empty() ? nullptr : fmemopen(input_.data(), input_.size(), "r");
    context_ =
        std::make_unique<run_context>(run_settings::console(output_sink::to_string(&output_), in_));
}

console_capture::~console_capture() {
    context_.reset();
    if (in_ != nullptr) {
        std::fclose(in_);
    }
}

std::string console_capture::remaining_input() {
    std::string rest;
    if (in_ == nullptr) {
        return rest;
    }
    for (int c = std::getc(in_); c != EOF; c = std::getc(in_)) {
        rest.push_back(static_cast<char>(c));
    }
    return rest;
}

scratch_dir::scratch_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mochila-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

scratch_dir::~scratch_dir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void scratch_dir::write(const std::string& name, const std::string& contents) const {
    std::ofstream out(file(name), std::ios::binary);
    out << contents;
}

std::string scratch_dir::read(const std::string& name) const {
    return read_text_file(file(name));
}

bool scratch_dir::exists(const std::string& name) const {
    return std::filesystem::exists(file(name));
}

void scratch_dir::write_instance(const std::vector<int>& weights,
                                 const std::vector<int>& benefits) const {
    write("peso50.txt", lines_of(weights));
    write("beneficio50.txt", lines_of(benefits));
}

std::string lines_of(const std::vector<int>& values) {
    std::string text;
    for (int v : values) {
        text += std::to_string(v) + "\n";
    }
    return text;
}

int mkdir_for_test(const std::string& path) {
    return mkdir(path.c_str(), 0755);
}

std::string read_text_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

namespace {

// Reads the pipe to its end, keeping at most keep_last bytes (all when 0).
std::string drain(int fd, std::size_t keep_last) {
    std::string text;
    char buffer[1 << 16];
    for (ssize_t got = read(fd, buffer, sizeof buffer); got != 0;
         got = read(fd, buffer, sizeof buffer)) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;  // the child still writes
            }
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (keep_last > 0 && text.size() > keep_last) {
            text.erase(0, text.size() - keep_last);
        }
    }
    return text;
}

int ready_fd = -1;  // the child's end of the readiness pipe

// A fresh empty file under the system's temporary folder, for one run.
std::string temporary_file(const char* what) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string("mochila-") + what + "-XXXXXX"))
            .string();
    int fd = mkstemp(pattern.data());
    if (fd < 0) {
        throw std::runtime_error("mkstemp failed");
    }
    close(fd);
    return pattern;
}

// The child's side: its streams, folder, environment and limits, then body.
[[noreturn]] void start_child(const std::function<int()>& body, const run_options& options,
                              const std::string& in_path, const std::string& err_path,
                              const int out_ends[2], const int err_ends[2], int ready_end) {
    bool to_file = !options.stdout_path.empty();
    int in = open(in_path.c_str(), O_RDONLY);
    int out_flags = options.stdout_read_only ? O_RDONLY | O_CREAT : O_WRONLY | O_CREAT | O_TRUNC;
    int out = to_file ? open(options.stdout_path.c_str(), out_flags, 0644) : out_ends[1];
    int err = -1;
    if (options.stderr_with_stdout) {
        err = options.stdout_read_only ? open(options.stdout_path.c_str(), O_WRONLY | O_APPEND)
                                       : dup(out);
    } else {
        err = err_ends[1] >= 0 ? err_ends[1] : open(err_path.c_str(), O_WRONLY | O_TRUNC);
    }
    if (in < 0 || out < 0 || err < 0 ||
        (!options.working_dir.empty() && chdir(options.working_dir.c_str()) != 0)) {
        _exit(127);
    }
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    for (int fd : {in, out, err, out_ends[0], err_ends[0]}) {
        if (fd > STDERR_FILENO) {
            close(fd);
        }
    }
    for (int fd : options.closed) {
        close(fd);
    }
    ready_fd = ready_end;
    for (const auto& [name, value] : options.environment) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    alarm(options.watchdog_seconds);
    if (options.file_size_limit >= 0) {
        auto bytes = static_cast<rlim_t>(options.file_size_limit);
        struct rlimit limit = {bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.address_space_limit > 0) {
        struct rlimit limit = {options.address_space_limit, options.address_space_limit};
        setrlimit(RLIMIT_AS, &limit);
    }
    int status = 125;
    try {
        status = body();
    } catch (...) {
    }
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(status);
}

}  // namespace

void tell_parent_ready() {
    if (ready_fd >= 0) {
        char byte = 'r';
        if (write(ready_fd, &byte, 1) != 1) {
            _exit(126);
        }
    }
}

program_result run_in_child(const std::function<int()>& body, const run_options& options,
                            const std::function<void(int pid)>& once_ready) {
    std::string in_path = temporary_file("stdin");
    std::string err_path = temporary_file("stderr");
    {
        std::ofstream in(in_path, std::ios::binary);
        in << options.input;
    }
    bool to_file = !options.stdout_path.empty();
    int out_ends[2] = {-1, -1};
    if (!to_file && pipe(out_ends) != 0) {
        throw std::runtime_error("pipe failed");
    }
    bool err_pipe = options.file_size_limit >= 0;
    int err_ends[2] = {-1, -1};
    if (err_pipe && pipe(err_ends) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // Closed on exec, so that a program started by the child never holds it.
    int ready[2] = {-1, -1};
    if (pipe2(ready, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (!to_file && options.reader_gone) {
        close(out_ends[0]);
        out_ends[0] = -1;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        close(ready[0]);
        start_child(body, options, in_path, err_path, out_ends, err_ends, ready[1]);
    }
    close(ready[1]);
    if (once_ready) {
        char byte = 0;
        if (read(ready[0], &byte, 1) == 1) {
            once_ready(pid);
        }
    }
    program_result result;
    if (err_pipe) {
        close(err_ends[1]);
    }
    if (!to_file) {
        close(out_ends[1]);
        if (out_ends[0] >= 0) {
            result.out = drain(out_ends[0], options.keep_last);
            close(out_ends[0]);
        }
    }
    // The messages are short: the pipe holds them while standard output drains.
    if (err_pipe) {
        result.err = drain(err_ends[0], 0);
        close(err_ends[0]);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // Open until the end, so that telling a parent that does not listen
    // cannot end the child.
    close(ready[0]);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
    if (!err_pipe) {
        result.err = read_text_file(err_path);
    }
    std::remove(in_path.c_str());
    std::remove(err_path.c_str());
    return result;
}

program_result run_binary(const std::string& binary, const std::vector<std::string>& args,
                          const scratch_dir& dir, const std::string& input,
                          const run_options& options,
                          const std::function<void(int pid)>& once_ready) {
    run_options in_dir = options;
    in_dir.working_dir = dir.path();
    in_dir.input = input;
    // The arguments are made before the fork, so the child only execs.
    std::vector<std::string> words = {binary};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return run_in_child(
        [&]() {
            signal(SIGPIPE, SIG_DFL);
            tell_parent_ready();
            execv(argv[0], argv.data());
            return 127;
        },
        in_dir, once_ready);
}

program_result run_mochila(const scratch_dir& dir, const std::string& input,
                           const run_options& options) {
    return run_binary(MOCHILA_BINARY, {}, dir, input, options);
}

namespace {

bool is_zombie(int pid) {
    std::string stat = read_text_file("/proc/" + std::to_string(pid) + "/stat");
    std::size_t name_end = stat.rfind(')');
    return name_end != std::string::npos && name_end + 2 < stat.size() &&
           stat[name_end + 2] == 'Z';
}

}  // namespace

bool process_gone(int pid) {
    for (int tries = 0; tries < 200; tries++) {
        if (kill(pid, 0) != 0 || is_zombie(pid)) {
            return true;
        }
        usleep(10000);
    }
    return false;
}
