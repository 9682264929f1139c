// The tabu list: the positions flipped most recently, oldest at the front. A
// position can be listed more than once.
#pragma once

#include <list>

using tabu_list = std::list<int>;

// Adds position as the newest entry; when no memory is left for it, the run
// fails with the list's message.
void tabu_append(int position, tabu_list& list);
// Unlinks and frees one entry.
void tabu_remove(tabu_list::iterator entry, tabu_list& list);
int tabu_count(const tabu_list& list);
bool tabu_contains(int position, const tabu_list& list);
// One line per entry, oldest first, numbered from 0.
void tabu_print(const tabu_list& list);
