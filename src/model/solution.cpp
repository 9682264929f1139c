#include "model/solution.h"

#include "runtime/evaluations.h"
#include "runtime/io.h"

long long total_weight(const std::vector<int>& s, int n, const std::vector<int>& weights) {
    return selected_sum(s.data(), n, weights.data());
}

long long benefit_sum(const std::vector<int>& s, int n, const std::vector<int>& benefits) {
    return selected_sum(s.data(), n, benefits.data());
}

void print_weight_line(long long peso, long long inviabilidade) {
    out_text("peso dos objetos = ", padded{peso, 2}, " inviabilidade = ", inviabilidade, " \n");
}

void print_solution(const std::vector<int>& s, int n) {
    if (!output_enabled()) {
        return;
    }
    for (int i = 0; i < n; i++) {
        out_text("s[", padded{i, 2}, "]=", s[i], " \n");
    }
}

void print_result_block(const char* title, wide_int fo, long long peso, long long capacity) {
    if (!output_enabled()) {
        return;
    }
    out_text("-------------------------------------------------\n");
    out_printf("%s", title);
    out_text("Funcao objetivo: ", fo, "\n");
    out_text("Peso da mochila: ", peso, "    Inviabilidade = ", excess(peso, capacity), " \n");
    out_text("-------------------------------------------------\n");
}
