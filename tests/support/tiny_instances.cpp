#include "support/tiny_instances.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <utility>

#include "instances/two_files.h"

tiny_instance make_tiny(const std::string& name, std::vector<int> weights,
                        std::vector<int> benefits, long long capacity) {
    return {name, make_instance(std::move(weights), std::move(benefits), capacity)};
}

void PrintTo(const tiny_instance& tiny, std::ostream* os) {
    *os << tiny.name;
}

const std::vector<tiny_instance>& tiny_instances() {
    static const std::vector<tiny_instance> instances = {
        make_tiny("mixed", {12, 7, 19, 4, 9, 15, 3, 11, 8, 6}, {20, 9, 31, 5, 14, 22, 2, 18, 10, 7},
                  40),
        // Free items and worthless items: flips that cost nothing or gain nothing.
        make_tiny("zero_weights", {0, 5, 0, 8, 6, 9, 7, 4}, {6, 8, 0, 11, 0, 12, 9, 5}, 20),
        // Equal ratios everywhere, so many moves tie.
        make_tiny("ties", {5, 5, 5, 5, 5, 5, 5, 5}, {3, 3, 3, 3, 3, 3, 3, 3}, 20),
        // Most items do not fit on their own.
        make_tiny("heavy", {30, 4, 26, 41, 3, 33, 28, 5, 35}, {50, 6, 40, 70, 2, 55, 45, 7, 60},
                  25),
    };
    return instances;
}

const instance& twelve_uneven_items() {
    static const instance inst = make_instance({23, 7, 41, 15, 30, 12, 9, 27, 18, 35, 4, 20},
                                               {30, 9, 50, 14, 41, 13, 12, 29, 25, 33, 3, 26}, 100);
    return inst;
}

run_state evaluated(const instance& inst, std::vector<int> s) {
    run_state st;
    st.s = std::move(s);
    int benefit = 0;
    int weight_sum = 0;
    for (int i = 0; i < inst.n; i++) {
        weight_sum += inst.weights[i];
        if (st.s[i]) {
            st.peso += inst.weights[i];
            benefit += inst.benefits[i];
        }
    }
    st.inviabilidade = st.peso > inst.capacity ? st.peso - inst.capacity : 0;
    // The penalty per unit of excess is the sum of the weights.
    st.fo = benefit - st.inviabilidade * weight_sum;
    return st;
}

run_state brute_force_optimum(const instance& inst) {
    run_state best;
    for (unsigned mask = 0; mask < (1u << inst.n); mask++) {
        std::vector<int> s(inst.n);
        for (int i = 0; i < inst.n; i++) {
            s[i] = (mask >> i) & 1u;
        }
        run_state st = evaluated(inst, s);
        if (mask == 0 || st.fo > best.fo) {
            best = st;
        }
    }
    return best;
}

int best_single_flip_gain(const instance& inst, const std::vector<int>& s) {
    long long fo = evaluated(inst, s).fo;
    int best = -2147483647;
    for (int j = 0; j < inst.n; j++) {
        std::vector<int> t = s;
        t[j] = !t[j];
        int gain = evaluated(inst, t).fo - fo;
        best = gain > best ? gain : best;
    }
    return best;
}

int best_pair_flip_gain(const instance& inst, const std::vector<int>& s) {
    long long fo = evaluated(inst, s).fo;
    int best = -2147483647;
    for (int i = 0; i < inst.n; i++) {
        for (int j = i + 1; j < inst.n; j++) {
            std::vector<int> t = s;
            t[i] = !t[i];
            t[j] = !t[j];
            int gain = evaluated(inst, t).fo - fo;
            best = gain > best ? gain : best;
        }
    }
    return best;
}

instance shipped_instance() {
    std::string dir = MOCHILA_DATA_DIR;
    instance inst;
    std::string failure;
    EXPECT_TRUE(load_instance((dir + "/peso50.txt").c_str(), (dir + "/beneficio50.txt").c_str(),
                              default_item_count, default_capacity, inst, failure))
        << failure;
    return inst;
}

std::vector<int> shipped_values(const std::string& file_name) {
    std::ifstream in(std::string(MOCHILA_DATA_DIR) + "/" + file_name);
    std::vector<int> values;
    for (int v = 0; in >> v;) {
        values.push_back(v);
    }
    return values;
}

run_state expected_random_start(const std::vector<int>& weights, const std::vector<int>& benefits) {
    std::mt19937 engine(1000);
    std::vector<int> s(weights.size());
    for (int& bit : s) {
        bit = (engine() >> 1) % 2 == 1 ? 1 : 0;
    }
    return evaluated(make_instance(weights, benefits, default_capacity), s);
}
