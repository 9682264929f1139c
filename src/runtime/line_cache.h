// Lines that a trace prints over and over with the same values (an item with
// its ratio, an item with its weight): each is formatted once into a slot and
// copied from there while the value it was made from stays the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/format.h"
#include "runtime/io.h"

struct cached_line {
    std::uint64_t key = 0;     // the value the text was made from
    unsigned char length = 0;  // 0: nothing kept
    char text[min_text_buffer];
};

// One slot per index (an item), up to line_cache_reach of them: a trace of
// more items than that is out of reach anyway, and the cache stays near 9 MB.
constexpr std::size_t line_cache_reach = 1 << 16;

class line_cache {
  public:
    // The slot for index, or nullptr beyond the cache's reach.
    cached_line* slot(long long index) {
        if (index < 0 || static_cast<std::size_t>(index) >= line_cache_reach) {
            return nullptr;
        }
        std::size_t at = static_cast<std::size_t>(index);
        if (at >= slots_.size()) {
            slots_.resize(at + 1);
        }
        return &slots_[at];
    }

  private:
    std::vector<cached_line> slots_;
};

namespace line_cache_detail {
void overflowed(text_buffer& buffer);
}

// Formats the pieces into the slot for key, unless it holds them already.
// Returns false (and keeps nothing) when the text does not fit the slot.
template <typename... Pieces>
bool fill_line(cached_line& line, std::uint64_t key, const Pieces&... pieces) {
    if (line.length > 0 && line.key == key) {
        return true;
    }
    bool overflow = false;
    text_buffer text{line.text, 0, sizeof line.text, line_cache_detail::overflowed, &overflow};
    (put(text, pieces), ...);
    line.length = overflow ? 0 : static_cast<unsigned char>(text.used);
    line.key = key;
    return line.length > 0;
}

// Appends the slot's text. A block of fixed length is copied (the buffer has
// room past the line), which is cheaper than a copy of the line's own length.
inline void put(text_buffer& out, const cached_line& line) {
    char* to = out.room(min_text_buffer);
    if (line.length <= 64) {
        std::memcpy(to, line.text, 64);
    } else {
        std::memcpy(to, line.text, min_text_buffer);
    }
    out.used += line.length;
}

// Writes the pieces as out_text does, from the cache's slot for index while
// it holds the text made for key; an index beyond the cache's reach, or a text
// too long for a slot, is formatted each time.
template <typename... Pieces>
void out_cached(line_cache& cache, long long index, std::uint64_t key, const Pieces&... pieces) {
    if (!output_enabled()) {
        return;
    }
    cached_line* line = cache.slot(index);
    if (line != nullptr && fill_line(*line, key, pieces...)) {
        out_text(*line);
    } else {
        out_text(pieces...);
    }
}

// The key of a double: its bits, so that equal keys mean the same printed text.
inline std::uint64_t key_of(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
