#include "instances/usable.h"

#include "model/instance.h"

usability check_usable(const std::vector<int>& weights, const std::vector<int>& benefits,
                       long long capacity) {
    if (weights.size() < static_cast<std::size_t>(min_items)) {
        return usability::too_few_items;
    }
    int n = static_cast<int>(weights.size());
    return fits_64_bit_arithmetic(weights, benefits, n, capacity) ? usability::usable
                                                                  : usability::too_large;
}

std::string usability_message(usability verdict, std::size_t items) {
    switch (verdict) {
        case usability::too_few_items:
            return "a instancia tem " + std::to_string(items) + (items == 1 ? " item" : " itens") +
                   "; os metodos precisam de ao menos " + std::to_string(min_items) + ".";
        case usability::too_large:
            return "Instancia grande demais para aritmetica de 64 bits.";
        case usability::usable:
            break;
    }
    return "";
}
