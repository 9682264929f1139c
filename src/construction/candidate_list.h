// The candidate list LC of the constructions: one node per item, kept sorted
// by relative benefit, best first.
#pragma once

#include <list>
#include <vector>

#include "model/item_orders.h"

struct candidate {
    int item;
    double beneficio_relativo;  // benefit per unit of weight
};

// Head to tail: ratios never increase; among equal ratios the node inserted
// later stands first.
using candidate_list = std::list<candidate>;

// Links a node for item with its ratio before the first candidate whose ratio
// is not greater; on exhaustion the run fails with the list's message.
void lc_insert_sorted(const candidate& node, candidate_list& LC);
int lc_count(const candidate_list& LC);
// The candidate at 0-based position pos from the head, or LC.end() (after a
// message) when the list is shorter.
candidate_list::iterator lc_at(int pos, candidate_list& LC);
// Unlinks the node and frees it.
void lc_remove(candidate_list::iterator node, candidate_list& LC);
// One line per candidate from the head, then an empty line.
void lc_print(const candidate_list& LC);
