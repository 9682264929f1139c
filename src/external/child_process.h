// One command run to its end under watch: in a process group of its own, its
// standard input empty, its standard output read line by line as it comes and
// its standard error kept in part, killed (the whole group) when it outlives
// its time, prints too much or its reader stops it. It never waits past its
// time, and nothing of the command is left running when it returns.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct child_request {
    std::vector<std::string> argv;  // argv[0] is a path: no search along PATH
    double seconds = 60.0;          // from its start, the whole group is killed after
    std::size_t max_output = 0;     // bytes on standard output; past them it is killed
    std::size_t max_line = 0;       // bytes of one line of it; past them it is killed
    // Each line of its standard output, without the line end, and when it
    // came (seconds from the start); false stops the command.
    std::function<bool(std::string_view line, double seconds)> on_line;
};

struct child_outcome {
    enum class end {
        exited,        // it ended by itself: status is its exit status
        signalled,     // a signal it did not get from here ended it: status is the signal
        timed_out,     // still there after its seconds
        too_much,      // more than max_output bytes, or a line longer than max_line
        stopped,       // on_line returned false
        not_started,   // no process could be made: error says why
    };
    end how = end::exited;
    int status = 0;
    double seconds = 0.0;   // from its start to its end
    std::string last_error;  // the last non-blank line it wrote on standard error
    std::string error;       // for not_started
};

// Runs the request to its end; the last line of its output, when it has no
// line end, is a line too.
child_outcome run_child(const child_request& request);

// Its last line on standard error, at most this long, is kept for the message of its failure.
constexpr std::size_t kept_error_bytes = 300;
