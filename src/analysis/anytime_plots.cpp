#include "analysis/anytime_plots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>

#include "analysis/text_format.h"

namespace {

struct method_runs {
    std::string name;
    std::vector<std::vector<trajectory_point>> points;  // per run
    std::vector<wide_int> optimum;                      // per run
    long long most_evaluations = 0;
};

std::vector<method_runs> by_method(const std::vector<run_trajectory>& runs,
                                   const std::vector<instance_optimum>& optima,
                                   std::vector<std::string>& methods) {
    std::map<std::string, wide_int> optimum_of;
    for (const instance_optimum& o : reference_optima(runs, optima)) optimum_of[o.instance] = o.optimum;
    std::vector<method_runs> out;
    std::map<std::string, std::size_t> position;
    for (const run_trajectory& run : runs) {
        const auto at = position.emplace(run.method, out.size());
        if (at.second) out.push_back({run.method, {}, {}, 0});
        method_runs& m = out[at.first->second];
        m.points.push_back(logged_points(run));
        m.optimum.push_back(optimum_of.at(run.instance));
        m.most_evaluations = std::max(m.most_evaluations, m.points.back().back().evaluations);
    }
    methods.clear();
    for (const method_runs& m : out) methods.push_back(m.name);
    return out;
}

std::vector<long long> log_grid(long long most, int points_per_decade) {
    std::vector<long long> grid;
    const double step = 1.0 / std::max(points_per_decade, 1);
    for (int k = 0;; ++k) {
        const double e = std::round(std::pow(10.0, k * step));
        if (e >= static_cast<double>(most)) break;
        const long long v = static_cast<long long>(e);
        if (grid.empty() || grid.back() != v) grid.push_back(v);
    }
    grid.push_back(std::max(most, 1LL));
    return grid;
}

}  // namespace

const std::vector<double>& ecdf_targets() {
    static const std::vector<double> targets = {10, 5, 2, 1, 0.5, 0.2, 0.1, 0};
    return targets;
}

std::vector<std::vector<quartile_point>> convergence_curves(const std::vector<run_trajectory>& runs,
                                                            const std::vector<instance_optimum>& optima,
                                                            std::vector<std::string>& methods,
                                                            int points_per_decade) {
    std::vector<std::vector<quartile_point>> curves;
    for (const method_runs& mr : by_method(runs, optima, methods)) {
        std::vector<quartile_point> curve;
        for (long long e : log_grid(mr.most_evaluations, points_per_decade)) {
            std::vector<double> gaps;
            for (std::size_t r = 0; r < mr.points.size(); ++r) {
                wide_int best = 0;
                // Past 100 a value is worse than the empty knapsack: it shows as 100,
                // so that infeasible starts do not flatten the curves.
                const double gap = best_at(mr.points[r], e, best) ? gap_percent(mr.optimum[r], best) : 100.0;
                gaps.push_back(std::min(gap, 100.0));
            }
            std::sort(gaps.begin(), gaps.end());
            curve.push_back({e, quantile_of_sorted(gaps, 0.25), quantile_of_sorted(gaps, 0.5),
                             quantile_of_sorted(gaps, 0.75)});
        }
        curves.push_back(std::move(curve));
    }
    return curves;
}

std::vector<std::vector<ecdf_point>> ecdf_steps(const std::vector<run_trajectory>& runs,
                                                const std::vector<instance_optimum>& optima,
                                                std::vector<std::string>& methods,
                                                const std::vector<double>& target_percents) {
    std::vector<std::vector<ecdf_point>> out;
    for (const method_runs& mr : by_method(runs, optima, methods)) {
        std::vector<long long> hits;
        for (std::size_t r = 0; r < mr.points.size(); ++r)
            for (double percent : target_percents) {
                long long hit = 0;
                if (first_hit(mr.points[r], target_objective(mr.optimum[r], percent), hit)) hits.push_back(hit);
            }
        std::sort(hits.begin(), hits.end());
        const double pairs = static_cast<double>(mr.points.size() * target_percents.size());
        const auto share = [pairs](std::size_t reached) { return pairs > 0 ? reached / pairs : 0.0; };
        const long long most = std::max(mr.most_evaluations, 1LL);
        std::vector<ecdf_point> steps;
        std::size_t reached = 0;
        while (reached < hits.size() && hits[reached] <= 1) ++reached;
        steps.push_back({1, share(reached)});
        while (reached < hits.size()) {
            const long long e = hits[reached];
            while (reached < hits.size() && hits[reached] == e) ++reached;
            if (e < most) steps.push_back({e, share(reached)});
        }
        if (most > 1) steps.push_back({most, share(reached)});
        out.push_back(std::move(steps));
    }
    return out;
}

std::vector<std::vector<double>> final_gaps(const std::vector<run_trajectory>& runs,
                                            const std::vector<instance_optimum>& optima,
                                            std::vector<std::string>& methods) {
    std::vector<std::vector<double>> out;
    for (const method_runs& mr : by_method(runs, optima, methods)) {
        std::vector<double> gaps;
        for (std::size_t r = 0; r < mr.points.size(); ++r)
            gaps.push_back(gap_percent(mr.optimum[r], mr.points[r].back().best));
        out.push_back(std::move(gaps));
    }
    return out;
}

std::string write_plot_data(const std::string& folder, const std::vector<run_trajectory>& runs,
                            const std::vector<instance_optimum>& optima) {
    std::vector<std::string> methods;
    const auto curves = convergence_curves(runs, optima, methods);
    std::string error = write_text_file(folder + "/convergence.dat", convergence_data(methods, curves));
    const auto steps = ecdf_steps(runs, optima, methods);
    if (error.empty()) error = write_text_file(folder + "/ecdf.dat", ecdf_data(methods, steps));
    const auto gaps = final_gaps(runs, optima, methods);
    if (error.empty()) error = write_text_file(folder + "/final_gaps.dat", final_gaps_data(methods, gaps));
    return error;
}
