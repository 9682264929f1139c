#include "instances/generator.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "instances/single_file.h"
#include "support/printers.h"

namespace {

const instance_family all_families[] = {
    instance_family::uncorrelated,
    instance_family::weakly_correlated,
    instance_family::strongly_correlated,
    instance_family::inverse_strongly_correlated,
    instance_family::almost_strongly_correlated,
    instance_family::subset_sum,
    instance_family::similar_weights,
};

std::string family_test_name(const testing::TestParamInfo<instance_family>& info) {
    std::string name = family_name(info.param);
    for (char& c : name) {
        c = c == '-' ? '_' : c;
    }
    return name;
}

generator_params params_of(instance_family family, std::int64_t range = 1000) {
    generator_params p;
    p.family = family;
    p.n = 300;
    p.range = range;
    p.index = 3;
    p.of = 10;
    p.seed = 20261222;
    return p;
}

// Whether item i obeys the family's formula for range r.
bool obeys_formula(instance_family family, std::int64_t r, std::int64_t w, std::int64_t p) {
    auto in = [](std::int64_t v, std::int64_t lo, std::int64_t hi) { return lo <= v && v <= hi; };
    switch (family) {
        case instance_family::uncorrelated:
            return in(w, 1, r) && in(p, 1, r);
        case instance_family::weakly_correlated:
            return in(w, 1, r) && in(p, w - r / 10, w + r / 10) && p >= 1;
        case instance_family::strongly_correlated:
            return in(w, 1, r) && p == w + r / 10;
        case instance_family::inverse_strongly_correlated:
            return in(p, 1, r) && w == p + r / 10;
        case instance_family::almost_strongly_correlated:
            return in(w, 1, r) && in(p, w + r / 10 - r / 500, w + r / 10 + r / 500);
        case instance_family::subset_sum:
            return in(w, 1, r) && p == w;
        case instance_family::similar_weights:
            return in(w, 100000, 100100) && in(p, 1, 1000);
    }
    return false;
}

class GeneratedFamily : public testing::TestWithParam<instance_family> {};

TEST_P(GeneratedFamily, ObeysItsFormulaAndTheCapacityRule) {
    generator_params params = params_of(GetParam());
    instance_data inst = generate_instance(params);
    ASSERT_EQ(inst.weights.size(), 300u);
    ASSERT_EQ(inst.benefits.size(), 300u);
    std::int64_t total = 0;
    for (std::size_t i = 0; i < inst.weights.size(); i++) {
        EXPECT_TRUE(obeys_formula(GetParam(), params.range, inst.weights[i], inst.benefits[i]))
            << "item " << i << ": w " << inst.weights[i] << ", p " << inst.benefits[i];
        total += inst.weights[i];
    }
    EXPECT_EQ(inst.capacity, 3 * total / 11);
    EXPECT_FALSE(inst.known_optimum.has_value());
    EXPECT_TRUE(inst.known_solution.empty());
    EXPECT_EQ(inst.name, std::string(family_name(GetParam())) + "_300_1000_3_10_20261222");
}

TEST_P(GeneratedFamily, IsTheSameForTheSameArguments) {
    generator_params params = params_of(GetParam());
    instance_data a = generate_instance(params);
    instance_data b = generate_instance(params);
    EXPECT_EQ(a.weights, b.weights);
    EXPECT_EQ(a.benefits, b.benefits);
    EXPECT_EQ(a.capacity, b.capacity);
    params.seed++;
    instance_data other = generate_instance(params);
    EXPECT_NE(other.weights, a.weights);
}

// At the largest range allowed every value still fits an int (a wrapped one
// would be negative or break the formula).
TEST_P(GeneratedFamily, FitsAnIntAtTheLargestRange) {
    generator_params params = params_of(GetParam(), max_range(GetParam()));
    ASSERT_EQ(generator_params_error(params), "");
    instance_data inst = generate_instance(params);
    for (std::size_t i = 0; i < inst.weights.size(); i++) {
        ASSERT_TRUE(obeys_formula(GetParam(), params.range, inst.weights[i], inst.benefits[i]));
    }
    if (GetParam() != instance_family::similar_weights) {
        params.range++;
        EXPECT_NE(generator_params_error(params), "");
    }
}

TEST_P(GeneratedFamily, NameReadsBack) {
    EXPECT_EQ(parse_family(family_name(GetParam())), GetParam());
}

TEST_P(GeneratedFamily, RoundTripsThroughTheSingleFileFormat) {
    instance_data inst = generate_instance(params_of(GetParam()));
    instance_data back;
    std::string error;
    ASSERT_TRUE(read_single_file_bytes(single_file_text(inst), inst.name, back, error)) << error;
    EXPECT_EQ(back.name, inst.name);
    EXPECT_EQ(back.weights, inst.weights);
    EXPECT_EQ(back.benefits, inst.benefits);
    EXPECT_EQ(back.capacity, inst.capacity);
}

INSTANTIATE_TEST_SUITE_P(Families, GeneratedFamily, testing::ValuesIn(all_families),
                         family_test_name);

// Pinned so that a change to the engine, the mapping to a range or the order
// of the draws shows here (the values were also reproduced by a separate
// implementation of the engine and the rejection mapping).
TEST(GeneratedInstance, PinnedDraws) {
    generator_params params;
    params.family = instance_family::weakly_correlated;
    params.n = 6;
    params.range = 100;
    params.index = 1;
    params.of = 1;
    params.seed = 42;
    instance_data inst = generate_instance(params);
    EXPECT_EQ(inst.weights, (std::vector<int>{7, 51, 82, 37, 51, 96}));
    EXPECT_EQ(inst.benefits, (std::vector<int>{15, 59, 92, 27, 51, 86}));
    EXPECT_EQ(inst.capacity, 162);
}

TEST(GeneratorFamilies, UnknownNameIsNothing) {
    EXPECT_FALSE(parse_family("strongly correlated").has_value());
    EXPECT_FALSE(parse_family("").has_value());
    EXPECT_EQ(family_names(),
              "uncorrelated, weakly-correlated, strongly-correlated, inverse-strongly-correlated, "
              "almost-strongly-correlated, subset-sum, similar-weights");
}

TEST(GeneratorParams, InvalidOnesAreRefusedWithTheirMessage) {
    struct bad {
        generator_params params;
        std::string expected;
    };
    auto with = [](auto change) {
        generator_params p;
        change(p);
        return p;
    };
    const bad cases[] = {
        {with([](generator_params& p) { p.n = 0; }),
         "o numero de itens n deve estar entre 1 e 2147483647 (recebido 0)"},
        {with([](generator_params& p) { p.n = 1LL << 31; }),
         "o numero de itens n deve estar entre 1 e 2147483647 (recebido 2147483648)"},
        {with([](generator_params& p) { p.range = 0; }),
         "a faixa R da familia uncorrelated deve estar entre 1 e 2147483647, para que pesos e "
         "beneficios caibam em int (recebido 0)"},
        {with([](generator_params& p) {
             p.family = instance_family::strongly_correlated;
             p.range = INT_MAX;
         }),
         "a faixa R da familia strongly-correlated deve estar entre 1 e 1952257861, para que "
         "pesos e beneficios caibam em int (recebido 2147483647)"},
        {with([](generator_params& p) { p.of = 0; }),
         "o tamanho H da serie deve estar entre 1 e 2147483647 (recebido 0)"},
        {with([](generator_params& p) { p.index = 0; }),
         "o indice h da capacidade deve estar entre 1 e H = 100 (recebido 0)"},
        {with([](generator_params& p) { p.index = 101; }),
         "o indice h da capacidade deve estar entre 1 e H = 100 (recebido 101)"},
    };
    for (const bad& c : cases) {
        EXPECT_EQ(generator_params_error(c.params), c.expected);
        EXPECT_THROW(generate_instance(c.params), std::invalid_argument);
    }
}

TEST(SeriesCapacity, IsExactBeyondSixtyFourBitProducts) {
    __extension__ typedef __int128 wide;
    const std::int64_t totals[] = {0, 1, 10, 4611686014132420609LL, INT64_MAX};
    const std::int64_t series[][2] = {
        {1, 1}, {1, 100}, {99, 100}, {INT_MAX, INT_MAX}, {7, 2000000000}};
    for (std::int64_t total : totals) {
        for (const auto& s : series) {
            wide exact = static_cast<wide>(s[0]) * total / (s[1] + 1);
            EXPECT_EQ(series_capacity(total, s[0], s[1]), static_cast<std::int64_t>(exact))
                << total << " " << s[0] << "/" << s[1];
        }
    }
}

}  // namespace
