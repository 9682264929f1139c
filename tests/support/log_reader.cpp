#include "support/log_reader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> file_lines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string where(const std::string& file, std::size_t line) {
    return file + ":" + std::to_string(line) + ": ";
}

bool whole_integer(const std::string& s, long long& value) {
    if (s.empty()) return false;
    char* end = nullptr;
    value = std::strtoll(s.c_str(), &end, 10);
    return *end == '\0';
}

bool is_number(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return *end == '\0';
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

// A JSON value, enough for meta-data files: numbers are kept as written.
struct json {
    enum kind_t { null, boolean, number, string, array, object } kind = null;
    bool truth = false;
    std::string text;  // a number as written, or a string's value
    std::vector<json> items;
    std::vector<std::pair<std::string, json>> members;

    const json* member(const std::string& key) const {
        for (const auto& [name, value] : members)
            if (name == key) return &value;
        return nullptr;
    }
};

struct json_parser {
    const std::string& s;
    std::size_t at = 0;
    std::string error;

    void blanks() {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\r')) ++at;
    }
    bool fail(const std::string& what) {
        if (error.empty()) error = "byte " + std::to_string(at) + ": " + what;
        return false;
    }
    bool literal(const std::string& word) {
        if (s.compare(at, word.size(), word) != 0) return fail("not a JSON value");
        at += word.size();
        return true;
    }
    bool string_value(std::string& out) {
        if (at >= s.size() || s[at] != '"') return fail("no string");
        for (++at; at < s.size() && s[at] != '"'; ++at) {
            char ch = s[at];
            if (static_cast<unsigned char>(ch) < 0x20) return fail("control character in a string");
            if (ch == '\\') {
                if (++at >= s.size()) break;
                const std::string plain = "\"\\/bfnrt";
                const std::string meant = "\"\\/\b\f\n\r\t";
                const std::size_t k = plain.find(s[at]);
                if (k == std::string::npos) return fail("escape other than the simple ones");
                ch = meant[k];
            }
            out += ch;
        }
        if (at >= s.size()) return fail("unterminated string");
        ++at;
        return true;
    }
    // The items of an array or the members of an object, after its opening.
    bool sequence(json& v, char close) {
        blanks();
        if (at < s.size() && s[at] == close) return ++at, true;
        while (true) {
            blanks();
            if (v.kind == json::object) {
                std::string key;
                if (!string_value(key)) return false;
                if (v.member(key) != nullptr) return fail("key \"" + key + "\" twice");
                blanks();
                if (at >= s.size() || s[at] != ':') return fail("no ':' after a key");
                ++at;
                v.members.emplace_back(key, json());
                if (!value(v.members.back().second)) return false;
            } else {
                v.items.emplace_back();
                if (!value(v.items.back())) return false;
            }
            blanks();
            if (at < s.size() && s[at] == ',') {
                ++at;
                continue;
            }
            if (at < s.size() && s[at] == close) return ++at, true;
            return fail(std::string("no ',' or '") + close + "'");
        }
    }
    bool value(json& v) {
        blanks();
        if (at >= s.size()) return fail("nothing where a value should be");
        const char ch = s[at];
        if (ch == '{' || ch == '[') {
            v.kind = ch == '{' ? json::object : json::array;
            ++at;
            return sequence(v, ch == '{' ? '}' : ']');
        }
        if (ch == '"') {
            v.kind = json::string;
            return string_value(v.text);
        }
        if (ch == 't' || ch == 'f') {
            v.kind = json::boolean;
            v.truth = ch == 't';
            return literal(v.truth ? "true" : "false");
        }
        if (ch == 'n') return literal("null");
        static const std::regex number_form(R"(-?(0|[1-9]\d*)(\.\d+)?([eE][+-]?\d+)?)");
        std::size_t end = at;
        while (end < s.size() && std::string("+-.eE0123456789").find(s[end]) != std::string::npos) ++end;
        v.text = s.substr(at, end - at);
        if (!std::regex_match(v.text, number_form)) return fail("not a JSON value");
        v.kind = json::number;
        at = end;
        return true;
    }
};

// The members an object must have, each of its kind; where names the object
// in messages.
struct member_check {
    const json& object;
    std::string where;
    std::vector<std::string>& errors;

    const json* get(const std::string& key, json::kind_t kind) const {
        const json* v = object.kind == json::object ? object.member(key) : nullptr;
        if (v == nullptr || v->kind != kind) {
            errors.push_back(where + "no \"" + key + "\" of the right kind");
            return nullptr;
        }
        return v;
    }
    std::string text(const std::string& key) const {
        const json* v = get(key, json::string);
        return v != nullptr ? v->text : std::string();
    }
    long long integer(const std::string& key) const {
        const json* v = get(key, json::number);
        long long n = 0;
        if (v != nullptr && !whole_integer(v->text, n)) errors.push_back(where + "\"" + key + "\" is not an integer");
        return n;
    }
    std::vector<std::string> strings(const std::string& key) const {
        std::vector<std::string> out;
        if (const json* v = get(key, json::array))
            for (const json& item : v->items) {
                if (item.kind != json::string) errors.push_back(where + "\"" + key + "\" holds a non-string");
                out.push_back(item.text);
            }
        return out;
    }
};

// Dotted numbers compared part by part, as version numbers are.
bool version_at_least(const std::string& version, const std::vector<long long>& least) {
    const std::vector<std::string> parts = split(version, '.');
    if (parts.empty()) return false;
    for (std::size_t i = 0; i < std::max(parts.size(), least.size()); ++i) {
        long long part = 0;
        if (i < parts.size() && !whole_integer(parts[i], part)) return false;
        const long long other = i < least.size() ? least[i] : 0;
        if (part != other) return part > other;
    }
    return true;
}

bool has_digit(const std::string& s) { return s.find_first_of("0123456789") != std::string::npos; }

bool plain_name(const std::string& s) {
    static const std::regex form("[A-Za-z0-9-]+");
    return std::regex_match(s, form);
}

// The data file: one block per run, each under a header line.
void read_dat(const fs::path& folder, ioh_set& set, std::vector<std::string>& errors) {
    const std::string name = set.data_file;
    const std::vector<std::string> lines = file_lines(folder / name);
    std::vector<std::vector<logged_row>> blocks;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::vector<std::string> fields = split(lines[k], ' ');
        if (fields.empty() || !has_digit(fields[0])) {
            if (fields != set.attributes) errors.push_back(where(name, k + 1) + "header is not the attributes");
            blocks.emplace_back();
            continue;
        }
        if (blocks.empty()) {
            errors.push_back(where(name, k + 1) + "data before the first header");
            return;
        }
        logged_row row;
        bool complete = fields.size() == set.attributes.size() && fields.size() >= 2 &&
                        whole_integer(fields[0], row.evaluations) && whole_integer(fields[1], row.best);
        for (const std::string& f : fields) complete = complete && is_number(f);
        if (!complete) {
            errors.push_back(where(name, k + 1) + "not a complete record: " + lines[k]);
            continue;
        }
        std::vector<logged_row>& run = blocks.back();
        const bool worse = !run.empty() && (set.maximization ? row.best < run.back().best : row.best > run.back().best);
        if (!run.empty() && (row.evaluations <= run.back().evaluations || worse))
            errors.push_back(where(name, k + 1) + "not a best so far at rising evaluations");
        run.push_back(row);
    }
    if (blocks.size() != set.runs.size()) {
        errors.push_back(name + ": " + std::to_string(blocks.size()) + " runs for " +
                         std::to_string(set.runs.size()) + " in " + set.meta_file);
        return;
    }
    for (std::size_t r = 0; r < blocks.size(); ++r) {
        ioh_run& run = set.runs[r];
        run.rows = blocks[r];
        const std::string which = name + ": run " + std::to_string(r + 1);
        if (run.rows.empty() || run.rows.back().evaluations != run.evaluations || run.rows.back().best != run.best) {
            errors.push_back(which + " does not end at the evals and best of its entry");
            continue;
        }
        const auto first = std::find_if(run.rows.begin(), run.rows.end(),
                                        [&](const logged_row& row) { return row.best == run.best; });
        if (first->evaluations != run.best_evaluations)
            errors.push_back(which + " first reaches its best at " + std::to_string(first->evaluations) +
                             ", not at its best's evals");
    }
}

