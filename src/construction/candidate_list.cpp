#include "construction/candidate_list.h"

#include <cstring>
#include <limits>
#include <string_view>
#include <vector>
#include <new>

#include "core/io.h"
#include "core/memory.h"

double relative_benefit(long long benefit, int weight) {
    if (weight == 0) {
        return benefit > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return static_cast<double>(benefit) / static_cast<double>(weight);
}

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
        out_printf("Faltando memoria ...\n");
        end_run(1);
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
// Each line's text after "LC[pos]" depends only on the candidate, and a trace
// prints the same candidates over and over (the whole list after every step),
// so that text is formatted once per item and copied from then on.
constexpr std::size_t tail_room = min_text_buffer;  // the formatter's least buffer
struct line_tail {
    double ratio = 0;
    unsigned char length = 0;  // 0: not formatted yet
    char text[tail_room];
};
thread_local std::vector<line_tail> tails;
// Items beyond this are printed as they come: a trace of a list that long is
// out of reach anyway, and the cache stays under 10 MB.
constexpr int cached_items = 1 << 16;

void overflowed(text_buffer& buffer) {
    *static_cast<bool*>(buffer.context) = true;
    buffer.used = 0;
}

const line_tail& tail_of(const candidate& c) {
    if (static_cast<std::size_t>(c.item) >= tails.size()) {
        tails.resize(static_cast<std::size_t>(c.item) + 1);
    }
    line_tail& tail = tails[static_cast<std::size_t>(c.item)];
    if (tail.length == 0 || std::memcmp(&tail.ratio, &c.beneficio_relativo, sizeof(double)) != 0) {
        bool overflow = false;
        text_buffer text{tail.text, 0, sizeof tail.text, overflowed, &overflow};
        put(text, "]   objeto = ");
        put(text, padded{c.item, 2});
        put(text, "  beneficio_relativo = ");
        put(text, fixed{c.beneficio_relativo, 6, 2});
        put(text, " \n");
        // Far above any item's and ratio's length; a longer text is not kept.
        tail.length = overflow ? 0 : static_cast<unsigned char>(text.used);
        tail.ratio = c.beneficio_relativo;
    }
    return tail;
}
// "LC[pos" for a position of one or two digits, as %2d writes it, then the
// tail. Whole blocks are copied, since the buffer has room past the line and
// a copy of fixed length is cheaper than one of the line's.
void put_line(int pos, const line_tail& tail) {
    text_buffer& out = io_detail::begin_text();
    if (out.capacity < 5 + tail_room) {
        out_text("LC[", padded{pos, 2}, std::string_view(tail.text, tail.length));
        return;
    }
    char* to = out.room(5 + tail_room);
    std::memcpy(to, "LC[ ", 4);
    if (pos >= 10) {
        std::memcpy(to + 3, format_detail::digit_pairs + 2 * pos, 2);
    } else {
        to[4] = static_cast<char>('0' + pos);
    }
    if (tail.length <= 64) {
        std::memcpy(to + 5, tail.text, 64);
    } else {
        std::memcpy(to + 5, tail.text, tail_room);
    }
    out.used += 5 + tail.length;
    io_detail::end_text();
}
}  // namespace

void lc_print(const candidate_list& LC) {
    if (!output_enabled()) {
        return;
    }
    int pos = 0;
    for (const candidate& c : LC) {
        if (c.item >= 0 && c.item < cached_items) {
            const line_tail& tail = tail_of(c);
            if (tail.length > 0 && pos < 100) {
                put_line(pos, tail);
                pos++;
                continue;
            }
        }
        out_text("LC[", padded{pos, 2}, "]   objeto = ", padded{c.item, 2},
                 "  beneficio_relativo = ", fixed{c.beneficio_relativo, 6, 2}, " \n");
        pos++;
    }
    out_text("\n");
}
