#include "analysis/trajectory.h"

#include <algorithm>
#include <iterator>

bool record_improvement(run_trajectory& run, long long evaluations, double seconds, wide_int value) {
    if (!run.improvements.empty()) {
        const trajectory_point& last = run.improvements.back();
        if (value <= last.best || evaluations < last.evaluations) return false;
    }
    run.improvements.push_back({evaluations, seconds, value});
    return true;
}

std::vector<trajectory_point> logged_points(const run_trajectory& run) {
    std::vector<trajectory_point> points = run.improvements;
    trajectory_point end{run.evaluations, run.seconds, run.final_objective};
    if (!points.empty()) {
        const trajectory_point& last = points.back();
        end.evaluations = std::max(end.evaluations, last.evaluations);
        end.seconds = std::max(end.seconds, last.seconds);
        end.best = std::max(end.best, last.best);
        if (end.evaluations == last.evaluations && end.best == last.best) return points;
        // An end that beats the last improvement at the same count replaces it.
        if (end.evaluations == last.evaluations) points.pop_back();
    }
    points.push_back(end);
    return points;
}

bool best_at(const std::vector<trajectory_point>& points, long long evaluations, wide_int& best) {
    const auto after =
        std::upper_bound(points.begin(), points.end(), evaluations,
                         [](long long e, const trajectory_point& p) { return e < p.evaluations; });
    if (after == points.begin()) return false;
    best = std::prev(after)->best;
    return true;
}
