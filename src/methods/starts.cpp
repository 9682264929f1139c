#include "methods/starts.h"

#include "construction/construct_solution.h"
#include "language/language.h"
#include "model/solution.h"
#include "runtime/format.h"
#include "runtime/io.h"
#include "runtime/random.h"

namespace {

constexpr std::array<start_info, start_count> starts = {{
    {start_kind::greedy, 1, "gulosa", tr_noop("gulosa"),
     tr_noop(
         "a construção gulosa: ordena os n itens e soma a solução do zero, O(n\u00a0log\u00a0n)")},
    {start_kind::partially_greedy, 2, "parcial", tr_noop("parcialmente gulosa"),
     tr_noop(
         "a construção parcialmente gulosa: ordena os n itens, sorteia n vezes e soma a solução do "
         "zero, O(n\u00a0log\u00a0n)")},
    {start_kind::random, 3, "aleatoria", tr_noop("aleatoria"),
     tr_noop("o sorteio dos n itens e a soma da solução do zero, O(n)")},
}};

void print_objective(wide_int fo) {
    out_text("funcao objetivo = ", wide_padded{fo, 3}, " \n");
}

void report_construction(const char* title, const run_state& state) {
    out_printf("%s", title);
    print_objective(state.fo);
    print_weight_line(state.peso, state.inviabilidade);
}

void random_initial_solution(const instance& inst, run_state& state) {
    random_solution(state.s, inst.n);
    out_printf("Solucao aleatoria:\n");
    state.peso = total_weight(state.s, inst.n, inst.weights);
    state.inviabilidade = excess(state.peso, inst.capacity);
    print_weight_line(state.peso, state.inviabilidade);
    with_objective_type(inst, [&](auto zero) {
        state.fo = objective<decltype(zero)>(state.s, inst.n, inst.benefits, state.inviabilidade,
                                             inst.penalty);
    });
    print_objective(state.fo);
}

}  // namespace

const std::array<start_info, start_count>& start_table() {
    return starts;
}

const start_info& start_row(start_kind kind) {
    return starts[static_cast<std::size_t>(kind)];
}

const start_info* find_start(const std::string& cli_name) {
    for (const start_info& s : starts) {
        if (cli_name == s.cli_name) {
            return &s;
        }
    }
    return nullptr;
}

const start_info* find_menu_start(int menu_reply) {
    for (const start_info& s : starts) {
        if (s.menu_reply == menu_reply) {
            return &s;
        }
    }
    return nullptr;
}

void make_initial_solution(start_kind kind, const instance& inst, run_state& state) {
    if (kind == start_kind::random) {
        random_initial_solution(inst, state);
        return;
    }
    double alpha = kind == start_kind::greedy ? 0.0 : 0.5;
    construct_solution(inst, state, alpha);
    report_construction(kind == start_kind::greedy
                            ? "Solucao construida de forma gulosa:\n"
                            : "Solucao construida de forma parcialmente gulosa:\n",
                        state);
}
