/*
 * Judges an instance by its item count first, then by the arithmetic its objective needs, and
 * words the refusal.
 */
#include "instances/usable.h"

usability check_usable(const std::vector<int>& weights, const std::vector<int>& benefits,
                       long long capacity, arithmetic_width widest) {
    if (weights.size() < static_cast<std::size_t>(min_items)) {
        return usability::too_few_items;
    }
    // Counted from weights alone: benefits is taken to be as long, as load_instance ensures by
    // allocating both with n.
    int n = static_cast<int>(weights.size());
    // At bits_128 the short circuit skips objective_width, so too_large cannot come out.
    bool fits = widest == arithmetic_width::bits_128 ||
                objective_width(weights, benefits, n, capacity) == arithmetic_width::bits_64;
    return fits ? usability::usable : usability::too_large;
}

std::string usability_message(usability verdict, std::size_t items) {
    switch (verdict) {
        case usability::too_few_items:
            // Only 1 takes the singular: 0 gives "0 itens".
            return "a instancia tem " + std::to_string(items) + (items == 1 ? " item" : " itens") +
                   "; os metodos precisam de ao menos " + std::to_string(min_items) + ".";
        case usability::too_large:
            return "Instancia grande demais para aritmetica de 64 bits.";
        case usability::usable:
            break;
    }
    return "";
}
