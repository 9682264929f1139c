// Driving a list of outputs through their steps (outputs/batch_output.h), as
// the batch and merge both do: those that take part, abandoned unless they
// completed; each checked, then opened; at the end finished and committed.
#pragma once

#include <vector>

#include "outputs/batch_output.h"

// The outputs that take part, in the list's order; those begun are
// abandoned, last first, unless the batch completes them.
class outputs_in_use {
  public:
    explicit outputs_in_use(const output_set& all);
    ~outputs_in_use();
    outputs_in_use(const outputs_in_use&) = delete;
    outputs_in_use& operator=(const outputs_in_use&) = delete;

    const std::vector<batch_output*>& list() const { return list_; }
    void completed() { completed_ = true; }

  private:
    std::vector<batch_output*> list_;
    bool completed_ = false;
};

// Each step over the list, stopping at the first refusal; it is reported
// with the program's name, and its exit status returned (0 when none).
int check_outputs(const std::vector<batch_output*>& outputs, const batch_plan& plan);
int open_outputs(const std::vector<batch_output*>& outputs, const batch_plan& plan);

// After the last instance: each output's closing contents; the mark of a
// batch the deadline stopped; then every file completed, backwards, so that
// one that holds another's (the page, first in the list) comes after it.
int complete_outputs(outputs_in_use& outputs, const batch_end& end);
