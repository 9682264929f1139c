#include "construction/candidate_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

std::vector<int> items_of(const candidate_list& LC) {
    std::vector<int> items;
    for (const candidate& c : LC) {
        items.push_back(c.item);
    }
    return items;
}

// Inserts one node per ratio, in index order, as the construction does.
candidate_list build(const std::vector<double>& ratios) {
    candidate_list LC;
    for (int i = 0; i < static_cast<int>(ratios.size()); i++) {
        lc_insert_sorted(candidate{i, ratios[i]}, LC);
    }
    return LC;
}

struct ratio_case {
    int benefit;
    int weight;
    double expected;
};

void PrintTo(const ratio_case& c, std::ostream* os) {
    *os << c.benefit << " / " << c.weight;
}

class RelativeBenefit : public ::testing::TestWithParam<ratio_case> {};

TEST_P(RelativeBenefit, IsARealDivisionAndNeverNaN) {
    const ratio_case& c = GetParam();
    double r = relative_benefit(c.benefit, c.weight);
    EXPECT_FALSE(std::isnan(r));
    EXPECT_EQ(r, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RelativeBenefit,
                         ::testing::Values(ratio_case{3, 2, 1.5}, ratio_case{1, 3, 1.0 / 3.0},
                                           ratio_case{0, 5, 0.0}, ratio_case{7, 0, inf},
                                           ratio_case{0, 0, 0.0}),
                         [](const ::testing::TestParamInfo<ratio_case>& info) {
                             return "benefit_" + std::to_string(info.param.benefit) + "_weight_" +
                                    std::to_string(info.param.weight);
                         });

struct order_case {
    const char* name;
    std::vector<double> ratios;
    std::vector<int> expected;
};

void PrintTo(const order_case& c, std::ostream* os) {
    *os << c.name;
}

class InsertSorted : public ::testing::TestWithParam<order_case> {};

TEST_P(InsertSorted, KeepsRatiosDescendingWithLaterTiesFirst) {
    const order_case& c = GetParam();
    candidate_list LC = build(c.ratios);
    EXPECT_EQ(items_of(LC), c.expected);
    EXPECT_EQ(lc_count(LC), static_cast<int>(c.ratios.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertSorted,
    ::testing::Values(order_case{"ascending", {1.0, 2.0, 3.0}, {2, 1, 0}},
                      order_case{"descending", {3.0, 2.0, 1.0}, {0, 1, 2}},
                      order_case{"middle", {3.0, 1.0, 2.0}, {0, 2, 1}},
                      order_case{
                          "ties_higher_index_first", {2.0, 1.0, 2.0, 1.0, 2.0}, {4, 2, 0, 3, 1}},
                      order_case{"weightless_items", {1.5, inf, 0.0, inf, 0.0}, {3, 1, 0, 4, 2}},
                      // An unordered comparison stops the walk at once.
                      order_case{"nan_goes_to_head", {3.0, 2.0, std::nan("")}, {2, 0, 1}}),
    [](const ::testing::TestParamInfo<order_case>& info) { return info.param.name; });

TEST(CandidateList, AtFindsEachPositionAndReportsOnesPastTheEnd) {
    candidate_list LC = build({3.0, 2.0, 1.0});
    console_capture console;
    for (int pos = 0; pos < 3; pos++) {
        candidate_list::iterator it = lc_at(pos, LC);
        ASSERT_NE(it, LC.end());
        EXPECT_EQ(it->item, pos);
    }
    EXPECT_EQ(console.output(), "");
    EXPECT_EQ(lc_at(3, LC), LC.end());
    EXPECT_EQ(console.output(), "Registro nao encontrado.\n");

    candidate_list empty;
    console.clear();
    EXPECT_EQ(lc_at(0, empty), empty.end());
    EXPECT_EQ(console.output(), "Registro nao encontrado.\n");
}

TEST(CandidateList, RemoveUnlinksHeadTailAndMiddle) {
    candidate_list LC = build({5.0, 4.0, 3.0, 2.0, 1.0});
    console_capture console;
    lc_remove(lc_at(0, LC), LC);
    EXPECT_EQ(items_of(LC), (std::vector<int>{1, 2, 3, 4}));
    lc_remove(lc_at(3, LC), LC);
    EXPECT_EQ(items_of(LC), (std::vector<int>{1, 2, 3}));
    lc_remove(lc_at(1, LC), LC);
    EXPECT_EQ(items_of(LC), (std::vector<int>{1, 3}));
    lc_remove(lc_at(1, LC), LC);
    lc_remove(lc_at(0, LC), LC);
    EXPECT_EQ(lc_count(LC), 0);
    // The emptied list takes new nodes as head and tail again.
    lc_insert_sorted(candidate{7, 1.0}, LC);
    EXPECT_EQ(items_of(LC), (std::vector<int>{7}));
    EXPECT_EQ(console.output(), "");
}

TEST(CandidateList, PrintListsEveryCandidateThenABlankLine) {
    candidate_list LC;
    lc_insert_sorted(candidate{3, 1.5}, LC);
    lc_insert_sorted(candidate{12, inf}, LC);
    lc_insert_sorted(candidate{7, 0.0}, LC);
    lc_insert_sorted(candidate{40, 1.0 / 3.0}, LC);
    console_capture console;
    lc_print(LC);
    EXPECT_EQ(console.output(),
              "LC[ 0]   objeto = 12  beneficio_relativo = inf \n"
              "LC[ 1]   objeto =  3  beneficio_relativo = 1.500000 \n"
              "LC[ 2]   objeto = 40  beneficio_relativo = 0.333333 \n"
              "LC[ 3]   objeto =  7  beneficio_relativo = 0.000000 \n"
              "\n");

    candidate_list empty;
    console.clear();
    lc_print(empty);
    EXPECT_EQ(console.output(), "\n");
}

// Each line's text is kept per item between prints: a later print with other
// ratios for the same items (another instance), long numbers and positions
// beyond two digits must still read as printf writes them.
TEST(CandidateList, PrintAgreesWithPrintfWhenItemsChangeRatios) {
    auto expected_for = [](const candidate_list& LC) {
        std::string text;
        int pos = 0;
        char line[256];
        for (const candidate& c : LC) {
            std::snprintf(line, sizeof line, "LC[%2d]   objeto = %2d  beneficio_relativo = %2f \n", pos++,
                          c.item, c.beneficio_relativo);
            text += line;
        }
        return text + "\n";
    };
    const std::vector<std::vector<double>> rounds = {
        {1.5, 0.25, 3.0},
        {0.75, 0.25, 1e15},  // item 0 changes, item 1 keeps its ratio
        {-2.5, inf, 123456789.125, 1.0 / 7.0},
    };
    console_capture console;
    for (const std::vector<double>& ratios : rounds) {
        candidate_list LC = build(ratios);
        console.clear();
        lc_print(LC);
        EXPECT_EQ(console.output(), expected_for(LC));
    }
    std::vector<double> many;
    for (int i = 0; i < 130; i++) {
        many.push_back(1.0 / (i + 1));
    }
    candidate_list LC = build(many);
    lc_insert_sorted(candidate{2147483647, 0.0001}, LC);
    console.clear();
    lc_print(LC);
    EXPECT_EQ(console.output(), expected_for(LC));
}

}  // namespace
