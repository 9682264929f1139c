#include "metaheuristics/simulated_annealing.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/io.h"
#include "core/line_cache.h"
#include "core/random.h"
#include "core/solution.h"
#include "core/vectors.h"

namespace {

// An improving move is always taken; any other is taken with probability
// exp(delta / t). The draw comes first, so a zero delta still draws.
bool accepts(long long delta, double t) {
    if (delta > 0) {
        return true;
    }
    double x = random_real(0, 1);
    double exponent = delta / t;
    // Below -746 exp is exactly 0 in double, which no draw (0 or more) is
    // below; the shortcut only spares libm its slow underflow path.
    if (exponent < -746.0) {
        return false;
    }
    return std::exp(exponent) > x;
}

}  // namespace

double initial_temperature(int n, std::vector<int>& s, const std::vector<int>& benefits,
                           const std::vector<int>& weights, long long capacity, long long penalty,
                           long long peso, long long fo, int sa_max) {
    double t = 2.0;
    out_printf("Solucao inicial: fo corrente = %lld   peso dos objetos = %2lld \n", fo, peso);
    int aceitos = 0;
    int min_aceitos = static_cast<int>(sa_max * 0.9);
    while (aceitos < min_aceitos) {
        out_printf("temperatura inicial = %f \n", t);
        for (int k = 0; k < sa_max; k++) {
            int j = random_index(n);
            flip(s, j);
            long long delta = flip_delta(s, j, benefits, weights, capacity, penalty, peso);
            if (accepts(delta, t)) {
                aceitos++;
            }
            flip(s, j);
        }
        out_printf("aceitos = %d   min_aceitos = %d\n", aceitos, min_aceitos);
        // Each batch is judged on its own count.
        if (aceitos < min_aceitos) {
            aceitos = 0;
            t = t * 1.1;
        }
    }
    out_printf("temperatura inicial = %f \n", t);
    return t;
}

namespace {
// The line of each attempt depends only on the item and its weight, and a
// long run tries each item thousands of times.
thread_local line_cache attempts[2];

void print_attempt(bool include, int j, int weight) {
    out_cached(attempts[include ? 1 : 0], j, static_cast<std::uint64_t>(weight),
               std::string_view(include ? "Vou tentar incluir na mochila o objeto "
                                        : "Vou tentar excluir da mochila o objeto "),
               j, " de peso ", weight, " \n");
}
}  // namespace

void simulated_annealing(int n, std::vector<int>& s, const std::vector<int>& benefits,
                         const std::vector<int>& weights, long long capacity, long long penalty,
                         long long& peso, long long& fo, long long& inviabilidade, double cooling,
                         double t0, double t_final, int sa_max) {
    std::vector<int> s_star = alloc_vector(n);
    zero_vector(s_star, n);
    copy_vector(s, s_star, n);
    long long fo_star = fo;
    double t = t0;
    int levels = 0;
    out_printf("Solucao inicial: fo corrente = %lld   peso dos objetos = %2lld \n", fo, peso);

    while (t > t_final) {
        for (int k = 0; k < sa_max; k++) {
            int j = random_index(n);
            flip(s, j);
            print_attempt(s[j] == 1, j, weights[j]);
            long long delta = flip_delta(s, j, benefits, weights, capacity, penalty, peso);
            out_text("variacao de energia = ", padded{delta, 3}, " \n");
            if (!accepts(delta, t)) {
                flip(s, j);
                continue;
            }
            book_flip(s, j, delta, weights, fo, peso);
            if (delta > 0) {
                out_text("Solucao de melhora: fo corrente = ", fo, "   peso dos objetos = ",
                         padded{peso, 2}, " \n");
                // Only an improving move can raise the best.
                if (fo > fo_star) {
                    copy_vector(s, s_star, n);
                    fo_star = fo;
                    print_solution(s_star, n);
                    out_text("********** fo_star = ", padded{fo_star, 3}, " \n");
                }
            } else {
                out_text("Solucao de piora: fo corrente = ", fo, "   peso dos objetos = ",
                         padded{peso, 2}, " \n");
            }
        }
        t = t * cooling;
        out_text("Temperatura atual = ", fixed{t, 3, 10}, "\n");
        levels++;
    }

    out_printf("********* Melhor Solucao obtida pelo SA ************** \n");
    print_solution(s_star, n);
    peso = total_weight(s_star, n, weights);
    inviabilidade = excess(peso, capacity);
    print_weight_line(peso, inviabilidade);
    out_printf("funcao objetivo = %3lld \n", fo_star);
    out_printf("Num. max. de solucoes analisadas = %ld \n",
               static_cast<long>(levels) * static_cast<long>(sa_max));
    out_printf("Numero de solucoes existentes = %.0f \n", std::exp(n * std::log(2.0)));
    out_printf("****************************************************** \n");
    copy_vector(s_star, s, n);
    fo = fo_star;
    free_vector(s_star);
    pause_key();
}
