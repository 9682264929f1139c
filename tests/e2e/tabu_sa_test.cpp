// The real binary running tabu search and simulated annealing from the menu:
// console trace, trace file, closing report and exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/menu_text.h"
#include "support/reports.h"
#include "support/test_support.h"
#include "support/text.h"
#include "support/tiny_instances.h"
#include "support/wide_instances.h"

namespace {

const std::string random_start_report =
    "Solucao aleatoria:\n"
    "peso dos objetos = 324 inviabilidade = 224 \n"
    "funcao objetivo = -171424 \n";

// Fifty uneven items, far more than the knapsack holds.
void write_uneven_instance(const scratch_dir& dir) {
    std::vector<int> weights;
    std::vector<int> benefits;
    for (int i = 0; i < 50; i++) {
        weights.push_back(1 + (i * 17 + 5) % 29);
        benefits.push_back(1 + (i * 23 + 11) % 37);
    }
    dir.write_instance(weights, benefits);
}

// A fingerprint of a long trace (64-bit FNV-1a).
std::uint64_t fingerprint(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// The solution written as one digit per item.
std::string listing(const std::string& bits) {
    std::vector<int> s;
    for (char bit : bits) {
        s.push_back(bit - '0');
    }
    return solution_listing(s);
}

struct session_case {
    const char* name;
    const char* input;
    // What precedes the method's trace: the start's report and the main menu;
    // when whole, it is all of the output after the first two menus.
    std::string before;
    bool before_is_whole;
    std::string trace_head;
    std::string trace_middle;  // a passage that must appear somewhere in the trace
    std::string closing_banner;
    std::string best;
    std::string closing;
    std::size_t trace_lines;
    std::uint64_t trace_fingerprint;
    // (iteration, objective) of each line of the trace file; none: no file.
    std::vector<std::pair<int, int>> trace_file;
};

const std::string tabu_banner = "********** Melhor Solucao Obtida *************** \n";
const std::string sa_banner = "********* Melhor Solucao obtida pelo SA ************** \n";
const std::string all_solutions = "Numero de solucoes existentes = 1125899906842625 \n";

// The expected figures were worked out independently of the program from the
// generator's draws at seed 1000.
const session_case session_cases[] = {
    {"GreedyThenTabuNeverImproves",
     "1\n1\n5\n0\n",
     "Solucao construida de forma gulosa:\n"
     "funcao objetivo = 386 \n"
     "peso dos objetos = 98 inviabilidade = 0 \n" +
         main_menu,
     false,
     "\nIniciando a Busca Tabu com fo = 386\n"
     "peso dos objetos = 98 inviabilidade = 0 \n"
     "delta =   -12\n",
     "\ndelta do melhor vizinho = -4 melhor posicao = ",
     tabu_banner,
     "10000101011010000100001000010100001010110100001000",
     "Saindo da Busca Tabu com fo_star = 386\n"
     "peso dos objetos = 98 inviabilidade = 0 \n"
     "Numero de solucoes analisadas = 20 \n" +
         all_solutions + "******************************************** \n",
     1355,
     0xebffabf197d609c2ull,
     {{0, 386},  {1, 382},  {2, 370},  {3, 379},  {4, 366},  {5, 350},  {6, 372},  {7, 355},
      {8, 335},  {9, 339},  {10, 318}, {11, 330}, {12, 321}, {13, 337}, {14, 315}, {15, 346},
      {16, 321}, {17, 341}, {18, 362}, {19, 379}, {20, 375}, {20, 375}}},
    {"RandomThenTabuClimbsOutOfTheOverload",
     "1\n3\n5\n0\n",
     random_start_report + main_menu,
     true,
     "\nIniciando a Busca Tabu com fo = -171424\n"
     "peso dos objetos = 324 inviabilidade = 224 \n"
     "delta =  4590\n",
     "\n****** fo_star = 375 **********\n",
     tabu_banner,
     "00001001011010000100001000010000001010110100001000",
     "Saindo da Busca Tabu com fo_star = 375\n"
     "peso dos objetos = 98 inviabilidade = 0 \n"
     "Numero de solucoes analisadas = 52 \n" +
         all_solutions + "******************************************** \n",
     3607,
     0x9ef0ec5bc50bed75ull,
     {{0, -171424}, {1, -149205}, {2, -127737}, {3, -107056}, {4, -87913}, {5, -70307}, {6, -52702},
      {7, -35848},  {8, -19744},  {9, -5178},   {10, 186},    {11, 223},   {12, 212},   {13, 247},
      {14, 267},    {15, 271},    {16, 259},    {17, 293},    {18, 280},   {19, 313},   {20, 299},
      {21, 333},    {22, 317},    {23, 346},    {24, 342},    {25, 324},   {26, 350},   {27, 367},
      {28, 371},    {29, 351},    {30, 330},    {31, 355},    {32, 375},   {33, 354},   {34, 370},
      {35, 353},    {36, 349},    {37, 323},    {38, 345},    {39, 320},   {40, 341},   {41, 321},
      {42, 342},    {43, 326},    {44, 343},    {45, 347},    {46, 325},   {47, 351},   {48, 330},
      {49, 355},    {50, 375},    {51, 354},    {52, 370},    {52, 370}}},
    {"RandomThenAnnealing",
     "1\n3\n6\n0\n",
     random_start_report + main_menu,
     true,
     "Solucao inicial: fo corrente = -171424   peso dos objetos = 324 \n"
     "temperatura inicial = 2.000000 \n"
     "aceitos = 22   min_aceitos = 45\n"
     "temperatura inicial = 2.200000 \n"
     "aceitos = 17   min_aceitos = 45\n"
     "temperatura inicial = 2.420000 \n",
     "temperatura inicial = 44387.627959 \n"
     "Solucao inicial: fo corrente = -171424   peso dos objetos = 324 \n"
     "Vou tentar ",
     sa_banner,
     "00101101001010000100001000000001001000110100001000",
     "peso dos objetos = 100 inviabilidade = 0 \n"
     "funcao objetivo = 370 \n"
     "Num. max. de solucoes analisadas = 25150 \n" +
         all_solutions + "****************************************************** \n",
     59308,
     0x442c160f7da08293ull,
     {}},
};

void PrintTo(const session_case& c, std::ostream* os) {
    *os << c.name;
}

class TabuSaSession : public ::testing::TestWithParam<session_case> {};

TEST_P(TabuSaSession, TraceReportAndTraceFile) {
    const session_case& c = GetParam();
    scratch_dir dir;
    write_uneven_instance(dir);
    program_result r = run_mochila(dir, c.input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");

    // Menus and the start, the method's trace, then the menu once more (the
    // method's pause took the reply's line end) and the reply 0.
    const std::string menus = main_menu + initial_menu;
    ASSERT_EQ(r.out.compare(0, menus.size(), menus), 0);
    std::size_t end = r.out.size() - main_menu.size();
    ASSERT_EQ(r.out.substr(end), main_menu);
    std::size_t begin = r.out.find(c.before, menus.size());
    ASSERT_NE(begin, std::string::npos) << "start's report";
    begin += c.before.size();
    if (c.before_is_whole) {
        EXPECT_EQ(r.out.substr(0, begin), menus + c.before);
    }
    const std::string trace = r.out.substr(begin, end - begin);

    EXPECT_EQ(trace.substr(0, c.trace_head.size()), c.trace_head);
    EXPECT_NE(trace.find(c.trace_middle), std::string::npos) << c.trace_middle;
    const std::string closing = c.closing_banner + listing(c.best) + c.closing;
    ASSERT_GE(trace.size(), closing.size());
    EXPECT_EQ(trace.substr(trace.size() - closing.size()), closing);
    EXPECT_EQ(static_cast<std::size_t>(std::count(trace.begin(), trace.end(), '\n')),
              c.trace_lines);
    EXPECT_EQ(fingerprint(trace), c.trace_fingerprint) << "the trace differs somewhere";

    if (c.trace_file.empty()) {
        EXPECT_FALSE(dir.exists("valordefoBT.out"));
        return;
    }
    double previous_seconds = 0.0;
    std::size_t k = 0;
    for (const std::string& line : split_lines(dir.read("valordefoBT.out"))) {
        ASSERT_LT(k, c.trace_file.size()) << "extra line: " << line;
        // The time column: seconds with two decimals, never going back.
        std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        std::string seconds = line.substr(0, tab);
        ASSERT_GE(seconds.size(), 4u) << line;
        EXPECT_EQ(seconds[seconds.size() - 3], '.') << line;
        double value = std::stod(seconds);
        EXPECT_GE(value, previous_seconds) << line;
        previous_seconds = value;
        EXPECT_EQ(line.substr(tab),
                  format("\t  %4d\t  %5d", c.trace_file[k].first, c.trace_file[k].second))
            << "line " << k;
        k++;
    }
    EXPECT_EQ(k, c.trace_file.size());
    EXPECT_EQ(dir.read("valordefoBT.out").back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(Sessions, TabuSaSession, ::testing::ValuesIn(session_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TabuTraceFileSession, CannotBeOpenedEndsTheRunWithStatusOne) {
    scratch_dir dir;
    write_uneven_instance(dir);
    std::filesystem::create_directory(dir.file("valordefoBT.out"));
    program_result r = run_mochila(dir, "1\n3\n5\n0\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, main_menu + initial_menu + random_start_report + main_menu +
                         "\nIniciando a Busca Tabu com fo = -171424\n"
                         "peso dos objetos = 324 inviabilidade = 224 \n"
                         "O arquivo valordefoBT.out nao pode ser aberto");
    EXPECT_EQ(r.err, "");
}

TEST(TabuRepeatedSearch, EachSearchStartsTheTraceFileAfresh) {
    scratch_dir dir;
    write_uneven_instance(dir);
    program_result r = run_mochila(dir, "1\n1\n5\n5\n0\n");
    EXPECT_EQ(r.status, 0);
    // The second search starts from the best of the first and improves no more:
    // the file holds its 22 lines only.
    std::string text = dir.read("valordefoBT.out");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 22);
    EXPECT_EQ(text.substr(text.find('\t'), 16), "\t     0\t    386\n");
}

// A FIFO as the trace file: the search opens it once and writes every line
// through it, so a reader sees the whole trace and one end of file after the
// search.
TEST(TabuTraceFileSession, AFifoIsWrittenAsOneStream) {
    scratch_dir dir;
    write_uneven_instance(dir);
    ASSERT_EQ(mkfifo(dir.file("valordefoBT.out").c_str(), 0600), 0);
    // The reading end is open before the program starts and does not wait for
    // a writer, so the program's open never blocks and nothing here can hang on
    // timing. A writer that closed and came back would show as an end of file
    // between two stretches of writing.
    int fd = open(dir.file("valordefoBT.out").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::string seen;
    int ends = 0;
    std::atomic<bool> program_done{false};
    std::thread reader([&] {
        bool writing = false;  // a writer has been seen since the last end of file
        for (;;) {
            bool done = program_done.load();
            char chunk[256];
            ssize_t got = read(fd, chunk, sizeof chunk);
            if (got > 0) {
                seen.append(chunk, static_cast<std::size_t>(got));
                writing = true;
                continue;
            }
            if (got < 0) {
                writing = true;  // EAGAIN: a writer holds the FIFO, nothing to read yet
            } else if (writing) {
                ends++;
                writing = false;
            }
            if (done && got == 0) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    run_options guarded;
    guarded.watchdog_seconds = 60;
    program_result r = run_mochila(dir, "1\n1\n5\n0\n", guarded);
    program_done = true;
    reader.join();
    close(fd);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ends, 1);
    // What the same search writes to a plain file, but for the time column.
    scratch_dir plain;
    write_uneven_instance(plain);
    ASSERT_EQ(run_mochila(plain, "1\n1\n5\n0\n").status, 0);
    auto without_times = [](const std::string& text) {
        std::string columns;
        for (const std::string& line : split_lines(text)) {
            columns += line.substr(line.find('\t')) + "\n";
        }
        return columns;
    };
    EXPECT_EQ(std::count(seen.begin(), seen.end(), '\n'), 22);
    EXPECT_EQ(without_times(seen), without_times(plain.read("valordefoBT.out")));
}

// Fifty items, a third of them near 2^31, in the menu's knapsack of 100: the
// random start's objective is near -10^21, and every figure the tabu search
// prints is checked against the objective recomputed in __int128 from the
// solution that the trace itself says the search holds.
TEST(WideTabuSession, EveryPrintedObjectiveAndDeltaIsExact) {
    std::vector<int> weights;
    std::vector<int> benefits;
    for (int i = 0; i < 50; i++) {
        weights.push_back(i % 3 == 0 ? 2147483647 - 1000 * i : 1 + (i * 17 + 5) % 29);
        benefits.push_back(i % 7 == 0 ? 2147483000 + i : 1 + (i * 23 + 11) % 37);
    }
    const instance inst = make_instance(weights, benefits, default_capacity);
    ASSERT_EQ(inst.width, arithmetic_width::bits_128);
    scratch_dir dir;
    dir.write_instance(weights, benefits);
    program_result r = run_mochila(dir, "1\n3\n5\n0\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    // The start's bits depend on the item count alone; its figures are
    // recomputed here, in 128 bits.
    std::vector<int> s = expected_random_start(std::vector<int>(50, 1), std::vector<int>(50, 1)).s;
    const wide_int start_fo = wide_objective_of(inst, s);
    ASSERT_FALSE(fits_long_long(start_fo));
    const long long start_peso = weight_of(inst, s);
    EXPECT_NE(r.out.find("Solucao aleatoria:\npeso dos objetos = " + std::to_string(start_peso) +
                         " inviabilidade = " + std::to_string(start_peso - default_capacity) +
                         " \nfuncao objetivo = " + wide_text(start_fo) + " \n"),
              std::string::npos);
    EXPECT_NE(r.out.find("\nIniciando a Busca Tabu com fo = " + wide_text(start_fo) + "\n"),
              std::string::npos);

    // As %<width>lld would write it, from the value's decimal text.
    auto padded_text = [](wide_int v, std::size_t width) {
        const std::string text = wide_text(v);
        return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
    };
    // Each iteration: the n deltas of the solution held, then the move taken.
    const std::vector<std::string> lines = split_lines(r.out);
    std::vector<wide_int> held_fo = {start_fo};
    wide_int best = start_fo;
    std::vector<wide_int> deltas;
    std::size_t k = 0;
    while (k < lines.size() && lines[k] != tabu_banner.substr(0, tabu_banner.size() - 1)) {
        const std::string& line = lines[k++];
        const std::string delta_head = "delta = ";
        const std::string move_head = "delta do melhor vizinho = ";
        const std::string best_head = "****** fo_star = ";
        if (line.compare(0, delta_head.size(), delta_head) == 0) {
            const int j = static_cast<int>(deltas.size());
            ASSERT_LT(j, inst.n) << line;
            std::vector<int> v = s;
            v[j] = v[j] == 0;
            deltas.push_back(wide_objective_of(inst, v) - held_fo.back());
            EXPECT_EQ(line, delta_head + padded_text(deltas.back(), 5))
                << "item " << j << " of iteration " << held_fo.size();
        } else if (line.compare(0, move_head.size(), move_head) == 0) {
            ASSERT_EQ(deltas.size(), static_cast<std::size_t>(inst.n));
            const std::size_t at = line.find(" melhor posicao = ");
            const std::size_t bit_at = line.find(" valor bit = ");
            ASSERT_NE(bit_at, std::string::npos) << line;
            wide_int delta = 0;
            ASSERT_TRUE(parse_wide(line.substr(move_head.size(), at - move_head.size()), delta));
            const int pos = std::stoi(line.substr(at + 18, bit_at - at - 18));
            const int bit = std::stoi(line.substr(bit_at + 13));
            EXPECT_TRUE(delta == deltas[static_cast<std::size_t>(pos)]) << line;
            s[pos] = bit;
            held_fo.push_back(wide_objective_of(inst, s));
            deltas.clear();
        } else if (line.compare(0, best_head.size(), best_head) == 0) {
            EXPECT_TRUE(held_fo.back() > best) << line;
            best = held_fo.back();
            EXPECT_EQ(line, best_head + padded_text(best, 3) + " **********");
        }
    }
    ASSERT_GT(held_fo.size(), 2u);
    k++;  // past the banner
    ASSERT_LT(k + static_cast<std::size_t>(inst.n), lines.size());

    // The best solution's listing, and its objective as the closing line says.
    std::vector<int> s_star;
    for (int i = 0; i < inst.n; i++) {
        const std::string& line = lines[k + static_cast<std::size_t>(i)];
        ASSERT_EQ(line.substr(0, 2), "s[") << line;
        s_star.push_back(line[line.size() - 2] - '0');
    }
    EXPECT_TRUE(wide_objective_of(inst, s_star) == best);
    EXPECT_NE(r.out.find("Saindo da Busca Tabu com fo_star = " + wide_text(best) + "\n"),
              std::string::npos);

    // The trace file: the start, each iteration's objective, the last again.
    std::vector<wide_int> traced;
    for (const std::string& line : split_lines(dir.read("valordefoBT.out"))) {
        const std::size_t tab = line.rfind('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        std::string fo = line.substr(tab + 1);
        fo.erase(0, fo.find_first_not_of(' '));
        wide_int value = 0;
        ASSERT_TRUE(parse_wide(fo, value)) << line;
        traced.push_back(value);
    }
    held_fo.push_back(held_fo.back());
    EXPECT_TRUE(traced == held_fo);
}

}  // namespace
