#include "construction/grasp.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/random.h"
#include "support/test_support.h"

namespace {

// Candidates in list order 1, 0, 2, 3. With alpha 0.5 only the first pick of a
// construction is random (between items 1 and 0); every later list is too
// short to draw from more than its head. Taking item 0 first fills the
// knapsack for fo 90, taking item 1 first leaves room for nothing else: fo 10.
class Grasp : public ::testing::Test {
  protected:
    const int n = 4;
    const int capacity = 100;
    const std::vector<int> weights{100, 10, 100, 100};
    const std::vector<int> benefits{90, 10, 1, 1};
    const int penalty = 310;

    std::vector<int> s = std::vector<int>(4, 0);
    std::vector<int> grasp_best = std::vector<int>(4, 0);
    int fo = 0;
    int peso = 0;
    int inviabilidade = 0;
    int grasp_best_fo = -2147483647;

    std::string use() {
        console_capture console;
        grasp(n, s, benefits, weights, capacity, penalty, peso, fo, inviabilidade, grasp_best,
              grasp_best_fo);
        return console.output();
    }

    // The fo of the constructions that a use started at this generator state
    // will make, read off an independent copy of the engine: each construction
    // takes one draw per item and only its first draw matters.
    static std::vector<int> constructions_ahead(std::mt19937& engine) {
        std::vector<int> values;
        for (int k = 0; k < 2; k++) {
            values.push_back((engine() >> 1) % 2 == 1 ? 90 : 10);
            engine.discard(3);
        }
        return values;
    }
};

TEST_F(Grasp, KeepsAnEarlierBetterBestAcrossUses) {
    // Seed 3 makes the first use find 90 and then 10, the second use 10 twice.
    std::mt19937 reference(3);
    ASSERT_EQ(constructions_ahead(reference), (std::vector<int>{90, 10}));
    ASSERT_EQ(constructions_ahead(reference), (std::vector<int>{10, 10}));
    seed_generator(3);

    std::string first = use();
    EXPECT_EQ(grasp_best_fo, 90);
    EXPECT_EQ(grasp_best, (std::vector<int>{1, 0, 0, 0}));

    // Later options may leave another current solution behind.
    s = {0, 1, 0, 0};
    fo = 10;
    peso = 10;
    std::string second = use();
    EXPECT_EQ(grasp_best_fo, 90);
    EXPECT_EQ(s, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(fo, 90);
    EXPECT_EQ(peso, 100);
    EXPECT_EQ(inviabilidade, 0);

    std::string closing =
        "funcao objetivo saindo do GRASP =  90 \n"
        "peso dos objetos = 100 inviabilidade = 0 \n";
    for (const std::string* trace : {&first, &second}) {
        ASSERT_GE(trace->size(), closing.size());
        EXPECT_EQ(trace->substr(trace->size() - closing.size()), closing);
        EXPECT_EQ(trace->find("\n Construindo nova solucao ...\n"), 0u);
        EXPECT_NE(trace->find("\n Construindo nova solucao ...\n", 1), std::string::npos);
    }
}

TEST_F(Grasp, FirstUseInstallsItsBestConstructionWithConsistentFigures) {
    // Seeds 1 to 6 and 1000 reach 90 at one try or both; seed 10 gets 10 twice.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 10u, 1000u}) {
        std::mt19937 reference(seed);
        std::vector<int> ahead = constructions_ahead(reference);
        int expected = ahead[0] > ahead[1] ? ahead[0] : ahead[1];
        seed_generator(seed);
        grasp_best_fo = -2147483647;
        inviabilidade = 55;
        use();
        EXPECT_EQ(grasp_best_fo, expected) << "seed " << seed;
        EXPECT_EQ(fo, expected);
        EXPECT_EQ(s, grasp_best);
        EXPECT_EQ(s,
                  expected == 90 ? (std::vector<int>{1, 0, 0, 0}) : (std::vector<int>{0, 1, 0, 0}));
        EXPECT_EQ(peso, expected == 90 ? 100 : 10);
        EXPECT_EQ(inviabilidade, 0);
    }
}

TEST_F(Grasp, ABetterConstructionReplacesTheEarlierBest) {
    // A weaker best from an earlier use; the constructions of this one beat it.
    grasp_best = {0, 0, 1, 0};
    grasp_best_fo = 1;
    seed_generator(3);
    use();
    EXPECT_EQ(grasp_best_fo, 90);
    EXPECT_EQ(s, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(peso, 100);
}

}  // namespace
