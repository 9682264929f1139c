// Generator of the classic families of 0-1 knapsack instances.
//
// For n items and a range R (integer division in R/10 and R/500; U(a, b) is an
// integer drawn uniformly in a..b; w = U(1, R) where not said otherwise):
//   uncorrelated                 w = U(1, R), p = U(1, R)
//   weakly-correlated            p = U(max(1, w - R/10), w + R/10)
//   strongly-correlated          p = w + R/10
//   inverse-strongly-correlated  p = U(1, R), w = p + R/10
//   almost-strongly-correlated   p = U(w + R/10 - R/500, w + R/10 + R/500)
//   subset-sum                   p = w
//   similar-weights              w = U(100000, 100100), p = U(1, 1000) (R unused)
// Capacity: C = floor(h / (H + 1) * W), W the sum of the weights, h in 1..H
// (instance h of a series of H), computed exactly in integers.
//
// The draws come from std::mt19937_64 seeded with the seed, item by item, the
// weight's draw before the benefit's (inverse-strongly-correlated draws only p),
// and are mapped to a..b by rejection sampling of our own, so that the same
// arguments give the same instance with any standard library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "mochila/instance_data.h"

enum class instance_family {
    uncorrelated,
    weakly_correlated,
    strongly_correlated,
    inverse_strongly_correlated,
    almost_strongly_correlated,
    subset_sum,
    similar_weights,
};

// The family of a name such as "strongly-correlated"; nothing for an unknown name.
std::optional<instance_family> parse_family(std::string_view name);

// The name of a family, as parse_family reads it.
const char* family_name(instance_family family);

// Every family name, separated by ", ", for help texts and messages.
std::string family_names();

struct generator_params {
    instance_family family = instance_family::uncorrelated;
    std::int64_t n = 100;       // items, 1..INT_MAX
    std::int64_t range = 1000;  // R >= 1, small enough that every value fits an int
    std::int64_t index = 1;     // h in 1..of
    std::int64_t of = 100;      // H >= 1
    std::uint64_t seed = 1;
};

// The largest R for which every benefit and weight of the family fits an int.
std::int64_t max_range(instance_family family);

// Empty when the parameters are valid; otherwise a message saying which one is
// wrong and what it may be.
std::string generator_params_error(const generator_params& params);

// The instance of these parameters, named
// "<family>_<n>_<R>_<h>_<H>_<seed>", without a known optimum.
// Throws std::invalid_argument with generator_params_error's message when the
// parameters are not valid. The readers refuse some valid ones (one item, an
// objective past 64 bits): generate checks what it draws as they do.
instance_data generate_instance(const generator_params& params);

// floor(index / (of + 1) * total_weight) in exact integer arithmetic, for
// 0 <= total_weight, 1 <= index <= of <= INT_MAX.
std::int64_t series_capacity(std::int64_t total_weight, std::int64_t index, std::int64_t of);
