// The genetic algorithm from the menu of the real binary, on the shipped
// instance and on one whose benefits are all 0. (The VNS runs for 20 seconds
// from the menu and prints a great deal; it is tested in-process instead.)
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/menu_text.h"
#include "support/reports.h"
#include "support/test_support.h"
#include "support/text.h"

namespace {

// The reply takes "8", its line end is the first of the 19 pauses and the
// letters are the other 18, so the next reply is read right after the run.
const std::string ga_reply = "8\nabcdefghijklmnopqr";

void use_shipped_weights(const scratch_dir& dir) {
    dir.write("peso50.txt", read_text_file(MOCHILA_DATA_DIR "/peso50.txt"));
}

std::string lines_starting_with(const std::string& text, const std::vector<std::string>& heads) {
    std::string kept;
    for (const std::string& line : split_lines(text)) {
        for (const std::string& head : heads) {
            if (line.rfind(head, 0) == 0) {
                kept += line + "\n";
                break;
            }
        }
    }
    return kept;
}

// The 50 items' listing with these in the knapsack.
std::string listing_of(const std::set<int>& items) {
    std::vector<int> s(50);
    for (int i : items) {
        s[i] = 1;
    }
    return solution_listing(s);
}

// What the method printed between the menu that chose it and the next one.
std::string trace_between_menus(const std::string& out) {
    std::string::size_type first = out.find(main_menu);
    std::string::size_type next = out.find(main_menu, first + main_menu.size());
    if (first != 0 || next == std::string::npos) {
        return "";
    }
    return out.substr(main_menu.size(), next - main_menu.size());
}

TEST(GeneticSession, ShippedInstanceTraceAndReport) {
    scratch_dir dir;
    use_shipped_weights(dir);
    dir.write("beneficio50.txt", read_text_file(MOCHILA_DATA_DIR "/beneficio50.txt"));
    program_result r = run_mochila(dir, ga_reply + "0\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Exactly two menus: any other number of pauses would leave a letter or eat the "0".
    EXPECT_EQ(count_of(r.out, main_menu), 2);
    std::string trace = trace_between_menus(r.out);
    ASSERT_NE(trace, "");
    EXPECT_EQ(r.out, main_menu + trace + main_menu);

    const std::string individuals =
        "Individuo 0 : fo = -237617  peso = 347  inviabilidade = 247 \n"
        "Individuo 0 reparado : fo = 86  peso = 100  inviabilidade = 0 \n"
        "Individuo 1 : fo = -354945  peso = 469  inviabilidade = 369 \n"
        "Individuo 1 reparado : fo = 36  peso = 90  inviabilidade = 0 \n"
        "Individuo 2 : fo = -314495  peso = 427  inviabilidade = 327 \n"
        "Individuo 2 reparado : fo = 166  peso = 65  inviabilidade = 0 \n"
        "Individuo 3 : fo = -392419  peso = 508  inviabilidade = 408 \n"
        "Individuo 3 reparado : fo = 78  peso = 86  inviabilidade = 0 \n"
        "Individuo 4 : fo = -366424  peso = 481  inviabilidade = 381 \n"
        "Individuo 4 reparado : fo = 73  peso = 81  inviabilidade = 0 \n"
        "Individuo 5 : fo = -326980  peso = 440  inviabilidade = 340 \n"
        "Individuo 5 reparado : fo = 159  peso = 99  inviabilidade = 0 \n"
        "fo do Melhor individuo da populacao inicial = 166\n"
        // generation 1
        "Individuo 0 : fo = 86  peso = 100  inviabilidade = 0 \n"
        "Individuo 1 : fo = 36  peso = 90  inviabilidade = 0 \n"
        "Individuo 2 : fo = 166  peso = 65  inviabilidade = 0 \n"
        "Individuo 3 : fo = 78  peso = 86  inviabilidade = 0 \n"
        "Individuo 4 : fo = 73  peso = 81  inviabilidade = 0 \n"
        "Individuo 5 : fo = 159  peso = 99  inviabilidade = 0 \n"
        "Individuo 6 : fo = 62  peso = 76  inviabilidade = 0 \n"
        "Individuo 7 : fo = -9528  peso = 110  inviabilidade = 10 \n"
        "Individuo 7 reparado : fo = 51  peso = 93  inviabilidade = 0 \n"
        "Individuo 8 : fo = 166  peso = 65  inviabilidade = 0 \n"
        "Individuo 9 : fo = 73  peso = 81  inviabilidade = 0 \n"
        "Individuo 10 : fo = 73  peso = 81  inviabilidade = 0 \n"
        "Individuo 11 : fo = 86  peso = 100  inviabilidade = 0 \n"
        "Individuo escolhido para proxima geracao = 3\n"
        "Individuo escolhido para proxima geracao = 2\n"
        "Individuo escolhido para proxima geracao = 8\n"
        "Individuo escolhido para proxima geracao = 3\n"
        "Individuo escolhido para proxima geracao = 3\n"
        "Individuo escolhido para proxima geracao = 2\n"
        // generation 2: the 199 of row 7 is met here and then not selected
        "Individuo 0 : fo = 78  peso = 86  inviabilidade = 0 \n"
        "Individuo 1 : fo = 166  peso = 65  inviabilidade = 0 \n"
        "Individuo 2 : fo = 166  peso = 65  inviabilidade = 0 \n"
        "Individuo 3 : fo = 78  peso = 86  inviabilidade = 0 \n"
        "Individuo 4 : fo = 78  peso = 86  inviabilidade = 0 \n"
        "Individuo 5 : fo = 166  peso = 65  inviabilidade = 0 \n"
        "Individuo 6 : fo = 166  peso = 65  inviabilidade = 0 \n"
        "Individuo 7 : fo = 199  peso = 75  inviabilidade = 0 \n"
        "Individuo 8 : fo = 166  peso = 65  inviabilidade = 0 \n"
        "Individuo 9 : fo = 166  peso = 65  inviabilidade = 0 \n"
        "Individuo 10 : fo = 166  peso = 65  inviabilidade = 0 \n"
        "Individuo 11 : fo = 166  peso = 65  inviabilidade = 0 \n"
        "Individuo escolhido para proxima geracao = 10\n"
        "Individuo escolhido para proxima geracao = 5\n"
        "Individuo escolhido para proxima geracao = 5\n"
        "Individuo escolhido para proxima geracao = 0\n"
        "Individuo escolhido para proxima geracao = 1\n"
        "Individuo escolhido para proxima geracao = 6\n";
    EXPECT_EQ(lines_starting_with(trace, {"Individuo", "fo do Melhor"}), individuals);

    // The first selection, whole: the wheel over the 12 rows of generation 1.
    const std::string first_wheel =
        "fo_pop[11] = 86\n"
        "fo_pop[0] = 86 \nfo_pop[1] = 36 \nfo_pop[2] = 166 \nfo_pop[3] = 78 \n"
        "fo_pop[4] = 73 \nfo_pop[5] = 159 \nfo_pop[6] = 62 \nfo_pop[7] = 51 \n"
        "fo_pop[8] = 166 \nfo_pop[9] = 73 \nfo_pop[10] = 73 \nfo_pop[11] = 86 \n"
        "fracao[ 0] = 0.077547 \nfracao[ 1] = 0.032462 \nfracao[ 2] = 0.149684 \n"
        "fracao[ 3] = 0.070334 \nfracao[ 4] = 0.065825 \nfracao[ 5] = 0.143372 \n"
        "fracao[ 6] = 0.055906 \nfracao[ 7] = 0.045987 \nfracao[ 8] = 0.149684 \n"
        "fracao[ 9] = 0.065825 \nfracao[10] = 0.065825 \nfracao[11] = 0.077547 \n"
        "escala[ 0] = 0.077547 \nescala[ 1] = 0.110009 \nescala[ 2] = 0.259693 \n"
        "escala[ 3] = 0.330027 \nescala[ 4] = 0.395852 \nescala[ 5] = 0.539225 \n"
        "escala[ 6] = 0.595131 \nescala[ 7] = 0.641118 \nescala[ 8] = 0.790803 \n"
        "escala[ 9] = 0.856628 \nescala[10] = 0.922453 \nescala[11] = 1.000000 \n"
        "Individuo escolhido para proxima geracao = 3\n";
    EXPECT_NE(trace.find(first_wheel), std::string::npos);
    EXPECT_EQ(count_of(trace, "fracao["), 2 * 6 * 12);
    EXPECT_EQ(count_of(trace, "escala["), 2 * 6 * 12);

    // The final population has lost the 199; the report still gives it.
    const std::string closing =
        "fo_pop[ 0] = 166\nfo_pop[ 1] = 166\nfo_pop[ 2] = 166\n"
        "fo_pop[ 3] = 78\nfo_pop[ 4] = 166\nfo_pop[ 5] = 166\n" +
        listing_of({8, 14, 18, 24, 29, 31, 34, 43}) +
        report_block(method_title("ag"), 199, 75, 100);
    ASSERT_GE(trace.size(), closing.size());
    EXPECT_EQ(trace.substr(trace.size() - closing.size()), closing);
}

// Every individual is worth 0, so every wheel is of equal shares; the best left
// behind has fo 0, which the guarded options take for no solution at all.
TEST(GeneticSession, ZeroBenefitsGiveEqualSharesAndNoSolution) {
    scratch_dir dir;
    use_shipped_weights(dir);
    dir.write("beneficio50.txt", lines_of(std::vector<int>(50, 0)));
    program_result r = run_mochila(dir, ga_reply + "9\n0\n");
    EXPECT_EQ(r.status, 0);
    std::string trace = trace_between_menus(r.out);
    ASSERT_NE(trace, "");
    EXPECT_EQ(count_of(trace, "fracao["), 144);
    EXPECT_EQ(count_of(lines_starting_with(trace, {"fracao["}), " = 0.083333 \n"), 144);
    EXPECT_EQ(count_of(trace, "escala[11] = 1.000000 \n"), 12);
    EXPECT_EQ(lines_starting_with(trace, {"Individuo escolhido"}),
              "Individuo escolhido para proxima geracao = 3\n"
              "Individuo escolhido para proxima geracao = 2\n"
              "Individuo escolhido para proxima geracao = 8\n"
              "Individuo escolhido para proxima geracao = 3\n"
              "Individuo escolhido para proxima geracao = 3\n"
              "Individuo escolhido para proxima geracao = 3\n"
              "Individuo escolhido para proxima geracao = 10\n"
              "Individuo escolhido para proxima geracao = 4\n"
              "Individuo escolhido para proxima geracao = 3\n"
              "Individuo escolhido para proxima geracao = 0\n"
              "Individuo escolhido para proxima geracao = 1\n"
              "Individuo escolhido para proxima geracao = 5\n");
    // The first individual evaluated is the best: nothing later beats 0.
    std::string report =
        listing_of({30, 32, 35, 40, 41, 45}) + report_block(method_title("ag"), 0, 100, 100);
    ASSERT_GE(trace.size(), report.size());
    EXPECT_EQ(trace.substr(trace.size() - report.size()), report);
    EXPECT_EQ(r.out, main_menu + trace + main_menu + "\n ----- Gere uma solucao inicial ------\n" +
                         main_menu);
}

}  // namespace
