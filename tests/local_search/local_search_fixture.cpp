#include "local_search/local_search_fixture.h"

#include <cstdio>
#include <cstring>

int tiny_problem::penalty() const {
    int sum = 0;
    for (int w : weights) {
        sum += w;
    }
    return sum;
}

evaluated evaluate(const tiny_problem& p, const std::vector<int>& s) {
    evaluated e;
    e.s = s;
    int benefit = 0;
    for (int i = 0; i < p.n(); i++) {
        if (s[i]) {
            e.peso += p.weights[i];
            benefit += p.benefits[i];
        }
    }
    int over = e.peso > p.capacity ? e.peso - p.capacity : 0;
    e.fo = benefit - over * p.penalty();
    return e;
}

evaluated brute_force_optimum(const tiny_problem& p) {
    evaluated best;
    for (unsigned mask = 0; mask < (1u << p.n()); mask++) {
        std::vector<int> s(p.n());
        for (int i = 0; i < p.n(); i++) {
            s[i] = (mask >> i) & 1u;
        }
        evaluated e = evaluate(p, s);
        if (mask == 0 || e.fo > best.fo) {
            best = e;
        }
    }
    return best;
}

int best_single_flip_gain(const tiny_problem& p, const std::vector<int>& s) {
    int fo = evaluate(p, s).fo;
    int best = -2147483647;
    for (int j = 0; j < p.n(); j++) {
        std::vector<int> t = s;
        t[j] = !t[j];
        int gain = evaluate(p, t).fo - fo;
        best = gain > best ? gain : best;
    }
    return best;
}

int best_pair_flip_gain(const tiny_problem& p, const std::vector<int>& s) {
    int fo = evaluate(p, s).fo;
    int best = -2147483647;
    for (int i = 0; i < p.n(); i++) {
        for (int j = i + 1; j < p.n(); j++) {
            std::vector<int> t = s;
            t[i] = !t[i];
            t[j] = !t[j];
            int gain = evaluate(p, t).fo - fo;
            best = gain > best ? gain : best;
        }
    }
    return best;
}

std::string report_block(const std::string& title, int fo, int peso, int capacity) {
    std::string sep = std::string(49, '-') + "\n";
    int over = peso > capacity ? peso - capacity : 0;
    return sep + title + "Funcao objetivo: " + std::to_string(fo) + "\n" +
           "Peso da mochila: " + std::to_string(peso) +
           "    Inviabilidade = " + std::to_string(over) + " \n" + sep;
}

std::vector<trace_sample> parse_trace(const std::string& out, std::string& rest) {
    std::vector<trace_sample> samples;
    const char* prefix = "\niter = ";
    size_t pos = 0;
    while (out.compare(pos, std::strlen(prefix), prefix) == 0) {
        trace_sample t{};
        int used = 0;
        if (std::sscanf(out.c_str() + pos, "\niter = %d | delta = %d%n", &t.iter, &t.delta,
                        &used) != 2) {
            break;
        }
        samples.push_back(t);
        pos += static_cast<size_t>(used);
    }
    rest = out.substr(pos);
    return samples;
}

const std::vector<tiny_problem>& tiny_problems() {
    static const std::vector<tiny_problem> problems = {
        {"mixed", {12, 7, 19, 4, 9, 15, 3, 11, 8, 6}, {20, 9, 31, 5, 14, 22, 2, 18, 10, 7}, 40},
        // Free items and worthless items: flips that cost nothing or gain nothing.
        {"zero_weights", {0, 5, 0, 8, 6, 9, 7, 4}, {6, 8, 0, 11, 0, 12, 9, 5}, 20},
        // Equal ratios everywhere, so many moves tie.
        {"ties", {5, 5, 5, 5, 5, 5, 5, 5}, {3, 3, 3, 3, 3, 3, 3, 3}, 20},
        // Most items do not fit on their own.
        {"heavy", {30, 4, 26, 41, 3, 33, 28, 5, 35}, {50, 6, 40, 70, 2, 55, 45, 7, 60}, 25},
    };
    return problems;
}
