#include "construction/candidate_list.h"

#include <cstring>
#include <new>

#include "runtime/io.h"
#include "runtime/line_cache.h"
#include "runtime/memory.h"
#include "runtime/run_context.h"

void lc_insert_sorted(const candidate& node, candidate_list& LC) {
    auto it = LC.begin();
    // Written as "not greater" so that an unordered comparison also stops the walk.
    while (it != LC.end() && it->beneficio_relativo > node.beneficio_relativo) {
        ++it;
    }
    try {
        LC.insert(it, node);
    } catch (const std::bad_alloc&) {
        note_memory_exhausted("a lista de candidatos");
        throw method_failure{"Faltando memoria ...\n"};
    }
}

int lc_count(const candidate_list& LC) {
    int count = 0;
    for (auto it = LC.begin(); it != LC.end(); ++it) {
        count++;
    }
    return count;
}

candidate_list::iterator lc_at(int pos, candidate_list& LC) {
    auto it = LC.begin();
    for (int k = 0; k < pos && it != LC.end(); k++) {
        ++it;
    }
    if (pos < 0 || it == LC.end()) {
        out_printf("Registro nao encontrado.\n");
        return LC.end();
    }
    return it;
}

void lc_remove(candidate_list::iterator node, candidate_list& LC) {
    LC.erase(node);
}

namespace {
// Each line's text after "LC[pos" depends only on the candidate, and a trace
// prints the same candidates over and over (the whole list after every step).
thread_local line_cache tails;

// "LC[pos" for a position of one or two digits, as %2d writes it.
void put_position(text_buffer& out, int pos) {
    char* to = out.room(5);
    std::memcpy(to, "LC[ ", 4);
    if (pos >= 10) {
        std::memcpy(to + 3, format_detail::digit_pairs + 2 * pos, 2);
    } else {
        to[4] = static_cast<char>('0' + pos);
    }
    out.used += 5;
}
}  // namespace

void lc_print(const candidate_list& LC) {
    if (!output_enabled()) {
        return;
    }
    int pos = 0;
    for (const candidate& c : LC) {
        // The position and the tail in one call, not out_cached after the
        // position: the list is most of a construction's trace.
        cached_line* tail = pos < 100 ? tails.slot(c.item) : nullptr;
        if (tail != nullptr &&
            fill_line(*tail, key_of(c.beneficio_relativo), "]   objeto = ", padded{c.item, 2},
                      "  beneficio_relativo = ", fixed{c.beneficio_relativo, 6, 2}, " \n")) {
            text_buffer& out = io_detail::begin_text();
            put_position(out, pos);
            put(out, *tail);
            io_detail::end_text();
            pos++;
            continue;
        }
        out_text("LC[", padded{pos, 2}, "]   objeto = ", padded{c.item, 2},
                 "  beneficio_relativo = ", fixed{c.beneficio_relativo, 6, 2}, " \n");
        pos++;
    }
    out_text("\n");
}