// The runs of one scenario, with their run attributes.
std::vector<ioh_run> read_runs(const json& runs, const std::vector<std::string>& run_attributes,
                               const std::string& at, std::vector<std::string>& errors) {
    std::vector<ioh_run> out;
    if (runs.items.empty()) errors.push_back(at + "a scenario without runs");
    for (const json& entry : runs.items) {
        const member_check r{entry, at + "run " + std::to_string(out.size() + 1) + ": ", errors};
        ioh_run run;
        run.instance = r.integer("instance");
        run.evaluations = r.integer("evals");
        if (const json* best = r.get("best", json::object)) {
            const member_check b{*best, r.where + "best: ", errors};
            run.best_evaluations = b.integer("evals");
            run.best = b.integer("y");
        }
        for (const std::string& key : run_attributes) {
            const json* v = entry.kind == json::object ? entry.member(key) : nullptr;
            if (v == nullptr)
                errors.push_back(r.where + "no run attribute \"" + key + "\"");
            else
                run.attributes[key] = v->text;
        }
        out.push_back(run);
    }
    return out;
}

void read_meta(const fs::path& folder, const fs::path& path, std::vector<ioh_set>& sets,
               std::vector<std::string>& errors) {
    const std::string name = fs::relative(path, folder).string();
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    json root;
    json_parser parser{text, 0, std::string()};
    bool parsed = parser.value(root);
    parser.blanks();
    if (!parsed || parser.at != text.size()) {
        errors.push_back(name + ": not one JSON value: " + (parser.error.empty() ? "text after it" : parser.error));
        return;
    }
    const std::string at = name + ": ";
    const member_check top{root, at, errors};
    ioh_set base;
    base.meta_file = name;
    base.version = top.text("version");
    if (!version_at_least(base.version, {0, 3, 3}))
        errors.push_back(at + "version \"" + base.version + "\" is not 0.3.3 or later");
    base.suite = top.text("suite");
    base.function_id = top.integer("function_id");
    base.function_name = top.text("function_name");
    if (const json* m = top.get("maximization", json::boolean)) base.maximization = m->truth;
    if (const json* a = top.get("algorithm", json::object)) {
        const member_check algorithm{*a, at + "algorithm: ", errors};
        base.algorithm = algorithm.text("name");
        base.algorithm_info = algorithm.text("info");
    }
    base.attributes = top.strings("attributes");
    if (base.attributes.size() < 2 || base.attributes[0] != "evaluations" || base.attributes[1] != "raw_y")
        errors.push_back(at + "attributes do not start with evaluations, raw_y");
    base.run_attributes = top.strings("run_attributes");
    for (const std::string* s : {&base.function_name, &base.algorithm})
        if (!plain_name(*s)) errors.push_back(at + "name \"" + *s + "\" holds more than letters, digits and '-'");
    const std::string stem = "f" + std::to_string(base.function_id) + "_" + base.function_name;
    if (path.filename().string() != "IOHprofiler_" + stem + ".json")
        errors.push_back(at + "not named IOHprofiler_" + stem + ".json");

    const json* scenarios = top.get("scenarios", json::array);
    if (scenarios == nullptr) return;
    if (scenarios->items.empty()) errors.push_back(at + "no scenario");
    for (const json& scenario : scenarios->items) {
        ioh_set set = base;
        const member_check sc{scenario, at + "scenario: ", errors};
        set.dimension = sc.integer("dimension");
        const std::string dat = sc.text("path");
        const std::string expected = "data_" + stem + "/IOHprofiler_f" + std::to_string(set.function_id) +
                                     "_DIM" + std::to_string(set.dimension) + ".dat";
        if (dat != expected) errors.push_back(at + "data file " + dat + ", not " + expected);
        set.data_file = fs::relative(path.parent_path() / dat, folder).string();
        if (const json* runs = sc.get("runs", json::array)) set.runs = read_runs(*runs, set.run_attributes, at, errors);
        if (!fs::is_regular_file(folder / set.data_file))
            errors.push_back(at + "no file " + set.data_file);
        else
            read_dat(folder, set, errors);
        sets.push_back(set);
    }
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::vector<ioh_set> read_ioh_folder(const std::string& folder, std::vector<std::string>& errors) {
    std::vector<fs::path> metas;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        if (ends_with(name, ".info"))
            errors.push_back(fs::relative(entry.path(), folder).string() + ": meta-data of the older layout");
        else if (ends_with(name, ".json"))
            metas.push_back(entry.path());
    }
    std::sort(metas.begin(), metas.end());
    if (metas.empty()) errors.push_back(folder + ": no meta-data file");
    std::vector<ioh_set> sets;
    for (const fs::path& path : metas) read_meta(folder, path, sets, errors);
    return sets;
}

