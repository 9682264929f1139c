#include "analysis/anytime.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <utility>

#include "analysis/text_format.h"
#include "analysis/text_table.h"
#include "language/language.h"

namespace {

constexpr long long million = 1000000;

struct group {
    std::string method;
    std::string instance;
    std::vector<std::vector<trajectory_point>> points;  // per run
};

std::string target_name(double percent) {
    return percent == 0.0 ? std::string(tr("otimo")) : printf_string("%g%%", percent);
}

std::string text_ert(double ert) {
    if (std::isinf(ert)) return "inf";
    if (ert < 1e9) return printf_string("%.0f", ert);
    return printf_string("%.3e", ert);
}

std::string text_mean(double v) {
    if (std::isnan(v)) return "n/d";
    return printf_string("%.1f", v);
}

std::string csv_number(double v) {
    if (std::isnan(v)) return std::string();
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return printf_string("%.17g", v);
}

target_result target_of(const group& g, double percent, wide_int optimum) {
    target_result t;
    t.percent = percent;
    t.target = target_objective(optimum, percent);
    double spent = 0.0;
    for (const auto& points : g.points) {
        long long hit = 0;
        if (first_hit(points, t.target, hit)) {
            ++t.successes;
            spent += static_cast<double>(hit);
        } else {
            spent += static_cast<double>(points.back().evaluations);
        }
    }
    t.success_rate = static_cast<double>(t.successes) / static_cast<double>(g.points.size());
    t.ert = t.successes > 0 ? spent / t.successes : std::numeric_limits<double>::infinity();
    return t;
}

budget_result budget_of(const group& g, long long budget) {
    budget_result b;
    b.budget = budget;
    std::vector<double> values;
    for (const auto& points : g.points) {
        wide_int best = 0;
        if (best_at(points, budget, best)) values.push_back(static_cast<double>(best));
    }
    std::sort(values.begin(), values.end());
    b.runs = static_cast<int>(values.size());
    double sum = 0.0;
    for (double v : values) sum += v;
    b.mean_best = values.empty() ? std::numeric_limits<double>::quiet_NaN() : sum / values.size();
    b.median_best = quantile_of_sorted(values, 0.5);
    return b;
}

}  // namespace

wide_int target_objective(wide_int optimum, double percent) {
    if (optimum <= 0) return optimum;
    const double clamped = std::min(std::max(percent, 0.0), 100.0);
    const long long ppm = std::llround(clamped * 1e4);
    const wide_int allowed = (optimum / million) * ppm + (optimum % million) * ppm / million;
    return optimum - allowed;
}

std::vector<instance_optimum> reference_optima(const std::vector<run_trajectory>& runs,
                                               const std::vector<instance_optimum>& optima) {
    std::map<std::string, wide_int> given;
    for (const instance_optimum& o : optima) given.emplace(o.instance, o.optimum);
    std::vector<instance_optimum> out;
    std::map<std::string, std::size_t> position;
    for (const run_trajectory& run : runs) {
        const wide_int end = logged_points(run).back().best;
        const auto at = position.find(run.instance);
        if (at == position.end()) {
            const auto g = given.find(run.instance);
            position.emplace(run.instance, out.size());
            out.push_back({run.instance, g != given.end() ? g->second : end});
        } else if (given.find(run.instance) == given.end()) {
            out[at->second].optimum = std::max(out[at->second].optimum, end);
        }
    }
    return out;
}

double gap_percent(wide_int optimum, wide_int best) {
    if (best >= optimum) return 0.0;
    if (optimum <= 0) return 100.0;
    return 100.0 * static_cast<double>(optimum - best) / static_cast<double>(optimum);
}

bool first_hit(const std::vector<trajectory_point>& points, wide_int target, long long& evaluations) {
    for (const trajectory_point& p : points) {
        if (p.best >= target) {
            evaluations = p.evaluations;
            return true;
        }
    }
    return false;
}

double quantile_of_sorted(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return std::numeric_limits<double>::quiet_NaN();
    const double position = std::min(std::max(p, 0.0), 1.0) * static_cast<double>(sorted.size() - 1);
    const std::size_t below = static_cast<std::size_t>(std::floor(position));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double weight = position - static_cast<double>(below);
    return sorted[below] + weight * (sorted[above] - sorted[below]);
}

std::vector<long long> default_budgets(const std::vector<run_trajectory>& runs) {
    long long most = 0;
    for (const run_trajectory& run : runs) most = std::max(most, logged_points(run).back().evaluations);
    std::vector<long long> budgets;
    for (long long b = 10; b <= most; b *= 10) {
        budgets.push_back(b);
        if (b > std::numeric_limits<long long>::max() / 10) break;
    }
    if (budgets.size() > 4) budgets.erase(budgets.begin(), budgets.end() - 4);
    if (budgets.empty()) budgets.push_back(10);
    return budgets;
}

