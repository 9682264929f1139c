// The hard classes 11-16 of the knapsack literature, made from their published
// definitions for the exact solver's tests and benchmark (the program's
// generator makes only the classic families). With w = U(1, R):
//   11-13 spanner span(2, 10): two items drawn uncorrelated (11), weakly (12)
//         or strongly (13) correlated, each weight and profit divided by
//         m + 1 = 11 (at least 1); every item is one of the two times U(1, 10)
//   14    multiple strongly correlated mstr(3R/10, 2R/10, 6):
//         p = w + 3R/10 when 6 divides w, else w + 2R/10
//   15    profit ceiling pceil(3): p = 3 ceil(w / 3)
//   16    circle circle(2/3): p = floor(2/3 sqrt(4 R^2 - (w - 2R)^2))
// Capacity as for the families: floor(h / (H + 1) * W).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "instances/generator.h"
#include "instances/instance_data.h"

namespace hard_classes {

// Uniform in lo..hi by rejection, the same on every standard library.
inline std::int64_t uniform(std::mt19937_64& rng, std::int64_t lo, std::int64_t hi) {
    std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    std::uint64_t threshold = (0 - span) % span;
    std::uint64_t x = rng();
    while (x < threshold) x = rng();
    return lo + static_cast<std::int64_t>(x % span);
}

inline const std::vector<int>& all() {
    static const std::vector<int> classes{11, 12, 13, 14, 15, 16};
    return classes;
}

inline std::string name(int c) {
    switch (c) {
        case 11: return "uncorrelated-spanner";
        case 12: return "weakly-correlated-spanner";
        case 13: return "strongly-correlated-spanner";
        case 14: return "multiple-strongly-correlated";
        case 15: return "profit-ceiling";
        default: return "circle";
    }
}

// Instance of class c (11..16) with n items, range r >= 10, the h-th of a
// series of H.
inline instance_data make(int c, std::int64_t n, std::int64_t r, std::int64_t h, std::int64_t of,
                          std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    instance_data inst;
    inst.name = name(c) + "_" + std::to_string(n) + "_" + std::to_string(r) + "_" +
                std::to_string(h) + "_" + std::to_string(of) + "_" + std::to_string(seed);
    inst.weights.resize(static_cast<std::size_t>(n));
    inst.benefits.resize(static_cast<std::size_t>(n));
    std::int64_t spanner_w[2] = {0, 0};
    std::int64_t spanner_p[2] = {0, 0};
    if (c <= 13) {
        for (int k = 0; k < 2; k++) {
            std::int64_t w = uniform(rng, 1, r);
            std::int64_t p = c == 11   ? uniform(rng, 1, r)
                             : c == 12 ? uniform(rng, std::max<std::int64_t>(1, w - r / 10), w + r / 10)
                                       : w + r / 10;
            spanner_w[k] = std::max<std::int64_t>(1, w / 11);
            spanner_p[k] = std::max<std::int64_t>(1, p / 11);
        }
    }
    std::int64_t total = 0;
    for (std::size_t j = 0; j < inst.weights.size(); j++) {
        std::int64_t w = 0;
        std::int64_t p = 0;
        if (c <= 13) {
            int k = static_cast<int>(uniform(rng, 0, 1));
            std::int64_t a = uniform(rng, 1, 10);
            w = a * spanner_w[k];
            p = a * spanner_p[k];
        } else {
            w = uniform(rng, 1, r);
            if (c == 14) {
                p = w + (w % 6 == 0 ? 3 * r / 10 : 2 * r / 10);
            } else if (c == 15) {
                p = 3 * ((w + 2) / 3);
            } else {
                double d = static_cast<double>(w - 2 * r);
                double rr = static_cast<double>(r);
                p = static_cast<std::int64_t>(2.0 / 3.0 * std::sqrt(4.0 * rr * rr - d * d));
            }
        }
        inst.weights[j] = static_cast<int>(w);
        inst.benefits[j] = static_cast<int>(p);
        total += w;
    }
    inst.capacity = series_capacity(total, h, of);
    return inst;
}

}  // namespace hard_classes
