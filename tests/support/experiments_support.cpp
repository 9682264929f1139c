/*
 * Starts the experiments program in a child process for the tests, either as the real binary or as
 * batch_main with chosen parts, and hands back its result. For interruption tests it also polls
 * the running child until a condition holds, then sends it a signal. signal_experiments_when only
 * turns a file name prefix into such a condition and leaves the rest to signal_experiments_once.
 * The condition looks at the scratch directory through folder_entries, while the child's own state
 * is read from /proc.
 */
#include "support/experiments_support.h"

#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "commands/program.h"

program_result run_experiments_binary(const scratch_dir& dir, const std::vector<std::string>& args,
                                      const run_options& options) {
    return run_binary(MOCHILA_EXPERIMENTS_BINARY, args, dir, "", options);
}

program_result run_batch_program(const program_parts& parts, const scratch_dir& dir,
                                 const std::vector<std::string>& args) {
    run_options options;
    options.working_dir = dir.path();
    return run_in_child(
        [&]() {
            std::vector<std::string> words = {"mochila-experimentos"};
            words.insert(words.end(), args.begin(), args.end());
            // The pointers refer to the characters held by words, so words must be complete before
            // this loop and stay unchanged until batch_main returns.
            std::vector<char*> argv;
            for (std::string& word : words) {
                argv.push_back(word.data());
            }
            // As for main, the array ends in a null pointer that the count passed on leaves out.
            argv.push_back(nullptr);
            return batch_main(static_cast<int>(words.size()), argv.data(), parts);
        },
        options);
}

namespace {

bool has_name_starting(const std::string& folder, const std::string& prefix) {
    for (const std::string& name : folder_entries(folder)) {
        // A name shorter than prefix compares unequal, and an empty prefix matches any name.
        if (name.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

// Whether the child has ended (a zombie until its parent waits for it).
bool has_ended(int pid) {
    std::FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    // No stat entry means that the process is gone.
    if (stat == nullptr) {
        return true;
    }
    int number = 0;
    char name[256] = "";
    char state = '?';
    // The width 255 leaves room for the terminator in name. A line that cannot be read in full
    // counts as an ended child, so the polling stops.
    bool read = std::fscanf(stat, "%d %255s %c", &number, name, &state) == 3;
    std::fclose(stat);
    return !read || state == 'Z' || state == 'X';
}

}  // namespace

signalled_run signal_experiments_when(const scratch_dir& dir, const std::vector<std::string>& args,
                                      const std::string& prefix, int signal, double settle_seconds,
                                      double timeout_seconds, run_options options) {
    return signal_experiments_once(
        dir, args, [&]() { return has_name_starting(dir.path(), prefix); }, signal,
        settle_seconds, timeout_seconds, std::move(options));
}

signalled_run signal_experiments_once(const scratch_dir& dir, const std::vector<std::string>& args,
                                      const std::function<bool()>& ready, int signal,
                                      double settle_seconds, double timeout_seconds,
                                      run_options options) {
    signalled_run run;
    run_options quiet = std::move(options);
    // Set after the options are taken over, so it replaces any output path they hold.
    quiet.stdout_path = "/dev/null";
    run.result = run_binary(MOCHILA_EXPERIMENTS_BINARY, args, dir, "", quiet, [&](int pid) {
        auto until = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(timeout_seconds));
        // A child that ends by itself stops the wait early, with signalled still false.
        while (std::chrono::steady_clock::now() < until && !has_ended(pid)) {
            if (ready()) {
                std::this_thread::sleep_for(std::chrono::duration<double>(settle_seconds));
                run.signalled = true;
                kill(pid, signal);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Time ran out with the child still running: it is killed so that waiting for its end does
        // not hang the test.
        if (!has_ended(pid)) {
            kill(pid, SIGKILL);
        }
    });
    return run;
}

std::vector<std::string> folder_entries(const std::string& path) {
    std::vector<std::string> names;
    DIR* folder = opendir(path.c_str());
    // A folder that cannot be opened gives the same empty list as an empty one.
    if (folder == nullptr) {
        return names;
    }
    for (dirent* entry = readdir(folder); entry != nullptr; entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(folder);
    // readdir promises no order; sorting makes lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}
