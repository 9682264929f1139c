#include "console/menu.h"

#include <cctype>
#include <climits>
#include <cstdio>

#include "runtime/io.h"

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
        int value = 0;
        switch (read_reply(value)) {
            case reply_kind::number:
                if (value >= lo && value <= hi) {
                    return value;
                }
                break;
            case reply_kind::end_of_input:
                out_text("\n");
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
            out_text("\n************************************************* \n"
                     "         1. Gere solucao inicial \n"
                     "         2. Metodo da Descida \n"
                     "         3. Metodo Randomico de Descida \n"
                     "         4. Metodo Randomico Nao Ascendente \n"
                     "         5. Busca Tabu \n"
                     "         6. Simulated Annealing \n"
                     "         7. GRASP \n"
                     "         8. Algoritmos Geneticos \n"
                     "         9. VND \n"
                     "        10. VNS \n"
                     "         0. Sair \n"
                     "         Escolha: ");
        },
        0, 10);
}

int initial_solution_menu() {
    return ask(
        [] {
            out_text("\nGERACAO DA SOLUCAO INICIAL: \n"
                     "                  1. Gulosa \n"
                     "                  2. Parcialmente gulosa (GRASP) \n"
                     "                  3. Aleatoria \n"
                     "                  escolha: ");
        },
        1, 3);
}

int descent_menu() {
    return ask(
        [] {
            out_text("\nMETODO DA DESCIDA: \n"
                     "                  1. Metodo da Descida 1 Optimal \n"
                     "                  2. Metodo da Descida 2 Optimal \n"
                     "                  escolha: ");
        },
        1, 2);
}
