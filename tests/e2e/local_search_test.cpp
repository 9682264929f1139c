// The real binary: a random or greedy start followed by each local search of
// the menu, checked byte for byte.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/menu_text.h"
#include "support/reports.h"
#include "support/test_support.h"

namespace {

const std::string descent_1_title = method_title("descida1");
const std::string descent_2_title = method_title("descida2");
const std::string rd = method_title("randomica");
const std::string rna = method_title("nao-ascendente");
const std::string vnd = method_title("vnd");

// Thirteen items, the other 37 weigh and earn nothing. Item 12 earns nothing
// but weighs 3, so taking it out is a zero move that changes the weight.
const std::vector<int> weights = {30, 40, 50, 20, 10, 60, 25, 35, 45, 15, 55, 5, 3};
const std::vector<int> benefits = {10, 25, 30, 8, 6, 40, 12, 20, 28, 9, 33, 6, 0};

// The menu's instance has room for 100.
std::string report(const std::string& title, long long fo, long long peso) {
    return report_block(title, fo, peso, 100);
}

// One sample line per delta; only a positive delta restarts the count.
std::string trace(const std::vector<int>& deltas) {
    std::string text;
    int iter = 0;
    for (long long delta : deltas) {
        text += "\niter = " + std::to_string(iter) + " | delta = " + std::to_string(delta);
        iter = delta > 0 ? 0 : iter + 1;
    }
    return text;
}

// From the random start (weight 190, 90 over the capacity): five strict gains,
// then 101 samples without one. No real item has a zero move on this walk, so
// both random walks print the same samples.
const std::vector<int> walk_from_random = {
    0,   0,      0,    3924,  23540, 0, -9813, 0,      0,   0,      0,      0,     0,      0,
    0,   0,      0,    0,     0,     0, 0,     -13735, 0,   0,      0,      0,     0,      0,
    0,   0,      7830, 6,     0,     0, -10,   0,      -25, 0,      0,      0,     0,      0,
    0,   8,      0,    -5886, 0,     0, 0,     -6,     0,   0,      0,      0,     0,      0,
    0,   0,      0,    0,     0,     0, 0,     0,      0,   0,      -5886,  0,     -23540, -13735,
    -10, -19620, 0,    0,     0,     0, -1179, -1959,  0,   0,      -23540, 0,     0,      0,
    0,   0,      0,    0,     -10,   0, 0,     0,      0,   -17657, 0,      0,     0,      -19620,
    0,   0,      0,    0,     0,     0, 0,     0,      0,   -1179,  0,      -1179, 0,      -19620,
    0,   0,      0,    0,     -10,   0, 0,     0,      0,   0,      0,      -1959, 0,      0,
    0,   -9813,  0,    -25,   0,     0, 0,     0,      0,   0,      0,      0,     0,      -8,
    0,   0,      0,    0,     0};

// From the greedy start nothing improves. The non-ascent walk takes item 12
// out on a zero move, so its last samples see 3 units more room.
const std::vector<int> descent_from_greedy = {
    0,      0,  0,  -6,     -40,   0,   -7062,  0,      0,   0,      0,     0,      0, 0,     0,
    0,      0,  0,  0,      0,     0,   -10984, 0,      0,   0,      0,     0,      0, 0,     0,
    -16869, -6, 0,  0,      -9029, 0,   -12944, 0,      0,   0,      0,     0,      0, -5101, 0,
    -9,     0,  0,  0,      -6,    0,   0,      0,      0,   0,      0,     0,      0, 0,     0,
    0,      0,  0,  0,      0,     0,   -9,     0,      -40, -10984, -9029, -16869, 0, 0,     0,
    0,      0,  -6, 0,      0,     -40, 0,      0,      0,   0,      0,     0,      0, -9029, 0,
    0,      0,  0,  -14906, 0,     0,   0,      -16869, 0,   0,      0};

std::vector<int> non_ascent_from_greedy() {
    std::vector<int> deltas = descent_from_greedy;
    deltas[88] = -7850;
    deltas[93] = -13727;
    deltas[97] = -15690;
    return deltas;
}

const std::string random_start =
    "Solucao aleatoria:\npeso dos objetos = 190 inviabilidade = 90 \n"
    "funcao objetivo = -35259 \n";
const std::string greedy_start =
    "Solucao construida de forma gulosa:\nfuncao objetivo =  61 \n"
    "peso dos objetos = 93 inviabilidade = 0 \n";

struct session_case {
    const char* name;
    bool greedy;
    std::string option;  // the replies after the start
    std::string method_output;
};

void PrintTo(const session_case& c, std::ostream* os) {
    *os << c.name;
}

const session_case session_cases[] = {
    {"random_then_descent_1", false, "2\n1\n", descent_menu + report(descent_1_title, 61, 100)},
    {"random_then_descent_2", false, "2\n2\n", descent_menu + report(descent_2_title, 61, 100)},
    {"random_then_random_descent", false, "3\n", trace(walk_from_random) + report(rd, 49, 100)},
    {"random_then_random_non_ascent", false, "4\n", trace(walk_from_random) + report(rna, 49, 100)},
    // The first descent improves, so it runs again before the pair-flip descent.
    {"random_then_vnd", false, "9\n",
     report(descent_1_title, 61, 100) + report(descent_1_title, 61, 100) +
         report(descent_2_title, 61, 100) + report(vnd, 61, 100)},
    {"greedy_then_descent_1", true, "2\n1\n", descent_menu + report(descent_1_title, 61, 93)},
    {"greedy_then_descent_2", true, "2\n2\n", descent_menu + report(descent_2_title, 61, 93)},
    {"greedy_then_random_descent", true, "3\n", trace(descent_from_greedy) + report(rd, 61, 93)},
    {"greedy_then_random_non_ascent", true, "4\n",
     trace(non_ascent_from_greedy()) + report(rna, 61, 90)},
    {"greedy_then_vnd", true, "9\n",
     report(descent_1_title, 61, 93) + report(descent_2_title, 61, 93) + report(vnd, 61, 93)},
};

class LocalSearchSession : public testing::TestWithParam<session_case> {};

TEST_P(LocalSearchSession, PrintsTheMethodsTraceAndReportBetweenTheMenus) {
    const session_case& c = GetParam();
    scratch_dir dir;
    dir.write_instance(weights, benefits);
    program_result r =
        run_mochila(dir, std::string(c.greedy ? "1\n1\n" : "1\n3\n") + c.option + "0\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string head = main_menu + initial_menu;
    std::string tail =
        (c.greedy ? greedy_start : random_start) + main_menu + c.method_output + main_menu;
    if (c.greedy) {
        // The construction's own trace lies between these two.
        ASSERT_GE(r.out.size(), head.size() + tail.size());
        EXPECT_EQ(r.out.substr(0, head.size()), head);
        EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    } else {
        EXPECT_EQ(r.out, head + tail);
    }
}

INSTANTIATE_TEST_SUITE_P(StartsAndOptions, LocalSearchSession, testing::ValuesIn(session_cases),
                         [](const testing::TestParamInfo<session_case>& info) {
                             return std::string(info.param.name);
                         });

// Each option leaves its result behind for the next: after the VND the
// pair-flip descent starts from its solution and finds nothing left to do.
TEST(LocalSearchChain, NextOptionStartsFromThePreviousResult) {
    scratch_dir dir;
    dir.write_instance(weights, benefits);
    program_result r = run_mochila(dir, "1\n3\n9\n2\n2\n0\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, main_menu + initial_menu + random_start + main_menu +
                         report(descent_1_title, 61, 100) + report(descent_1_title, 61, 100) +
                         report(descent_2_title, 61, 100) + report(vnd, 61, 100) + main_menu +
                         descent_menu + report(descent_2_title, 61, 100) + main_menu);
}

}  // namespace
