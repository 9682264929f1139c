#include "metaheuristics/tabu_list.h"

#include <new>

#include "runtime/io.h"
#include "runtime/memory.h"
#include "runtime/run_context.h"

void tabu_append(int position, tabu_list& list) {
    try {
        list.push_back(position);
    } catch (const std::bad_alloc&) {
        note_memory_exhausted("a lista tabu");
        throw method_failure{"Faltando memoria ...\n"};
    }
}

void tabu_remove(tabu_list::iterator entry, tabu_list& list) {
    list.erase(entry);
}

int tabu_count(const tabu_list& list) {
    return static_cast<int>(list.size());
}

bool tabu_contains(int position, const tabu_list& list) {
    for (int p : list) {
        if (p == position) {
            return true;
        }
    }
    return false;
}

void tabu_print(const tabu_list& list) {
    if (!output_enabled()) {
        return;
    }
    int place = 0;
    for (int p : list) {
        out_text("tabu[", padded{place, 2}, "]   posicao = ", padded{p, 2}, " \n");
        place++;
    }
}
