#include "console/menu.h"

#include <cctype>
#include <climits>
#include <cstdio>

#include "core/io.h"

namespace {

void discard_line() {
    int c = in_getc();
    while (c != EOF && c != '\n') {
        c = in_getc();
    }
}

// Repeats show() until a reply in lo..hi arrives.
template <typename Show>
int ask(Show show, int lo, int hi) {
    for (;;) {
        show();
        out_flush();
        int value = 0;
        switch (read_reply(value)) {
            case reply_kind::number:
                if (value >= lo && value <= hi) {
                    return value;
                }
                break;
            case reply_kind::end_of_input:
                out_printf("\n");
                return menu_end_of_input;
            case reply_kind::not_a_number:
            case reply_kind::out_of_range:
                break;
        }
    }
}

}  // namespace

reply_kind read_reply(int& value) {
    int c = in_getc();
    while (c != EOF && std::isspace(c)) {
        c = in_getc();
    }
    if (c == EOF) {
        return reply_kind::end_of_input;
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = in_getc();
        // A lone sign at the very end: the menu was still waiting for its reply.
        if (c == EOF) {
            return reply_kind::end_of_input;
        }
    }
    if (!std::isdigit(c)) {
        in_ungetc(c);
        discard_line();
        return reply_kind::not_a_number;
    }
    long long magnitude = 0;
    bool fits = true;
    while (c != EOF && std::isdigit(c)) {
        if (fits) {
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > static_cast<long long>(INT_MAX) + 1) {
                fits = false;
            }
        }
        c = in_getc();
    }
    in_ungetc(c);
    long long signed_value = negative ? -magnitude : magnitude;
    if (!fits || signed_value > INT_MAX || signed_value < INT_MIN) {
        return reply_kind::out_of_range;
    }
    value = static_cast<int>(signed_value);
    return reply_kind::number;
}

int main_menu() {
    return ask(
        [] {
            out_printf("\n************************************************* \n");
            out_printf("         1. Gere solucao inicial \n");
            out_printf("         2. Metodo da Descida \n");
            out_printf("         3. Metodo Randomico de Descida \n");
            out_printf("         4. Metodo Randomico Nao Ascendente \n");
            out_printf("         5. Busca Tabu \n");
            out_printf("         6. Simulated Annealing \n");
            out_printf("         7. GRASP \n");
            out_printf("         8. Algoritmos Geneticos \n");
            out_printf("         9. VND \n");
            out_printf("        10. VNS \n");
            out_printf("         0. Sair \n");
            out_printf("         Escolha: ");
        },
        0, 10);
}

int initial_solution_menu() {
    return ask(
        [] {
            out_printf("\nGERACAO DA SOLUCAO INICIAL: \n");
            out_printf("                  1. Gulosa \n");
            out_printf("                  2. Parcialmente gulosa (GRASP) \n");
            out_printf("                  3. Aleatoria \n");
            out_printf("                  escolha: ");
        },
        1, 3);
}

int descent_menu() {
    return ask(
        [] {
            out_printf("\nMETODO DA DESCIDA: \n");
            out_printf("                  1. Metodo da Descida 1 Optimal \n");
            out_printf("                  2. Metodo da Descida 2 Optimal \n");
            out_printf("                  escolha: ");
        },
        1, 2);
}
