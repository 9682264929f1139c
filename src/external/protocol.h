// What a command run as a method prints on its standard output, read line by
// line as it comes (docs/own-method.md):
//
//   E F        one line per improvement: evaluations so far, the new best objective
//   ...
//   E BITS     the last line: its evaluations in all, and its final solution, the
//              best it found, n digits 0/1 (blanks between them allowed)
//
// Blank lines are skipped and a line may end in CRLF. The reader checks the
// form and the order; the objective of the solution is the caller's to check.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mochila/wide.h"

// Why a run of a command fails, as the CSV's status column says it.
enum class external_failure {
    none,
    wrong_claim,  // its solution's objective is not its last improvement's
    over_budget,  // it counted more evaluations than its budget
    exit_status,  // it exited other than 0, or a signal it did not get from us ended it
    bad_output,   // what it printed breaks the protocol, or there was too much of it
    timeout,      // it outlived its time and was killed
};

// "ok", "wrong-claim", "over-budget", "exit-status", "bad-output", "timeout".
const char* failure_status(external_failure failure);

struct reported_improvement {
    long long evaluations = 0;
    wide_int fo = 0;
    double seconds = 0.0;  // when its line arrived, from the run's start
};

class protocol_reader {
  public:
    // For an instance of n items, under a budget of evaluations (none when
    // negative).
    protocol_reader(int n, long long budget);

    // One line, without its line end, that arrived at seconds. An improvement
    // is confirmed by the line after it (the last line is the solution);
    // confirmed ones are handed to the caller through take_confirmed. False,
    // with the failure and its message, on a line that breaks the protocol.
    bool line(std::string_view text, double seconds);
    // The improvements confirmed since the last call.
    std::vector<reported_improvement> take_confirmed();
    // At the end of the output: false, with the failure, when the last line is
    // not a solution of n items after at least one improvement.
    bool finish();

    external_failure failure() const { return failure_; }
    const std::string& message() const { return message_; }
    // After finish: the last improvement, the count in all and the solution.
    wide_int claimed_fo() const { return last_fo_; }
    long long evaluations() const { return final_evaluations_; }
    const std::vector<int>& solution() const { return solution_; }

  private:
    bool fail(external_failure failure, const std::string& message);
    bool confirm_pending();

    int n_;
    long long budget_;
    long long line_number_ = 0;
    bool has_pending_ = false;
    std::string pending_;
    long long pending_line_ = 0;
    double pending_seconds_ = 0.0;
    long long improvements_ = 0;
    long long last_evaluations_ = 0;
    wide_int last_fo_ = 0;
    std::vector<reported_improvement> confirmed_;
    long long final_evaluations_ = 0;
    std::vector<int> solution_;
    external_failure failure_ = external_failure::none;
    std::string message_;
};

// Most improvement lines a run may print; past them it fails (bad-output).
constexpr long long max_improvement_lines = 1000000;
