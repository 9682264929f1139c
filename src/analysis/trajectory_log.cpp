#include "analysis/trajectory_log.h"

#include <cstddef>
#include <map>
#include <set>
#include <utility>

#include "analysis/text_format.h"
#include "language/language.h"

namespace {

bool letter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

bool digit(char ch) { return ch >= '0' && ch <= '9'; }

// One piece of an instance's name without its folders and its extension.
std::string bare_file_name(const std::string& piece) {
    std::string name = piece.substr(piece.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return name;
    for (std::size_t i = dot + 1; i < name.size(); ++i)
        if (!letter(name[i])) return name;
    return name.substr(0, dot);
}

std::string function_name(const std::string& instance) {
    std::string joined;
    std::size_t from = 0;
    while (from <= instance.size()) {
        std::size_t end = instance.find_first_of("+:", from);
        if (end == std::string::npos) end = instance.size();
        const std::string bare = bare_file_name(instance.substr(from, end - from));
        if (!bare.empty()) joined += (joined.empty() ? "" : "-") + bare;
        from = end + 1;
    }
    return log_name(joined);
}

std::string function_stem(int function_id, const std::string& function) {
    return printf_string("f%d_%s", function_id, function.c_str());
}

// The data file as the meta-data names it, from the method's folder.
std::string dat_in_method_folder(int function_id, const std::string& function, int items) {
    return "data_" + function_stem(function_id, function) +
           printf_string("/IOHprofiler_f%d_DIM%d.dat", function_id, items);
}

// The first logged evaluation at the run's final best.
trajectory_point final_best(const std::vector<trajectory_point>& points) {
    trajectory_point first = points.back();
    for (auto p = points.rbegin(); p != points.rend() && p->best == first.best; ++p) first = *p;
    return first;
}

}  // namespace

std::string log_name(const std::string& name) {
    std::string out;
    for (char ch : name) out += letter(ch) || digit(ch) || ch == '-' ? ch : '-';
    return out.empty() ? "sem-nome" : out;
}

std::vector<std::string> function_names(const std::vector<logged_instance>& instances) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (std::size_t i = 0; i < instances.size(); ++i) {
        std::string name = function_name(instances[i].name);
        if (!taken.insert(name).second) {
            name += printf_string("-f%zu", i + 1);
            taken.insert(name);
        }
        names.push_back(name);
    }
    return names;
}

std::string trajectories_csv(const std::vector<run_trajectory>& runs) {
    std::string out = "run_id,method,instance,seed,evaluations,seconds,best\n";
    for (const run_trajectory& run : runs) {
        const std::string head = printf_string("%d,%s,%s,%u,", run.run_id, csv_field(run.method).c_str(),
                                               csv_field(run.instance).c_str(), run.seed);
        for (const trajectory_point& p : logged_points(run))
            out += head + printf_string("%lld,%.6f,%s\n", p.evaluations, p.seconds,
                                        wide_text(p.best).c_str());
    }
    return out;
}

std::string ioh_json_path(const std::string& method, int function_id, const std::string& function) {
    return "ioh/" + log_name(method) + "/IOHprofiler_" + function_stem(function_id, function) + ".json";
}

std::string ioh_dat_path(const std::string& method, int function_id, const std::string& function,
                         int items) {
    return "ioh/" + log_name(method) + "/" + dat_in_method_folder(function_id, function, items);
}

// Every string written is a log_name or a constant: none needs escaping.
std::string ioh_json_text(const std::string& method, int function_id, const std::string& function,
                          int items, const std::vector<const run_trajectory*>& runs) {
    std::string out = printf_string(
        "{\n"
        "    \"version\": \"0.3.3\",\n"
        "    \"suite\": \"mochila\",\n"
        "    \"function_id\": %d,\n"
        "    \"function_name\": \"%s\",\n"
        "    \"maximization\": true,\n"
        "    \"algorithm\": {\"name\": \"%s\", \"info\": \"mochila-experimentos\"},\n"
        "    \"attributes\": [\"evaluations\", \"raw_y\"],\n"
        "    \"run_attributes\": [\"seed\"],\n"
        "    \"scenarios\": [\n"
        "        {\n"
        "            \"dimension\": %d,\n"
        "            \"path\": \"%s\",\n"
        "            \"runs\": [",
        function_id, function.c_str(), log_name(method).c_str(), items,
        dat_in_method_folder(function_id, function, items).c_str());
    const char* separator = "\n";
    for (const run_trajectory* run : runs) {
        const std::vector<trajectory_point> points = logged_points(*run);
        const trajectory_point best = final_best(points);
        out += separator + printf_string(
            "                {\"instance\": 1, \"evals\": %lld, \"best\": {\"evals\": %lld, \"y\": %s}, "
            "\"seed\": %u}",
            points.back().evaluations, best.evaluations, wide_text(best.best).c_str(), run->seed);
        separator = ",\n";
    }
    return out + "\n            ]\n        }\n    ]\n}\n";
}

std::string ioh_dat_text(const std::vector<const run_trajectory*>& runs) {
    std::string out;
    for (const run_trajectory* run : runs) {
        out += "evaluations raw_y\n";
        for (const trajectory_point& p : logged_points(*run))
            out += printf_string("%lld %s\n", p.evaluations, wide_text(p.best).c_str());
    }
    return out;
}

std::string write_trajectory_logs(const std::string& folder, const std::vector<run_trajectory>& runs,
                                  const std::vector<logged_instance>& instances) {
    std::map<std::string, int> function_of;
    for (std::size_t i = 0; i < instances.size(); ++i)
        function_of.emplace(instances[i].name, static_cast<int>(i) + 1);
    const std::vector<std::string> functions = function_names(instances);

    // Methods and instances in the order they first appear, runs in their order.
    std::vector<std::pair<std::string, int>> groups;
    std::map<std::pair<std::string, int>, std::vector<const run_trajectory*>> runs_of;
    for (const run_trajectory& run : runs) {
        const auto f = function_of.find(run.instance);
        if (f == function_of.end())
            return printf_string(tr("Execucao %d: instancia '%s' fora da lista"), run.run_id,
                                 run.instance.c_str());
        const std::pair<std::string, int> key{run.method, f->second};
        auto& list = runs_of[key];
        if (list.empty()) groups.push_back(key);
        list.push_back(&run);
    }

    const std::string root = folder + "/";
    std::string error = write_text_file(root + "trajectories.csv", trajectories_csv(runs));
    for (const auto& [method, id] : groups) {
        if (!error.empty()) break;
        const std::size_t at = static_cast<std::size_t>(id) - 1;
        const int items = instances[at].items;
        const auto& list = runs_of[{method, id}];
        error = write_text_file(root + ioh_dat_path(method, id, functions[at], items), ioh_dat_text(list));
        if (error.empty())
            error = write_text_file(root + ioh_json_path(method, id, functions[at]),
                                    ioh_json_text(method, id, functions[at], items, list));
    }
    return error;
}
