#include "instances/generator.h"

#include <climits>
#include <random>
#include <stdexcept>

namespace {

struct family_entry {
    instance_family family;
    const char* name;
};

constexpr family_entry families[] = {
    {instance_family::uncorrelated, "uncorrelated"},
    {instance_family::weakly_correlated, "weakly-correlated"},
    {instance_family::strongly_correlated, "strongly-correlated"},
    {instance_family::inverse_strongly_correlated, "inverse-strongly-correlated"},
    {instance_family::almost_strongly_correlated, "almost-strongly-correlated"},
    {instance_family::subset_sum, "subset-sum"},
    {instance_family::similar_weights, "similar-weights"},
};

constexpr std::int64_t similar_weight_low = 100000;
constexpr std::int64_t similar_weight_high = 100100;
constexpr std::int64_t similar_benefit_high = 1000;

// The largest benefit or weight the family can draw with range R.
std::int64_t largest_value(instance_family family, std::int64_t r) {
    switch (family) {
        case instance_family::uncorrelated:
        case instance_family::subset_sum:
            return r;
        case instance_family::weakly_correlated:
        case instance_family::strongly_correlated:
        case instance_family::inverse_strongly_correlated:
            return r + r / 10;
        case instance_family::almost_strongly_correlated:
            return r + r / 10 + r / 500;
        case instance_family::similar_weights:
            break;
    }
    return similar_weight_high;
}

// Uniform in lo..hi (lo <= hi): the draws below 2^64 mod span are rejected, so
// that the rest split evenly over the span.
std::int64_t uniform(std::mt19937_64& rng, std::int64_t lo, std::int64_t hi) {
    std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    std::uint64_t threshold = (0 - span) % span;
    std::uint64_t x = rng();
    while (x < threshold) {
        x = rng();
    }
    return lo + static_cast<std::int64_t>(x % span);
}

// One item's weight and benefit, in the order of the formulas in the header.
void draw_item(std::mt19937_64& rng, instance_family family, std::int64_t r, std::int64_t& w,
               std::int64_t& p) {
    const std::int64_t tenth = r / 10;
    switch (family) {
        case instance_family::uncorrelated:
            w = uniform(rng, 1, r);
            p = uniform(rng, 1, r);
            return;
        case instance_family::weakly_correlated:
            w = uniform(rng, 1, r);
            p = uniform(rng, w - tenth < 1 ? 1 : w - tenth, w + tenth);
            return;
        case instance_family::strongly_correlated:
            w = uniform(rng, 1, r);
            p = w + tenth;
            return;
        case instance_family::inverse_strongly_correlated:
            p = uniform(rng, 1, r);
            w = p + tenth;
            return;
        case instance_family::almost_strongly_correlated:
            w = uniform(rng, 1, r);
            p = uniform(rng, w + tenth - r / 500, w + tenth + r / 500);
            return;
        case instance_family::subset_sum:
            w = uniform(rng, 1, r);
            p = w;
            return;
        case instance_family::similar_weights:
            w = uniform(rng, similar_weight_low, similar_weight_high);
            p = uniform(rng, 1, similar_benefit_high);
            return;
    }
}

}  // namespace

std::optional<instance_family> parse_family(std::string_view name) {
    for (const family_entry& entry : families) {
        if (name == entry.name) {
            return entry.family;
        }
    }
    return std::nullopt;
}

const char* family_name(instance_family family) {
    for (const family_entry& entry : families) {
        if (entry.family == family) {
            return entry.name;
        }
    }
    return "?";
}

std::string family_names() {
    std::string names;
    for (const family_entry& entry : families) {
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    }
    return names;
}

std::int64_t max_range(instance_family family) {
    // largest_value grows with R, so the bound is found by bisection.
    std::int64_t lo = 1;
    std::int64_t hi = INT_MAX;
    while (lo < hi) {
        std::int64_t mid = lo + (hi - lo + 1) / 2;
        if (largest_value(family, mid) <= INT_MAX) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

std::string generator_params_error(const generator_params& params) {
    if (params.n < 1 || params.n > INT_MAX) {
        return "o numero de itens n deve estar entre 1 e " + std::to_string(INT_MAX) +
               " (recebido " + std::to_string(params.n) + ")";
    }
    std::int64_t most = max_range(params.family);
    if (params.range < 1 || params.range > most) {
        return "a faixa R da familia " + std::string(family_name(params.family)) +
               " deve estar entre 1 e " + std::to_string(most) +
               ", para que pesos e beneficios caibam em int (recebido " +
               std::to_string(params.range) + ")";
    }
    if (params.of < 1 || params.of > INT_MAX) {
        return "o tamanho H da serie deve estar entre 1 e " + std::to_string(INT_MAX) +
               " (recebido " + std::to_string(params.of) + ")";
    }
    if (params.index < 1 || params.index > params.of) {
        return "o indice h da capacidade deve estar entre 1 e H = " + std::to_string(params.of) +
               " (recebido " + std::to_string(params.index) + ")";
    }
    return "";
}

instance_data generate_instance(const generator_params& params) {
    std::string error = generator_params_error(params);
    if (!error.empty()) {
        throw std::invalid_argument(error);
    }
    instance_data inst;
    inst.name = std::string(family_name(params.family)) + "_" + std::to_string(params.n) + "_" +
                std::to_string(params.range) + "_" + std::to_string(params.index) + "_" +
                std::to_string(params.of) + "_" + std::to_string(params.seed);
    std::size_t n = static_cast<std::size_t>(params.n);
    inst.weights.resize(n);
    inst.benefits.resize(n);
    std::mt19937_64 rng(params.seed);
    std::int64_t total_weight = 0;
    for (std::size_t i = 0; i < n; i++) {
        std::int64_t w = 0;
        std::int64_t p = 0;
        draw_item(rng, params.family, params.range, w, p);
        inst.weights[i] = static_cast<int>(w);
        inst.benefits[i] = static_cast<int>(p);
        total_weight += w;
    }
    inst.capacity = series_capacity(total_weight, params.index, params.of);
    return inst;
}

std::int64_t series_capacity(std::int64_t total_weight, std::int64_t index, std::int64_t of) {
    // index * W may pass 64 bits; with W = q (H + 1) + r the product splits
    // into index * q <= W and index * r < (H + 1)^2 <= 2^62.
    std::int64_t parts = of + 1;
    std::int64_t q = total_weight / parts;
    std::int64_t r = total_weight % parts;
    return index * q + index * r / parts;
}