std::vector<csv_run> read_trajectories_csv(const std::string& path, std::vector<std::string>& errors) {
    const std::vector<std::string> lines = file_lines(path);
    std::vector<csv_run> runs;
    if (lines.empty() || lines[0] != "run_id,method,instance,seed,evaluations,seconds,best") {
        errors.push_back(where(path, 1) + "not the header run_id,method,instance,seed,evaluations,seconds,best");
        return runs;
    }
    std::set<int> finished;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        // Fields may be quoted, with quotes doubled.
        std::vector<std::string> fields(1);
        bool quoted = false;
        const std::string& line = lines[k];
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char ch = line[i];
            if (quoted && ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (ch == '"') {
                quoted = !quoted;
            } else if (ch == ',' && !quoted) {
                fields.emplace_back();
            } else {
                fields.back() += ch;
            }
        }
        long long id = 0, seed = 0;
        logged_row row;
        char* end = nullptr;
        const double seconds = fields.size() == 7 ? std::strtod(fields[5].c_str(), &end) : 0.0;
        if (fields.size() != 7 || !whole_integer(fields[0], id) || !whole_integer(fields[3], seed) ||
            !whole_integer(fields[4], row.evaluations) || !whole_integer(fields[6], row.best) ||
            *end != '\0') {
            errors.push_back(where(path, k + 1) + "not a row of seven fields: " + line);
            continue;
        }
        if (runs.empty() || runs.back().run_id != id) {
            if (!runs.empty()) finished.insert(runs.back().run_id);
            if (finished.count(static_cast<int>(id)) != 0)
                errors.push_back(where(path, k + 1) + "rows of run " + fields[0] + " apart");
            csv_run run;
            run.run_id = static_cast<int>(id);
            run.method = fields[1];
            run.instance = fields[2];
            run.seed = static_cast<unsigned long>(seed);
            runs.push_back(run);
        }
        csv_run& run = runs.back();
        if (run.method != fields[1] || run.instance != fields[2] || run.seed != static_cast<unsigned long>(seed))
            errors.push_back(where(path, k + 1) + "run " + fields[0] + " changes method, instance or seed");
        if (!run.rows.empty() && (row.evaluations <= run.rows.back().evaluations || row.best < run.rows.back().best))
            errors.push_back(where(path, k + 1) + "not a best so far at rising evaluations");
        run.rows.push_back(row);
        run.seconds.push_back(seconds);
    }
    return runs;
}
