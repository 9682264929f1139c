/*
 * Flags a line that outgrows its slot.
 */
#include "runtime/line_cache.h"

void line_cache_detail::overflowed(text_buffer& buffer) {
    *static_cast<bool*>(buffer.context) = true;
    // Later pieces are still written, so they need room.
    buffer.used = 0;
}
