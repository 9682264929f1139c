// Tabu search: its trace file, its list, the aspiration rule and the end of the
// search when no move is admissible.
#include "metaheuristics/tabu_search.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "model/solution.h"
#include "runtime/io.h"
#include "runtime/random.h"
#include "runtime/run_context.h"
#include "runtime/vectors.h"
#include "support/test_support.h"
#include "support/text.h"
#include "support/tiny_instances.h"
#include "support/wide_instances.h"

namespace {

// Ten equal items of which three fill the knapsack: any three items are
// optimal, so a search started on three never improves.
const instance plateau = make_instance(std::vector<int>(10, 30), std::vector<int>(10, 10), 100);

struct search_run {
    std::vector<int> s;
    long long peso = 0;
    long long fo = 0;
    long long inviabilidade = 0;
    std::string out;
    std::string input_left;
};

search_run run_search(const instance& p, std::vector<int> s, const char* trace_path,
                      const std::string& input = "", int tabu_size = 7, int bt_max = 20) {
    run_state st = evaluated(p, std::move(s));
    console_capture console(input);
    tabu_search(p, st, tabu_parameters{tabu_size, bt_max, trace_path}, console.report());
    return {st.s, st.peso, static_cast<long long>(st.fo), st.inviabilidade, console.output(), console.remaining_input()};
}

struct trace_line {
    double seconds;
    int iter;
    long long fo;
};

std::vector<trace_line> read_trace(const std::string& text) {
    std::vector<trace_line> lines;
    for (const std::string& line : split_lines(text)) {
        trace_line t{};
        EXPECT_EQ(std::sscanf(line.c_str(), "%lf\t  %d\t  %lld", &t.seconds, &t.iter, &t.fo), 3)
            << line;
        lines.push_back(t);
    }
    return lines;
}

// The console text of each iteration, split at its "melhor vizinho" line.
std::vector<std::string> iterations_of(const std::string& out) {
    const std::string mark = "\ndelta do melhor vizinho";
    std::vector<std::string> parts;
    std::size_t at = out.find(mark);
    while (at != std::string::npos) {
        std::size_t next = out.find(mark, at + 1);
        parts.push_back(out.substr(at, next == std::string::npos ? next : next - at));
        at = next;
    }
    return parts;
}

std::vector<int> three_of_ten() {
    return {1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
}

TEST(TabuSearchPlateau, NeverImprovingRunWrites22TraceLinesAndKeepsTheStart) {
    scratch_dir dir;
    std::string path = dir.file("valordefoBT.out");
    dir.write("valordefoBT.out", "stale line\n");
    search_run r = run_search(plateau, three_of_ten(), path.c_str(), "ab");

    std::vector<trace_line> trace = read_trace(dir.read("valordefoBT.out"));
    ASSERT_EQ(trace.size(), 22u);
    for (int k = 0; k <= 20; k++) {
        EXPECT_EQ(trace[k].iter, k);
    }
    EXPECT_EQ(trace[0].fo, 30);
    EXPECT_EQ(trace[21].iter, 20);
    EXPECT_EQ(trace[21].fo, trace[20].fo);
    EXPECT_GE(trace[21].seconds, trace[20].seconds);
    EXPECT_EQ(iterations_of(r.out).size(), 20u);

    EXPECT_EQ(r.s, three_of_ten());
    EXPECT_EQ(r.fo, 30);
    EXPECT_EQ(r.peso, 90);
    EXPECT_EQ(r.inviabilidade, 0);
    EXPECT_NE(r.out.find("Saindo da Busca Tabu com fo_star = 30\n"
                         "peso dos objetos = 90 inviabilidade = 0 \n"
                         "Numero de solucoes analisadas = 20 \n"
                         "Numero de solucoes existentes = 1024 \n"
                         "******************************************** \n"),
              std::string::npos);
    EXPECT_EQ(r.input_left, "b") << "one pause";
}

TEST(TabuSearchPlateau, ListKeepsTheSevenNewestPositionsFromIterationEight) {
    search_run r = run_search(plateau, three_of_ten(), nullptr);
    std::vector<std::string> iterations = iterations_of(r.out);
    ASSERT_EQ(iterations.size(), 20u);
    std::vector<int> chosen;
    for (std::size_t k = 1; k <= iterations.size(); k++) {
        const std::string& it = iterations[k - 1];
        int pos = -1;
        ASSERT_EQ(
            std::sscanf(it.c_str(), "\ndelta do melhor vizinho = %*d melhor posicao = %d", &pos),
            1);
        chosen.push_back(pos);

        std::size_t first = chosen.size() > 8 ? chosen.size() - 8 : 0;
        std::string expected =
            format("Tamanho da lista tabu = %2d\n", static_cast<int>(chosen.size() - first));
        for (std::size_t e = first; e < chosen.size(); e++) {
            expected +=
                format("tabu[%2d]   posicao = %2d \n", static_cast<int>(e - first), chosen[e]);
        }
        if (k >= 8) {
            expected += "novo Tamanho da lista tabu =  7\n";
            for (std::size_t e = chosen.size() - 7; e < chosen.size(); e++) {
                expected += format("tabu[%2d]   posicao = %2d \n",
                                   static_cast<int>(e - (chosen.size() - 7)), chosen[e]);
            }
        }
        EXPECT_NE(it.find("\n" + expected), std::string::npos) << "iteration " << k << ":\n" << it;
        EXPECT_EQ(it.find("novo Tamanho") != std::string::npos, k >= 8) << "iteration " << k;
    }
}

TEST(TabuSearchPlateau, NullTracePathWritesNoFileAndStillInstallsTheBest) {
    scratch_dir dir;
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    search_run r = run_search(plateau, three_of_ten(), nullptr);
    std::filesystem::current_path(before);
    EXPECT_FALSE(dir.exists("valordefoBT.out"));
    EXPECT_EQ(r.fo, 30);
}

// Three items that all fit, worth 5, 5 and 3: from the empty knapsack the
// flips gain 5, 5 and 3.
struct aspiration_case {
    const char* name;
    std::vector<int> tabu;
    long long fo_star;
    int pos;  // -1: no admissible move
    long long delta;
};

void PrintTo(const aspiration_case& c, std::ostream* os) {
    *os << c.name;
}

class TabuAspiration : public ::testing::TestWithParam<aspiration_case> {};

TEST_P(TabuAspiration, BestAdmissibleMove) {
    const aspiration_case& c = GetParam();
    const instance p = make_instance({10, 10, 10}, {5, 5, 3}, 100);
    std::vector<int> s{0, 0, 0};
    tabu_list tabu;
    for (int pos : c.tabu) {
        tabu_append(pos, tabu);
    }
    int best_pos = 99;
    int best_bit = 99;
    console_capture console;
    long long delta = best_neighbour(s, p.n, 0, p.weights, p.benefits, p.penalty, p.capacity, 0,
                                     c.fo_star, best_pos, best_bit, tabu);
    EXPECT_EQ(console.output(), "delta =     5\ndelta =     5\ndelta =     3\n");
    EXPECT_EQ(s, (std::vector<int>{0, 0, 0}));
    if (c.pos < 0) {
        EXPECT_EQ(delta, nothing_recorded);
        EXPECT_EQ(best_pos, 99);
        EXPECT_EQ(best_bit, 99);
    } else {
        EXPECT_EQ(delta, c.delta);
        EXPECT_EQ(best_pos, c.pos);
        EXPECT_EQ(best_bit, 1);
    }
}

const aspiration_case aspiration_cases[] = {
    {"TieGoesToLowestIndex", {}, 0, 0, 5},
    {"TabuMoveBeatingBestIsTaken", {0}, 4, 0, 5},
    {"TabuMoveOnlyTyingBestIsRefused", {0}, 5, 1, 5},
    {"BothBestRefusedLeavesTheWorse", {1, 0}, 5, 2, 3},
    {"RepeatedEntryIsStillTabu", {0, 0}, 5, 1, 5},
    {"AllTabuAllAspire", {0, 1, 2}, 2, 0, 5},
    {"AllTabuNoneAspires", {2, 0, 1}, 5, -1, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, TabuAspiration, ::testing::ValuesIn(aspiration_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two items that both fit, a list that can hold both: from the optimum the
// search steps down twice, then every flip is tabu and only ties fo_star.
TEST(TabuSearchNoAdmissibleMove, LeavesTheLoopAndCountsTheIteration) {
    scratch_dir dir;
    std::string path = dir.file("valordefoBT.out");
    const instance p = make_instance({1, 1}, {1, 1}, 100);
    search_run r = run_search(p, {1, 1}, path.c_str());

    EXPECT_EQ(r.out,
              "\nIniciando a Busca Tabu com fo = 2\n"
              "peso dos objetos =  2 inviabilidade = 0 \n"
              "delta =    -1\n"
              "delta =    -1\n"
              "\ndelta do melhor vizinho = -1 melhor posicao = 0 valor bit = 0\n"
              "Tamanho da lista tabu =  1\n"
              "tabu[ 0]   posicao =  0 \n"
              "delta =     1\n"
              "delta =    -1\n"
              "\ndelta do melhor vizinho = -1 melhor posicao = 1 valor bit = 0\n"
              "Tamanho da lista tabu =  2\n"
              "tabu[ 0]   posicao =  0 \n"
              "tabu[ 1]   posicao =  1 \n"
              "delta =     1\n"
              "delta =     1\n"
              "********** Melhor Solucao Obtida *************** \n"
              "s[ 0]=1 \n"
              "s[ 1]=1 \n"
              "Saindo da Busca Tabu com fo_star = 2\n"
              "peso dos objetos =  2 inviabilidade = 0 \n"
              "Numero de solucoes analisadas = 3 \n"
              "Numero de solucoes existentes = 4 \n"
              "******************************************** \n");
    std::vector<trace_line> trace = read_trace(dir.read("valordefoBT.out"));
    ASSERT_EQ(trace.size(), 4u);
    int expected[][2] = {{0, 2}, {1, 1}, {2, 0}, {3, 0}};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(trace[k].iter, expected[k][0]) << "line " << k;
        EXPECT_EQ(trace[k].fo, expected[k][1]) << "line " << k;
    }
    EXPECT_EQ(r.s, (std::vector<int>{1, 1}));
    EXPECT_EQ(r.fo, 2);
    EXPECT_EQ(r.peso, 2);
}

TEST(TabuSearchTraceFile, CannotBeOpenedEndsTheRunAfterOnePause) {
    scratch_dir dir;
    std::filesystem::create_directory(dir.file("valordefoBT.out"));
    std::string path = dir.file("valordefoBT.out");
    const instance p = make_instance({1, 1}, {1, 1}, 100);
    run_state st = evaluated(p, {1, 0});
    tabu_parameters params;
    params.trace_path = path.c_str();
    console_capture console("xy");
    int status = run_to_status([&]() { tabu_search(p, st, params, console.report()); });
    EXPECT_EQ(status, 1) << "0 means the run went on";
    EXPECT_EQ(console.output(),
              "\nIniciando a Busca Tabu com fo = 1\n"
              "peso dos objetos =  1 inviabilidade = 0 \n"
              "O arquivo " +
                  path + " nao pode ser aberto");
    EXPECT_EQ(console.remaining_input(), "y");
}

// Between two searches the trace's name may come to lead elsewhere: each
// search writes to what the name leads to when it starts, emptied, as an open
// at that moment would.
struct between_searches_case {
    const char* name;
    void (*change)(const scratch_dir& dir);
    bool second_fails;
};

void PrintTo(const between_searches_case& c, std::ostream* os) {
    *os << c.name;
}

const between_searches_case between_searches_cases[] = {
    {"left alone", [](const scratch_dir&) {}, false},
    {"longer than the next search's lines",
     [](const scratch_dir& dir) { dir.write("valordefoBT.out", std::string(5000, 'x')); }, false},
    {"removed", [](const scratch_dir& dir) { std::filesystem::remove(dir.file("valordefoBT.out")); },
     false},
    {"moved away and replaced",
     [](const scratch_dir& dir) {
         std::filesystem::rename(dir.file("valordefoBT.out"), dir.file("old.out"));
         dir.write("valordefoBT.out", "other\n");
     },
     false},
    {"replaced by a folder",
     [](const scratch_dir& dir) {
         std::filesystem::rename(dir.file("valordefoBT.out"), dir.file("old.out"));
         std::filesystem::create_directory(dir.file("valordefoBT.out"));
     },
     true},
};

class TabuSearchTraceBetweenSearches : public ::testing::TestWithParam<between_searches_case> {};

TEST_P(TabuSearchTraceBetweenSearches, EachSearchWritesWhatTheNameLeadsToThen) {
    scratch_dir dir;
    const std::string path = dir.file("valordefoBT.out");
    search_run first = run_search(plateau, three_of_ten(), path.c_str(), "\n");
    const std::string first_trace = dir.read("valordefoBT.out");
    ASSERT_EQ(read_trace(first_trace).size(), 22u);
    GetParam().change(dir);

    // A shorter second search: its file must hold its own lines and nothing else.
    run_state st = evaluated(plateau, three_of_ten());
    tabu_parameters params;
    params.bt_max = 5;
    params.trace_path = path.c_str();
    console_capture console("\n");
    int status = run_to_status([&]() { tabu_search(plateau, st, params, console.report()); });
    if (GetParam().second_fails) {
        EXPECT_EQ(status, 1);
        EXPECT_NE(console.output().find("O arquivo " + path + " nao pode ser aberto"),
                  std::string::npos);
    } else {
        EXPECT_EQ(status, 0);
        std::vector<trace_line> second = read_trace(dir.read("valordefoBT.out"));
        ASSERT_EQ(second.size(), 7u);
        EXPECT_EQ(second.back().iter, 5);
    }
    if (dir.exists("old.out")) {
        EXPECT_EQ(dir.read("old.out"), first_trace) << "a file moved away is not written again";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TabuSearchTraceBetweenSearches,
                         ::testing::ValuesIn(between_searches_cases));

// Random starts, mostly far over the capacity, on twelve uneven items.
class TabuSearchRandomStart : public ::testing::TestWithParam<unsigned> {};

TEST_P(TabuSearchRandomStart, InstallsTheBestOfItsTraceWithConsistentFigures) {
    const instance& p = twelve_uneven_items();
    seed_generator(GetParam());
    std::vector<int> start(p.n);
    random_solution(start, p.n);
    scratch_dir dir;
    std::string path = dir.file("valordefoBT.out");
    search_run r = run_search(p, start, path.c_str());

    std::vector<trace_line> trace = read_trace(dir.read("valordefoBT.out"));
    ASSERT_GE(trace.size(), 22u);
    int best = trace[0].fo;
    int best_iter = 0;
    for (std::size_t k = 1; k + 1 < trace.size(); k++) {
        EXPECT_EQ(trace[k].iter, static_cast<int>(k));
        if (trace[k].fo > best) {
            best = trace[k].fo;
            best_iter = trace[k].iter;
        }
    }
    EXPECT_EQ(trace.back().iter, best_iter + 20);
    EXPECT_EQ(r.fo, best);
    EXPECT_EQ(r.peso, total_weight(r.s, p.n, p.weights));
    EXPECT_EQ(r.inviabilidade, excess(r.peso, p.capacity));
    EXPECT_EQ(r.fo, objective(r.s, p.n, p.benefits, r.inviabilidade, p.penalty));
    EXPECT_EQ(r.inviabilidade, 0) << "an infeasible solution is never the best here";
}

INSTANTIATE_TEST_SUITE_P(Seeds, TabuSearchRandomStart, ::testing::Values(1000u, 7u, 42u, 99u));

// Past 64 bits the search runs in 128-bit arithmetic: it ends on the best
// solution it met, with that solution's objective recomputed from its bits.
TEST(WideTabuSearch, LeavesTheObjectiveOfItsBestSolution) {
    parameter_values values;
    values.set("tabu_trace", std::string());
    expect_exact_wide_runs("tabu", values);
}

}  // namespace