std::vector<anytime_summary> summarise_anytime(const std::vector<run_trajectory>& runs,
                                               const std::vector<instance_optimum>& optima,
                                               const std::vector<double>& target_percents,
                                               const std::vector<long long>& budgets) {
    std::vector<std::string> instances;
    std::map<std::string, std::vector<std::string>> methods_of;
    std::map<std::pair<std::string, std::string>, group> groups;
    for (const run_trajectory& run : runs) {
        const std::pair<std::string, std::string> key{run.instance, run.method};
        auto found = groups.find(key);
        if (found == groups.end()) {
            if (methods_of.find(run.instance) == methods_of.end()) instances.push_back(run.instance);
            methods_of[run.instance].push_back(run.method);
            found = groups.emplace(key, group{run.method, run.instance, {}}).first;
        }
        found->second.points.push_back(logged_points(run));
    }
    std::map<std::string, wide_int> reference;
    for (const instance_optimum& o : reference_optima(runs, optima)) reference[o.instance] = o.optimum;
    std::map<std::string, wide_int> given;
    for (const instance_optimum& o : optima) given[o.instance] = o.optimum;

    std::vector<anytime_summary> out;
    for (const std::string& instance : instances) {
        for (const std::string& method : methods_of[instance]) {
            const group& g = groups.at({instance, method});
            anytime_summary s;
            s.method = method;
            s.instance = instance;
            s.optimum_known = given.find(instance) != given.end();
            s.optimum = reference.at(instance);
            s.runs = static_cast<int>(g.points.size());
            double evaluations = 0.0;
            for (const auto& points : g.points) evaluations += static_cast<double>(points.back().evaluations);
            s.mean_evaluations = evaluations / s.runs;
            for (double percent : target_percents) s.targets.push_back(target_of(g, percent, s.optimum));
            for (long long budget : budgets) s.budgets.push_back(budget_of(g, budget));
            out.push_back(std::move(s));
        }
    }
    return out;
}

std::string format_anytime(const std::vector<anytime_summary>& summaries) {
    std::string out;
    for (std::size_t i = 0; i < summaries.size();) {
        std::size_t end = i;
        while (end < summaries.size() && summaries[end].instance == summaries[i].instance) ++end;
        const anytime_summary& first = summaries[i];
        out += printf_string(
            tr("Desempenho por avaliacoes em %s (%s %s)\n"), first.instance.c_str(),
            first.optimum_known ? tr("otimo") : tr("melhor conhecido"),
            wide_text(first.optimum).c_str());
        text_table ert;
        ert.columns = {{tr("metodo"), 16}, {tr("aval. media"), 11}};
        for (const target_result& t : first.targets) {
            ert.columns.push_back({tr("ERT ") + target_name(t.percent), 10});
            ert.columns.push_back({tr("taxa"), 5});
        }
        for (std::size_t k = i; k < end; ++k) {
            const anytime_summary& s = summaries[k];
            std::vector<std::string> row = {s.method, text_ert(s.mean_evaluations)};
            for (const target_result& t : s.targets) {
                row.push_back(text_ert(t.ert));
                row.push_back(printf_string("%.0f%%", 100.0 * t.success_rate));
            }
            ert.rows.push_back(row);
        }
        out += format_table(ert);
        if (!first.budgets.empty()) {
            out += tr("Melhor fo media apos o numero de avaliacoes\n");
            text_table best;
            best.columns = {{tr("metodo"), 16}};
            for (const budget_result& b : first.budgets) best.columns.push_back({printf_string("%lld", b.budget), 12});
            for (std::size_t k = i; k < end; ++k) {
                std::vector<std::string> row = {summaries[k].method};
                for (const budget_result& b : summaries[k].budgets) row.push_back(text_mean(b.mean_best));
                best.rows.push_back(row);
            }
            out += format_table(best);
        }
        out += "\n";
        i = end;
    }
    return out;
}

std::string anytime_targets_csv(const std::vector<anytime_summary>& summaries) {
    std::string out =
        "instance,method,optimum,optimum_known,runs,mean_evaluations,target_percent,target,successes,"
        "success_rate,ert\n";
    for (const anytime_summary& s : summaries)
        for (const target_result& t : s.targets)
            out += printf_string("%s,%s,%s,%d,%d,%s,%g,%s,%d,%s,%s\n",
                                 csv_field(s.instance).c_str(), csv_field(s.method).c_str(),
                                 wide_text(s.optimum).c_str(), s.optimum_known ? 1 : 0, s.runs,
                                 csv_number(s.mean_evaluations).c_str(), t.percent,
                                 wide_text(t.target).c_str(), t.successes,
                                 csv_number(t.success_rate).c_str(), csv_number(t.ert).c_str());
    return out;
}

std::string anytime_budgets_csv(const std::vector<anytime_summary>& summaries) {
    std::string out = "instance,method,budget,runs,mean_best,median_best\n";
    for (const anytime_summary& s : summaries)
        for (const budget_result& b : s.budgets)
            out += printf_string("%s,%s,%lld,%d,%s,%s\n", csv_field(s.instance).c_str(),
                                 csv_field(s.method).c_str(), b.budget, b.runs,
                                 csv_number(b.mean_best).c_str(), csv_number(b.median_best).c_str());
    return out;
}
