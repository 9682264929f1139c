// Builds a feasible solution from the candidate list ordered by relative
// benefit: alpha 0 is greedy, larger alpha draws from a longer restricted list.
#pragma once

#include "model/instance.h"

// The new solution replaces the state's (s, peso, fo and inviabilidade). On
// exhaustion the run fails with the list's message.
void construct_solution(const instance& inst, run_state& state, double alpha);
