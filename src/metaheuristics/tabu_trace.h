// The tabu search's trace file: one line per iteration with the seconds, the
// iteration and the objective.
#pragma once

#include "model/wide.h"

// The trace file of one search, emptied when the search starts. Its lines are
// held back and written when the console writes out (before a read that would
// wait, before standard error, at the end, and when a buffer fills), so that
// whoever waits on the program, or finds it ended, finds every line traced so
// far. A regular file stays open from one search to the next and is emptied
// in place while the name still leads to it; a named pipe or a device is
// opened for one search and closed once its lines are out. A null path writes
// nothing. A file that cannot be opened or written fails the run (through the
// thread's run reporter) after its message and one pause; a line that fails
// when written late fails it with the console's text as it stood when that
// line was traced, as if written then.
class tabu_trace {
  public:
    explicit tabu_trace(const char* path);
    ~tabu_trace();
    tabu_trace(const tabu_trace&) = delete;
    tabu_trace& operator=(const tabu_trace&) = delete;

    void append(double seconds, long long fo, int iter);
    void append(double seconds, wide_int fo, int iter);

  private:
    bool on_ = false;
};
