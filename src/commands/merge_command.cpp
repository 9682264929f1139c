#include "commands/merge_command.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "cli/config_file.h"
#include "cli/help_layout.h"
#include "cli/option_set.h"
#include "cli/parameter_options.h"
#include "commands/batch_command.h"
#include "commands/batch_options.h"
#include "commands/output_steps.h"
#include "engine/journal.h"
#include "engine/trajectories.h"
#include "language/language.h"
#include "mochila/version.h"
#include "outputs/console_tables.h"
#include "outputs/output_file.h"
#include "outputs/runs_csv.h"
#include "runtime/io.h"
#include "runtime/printable.h"

namespace {

const char* const command_name = "mochila-experimentos merge";

// One record of a CSV: its fields, its text as read (without the line end)
// and the line it starts on.
struct csv_record {
    std::vector<std::string> fields;
    std::string text;
    int line = 0;
};

// RFC 4180, as write_csv_rows quotes: a quoted field may hold commas, doubled
// quotes and line ends. False on a quote left open.
bool read_records(const std::string& data, std::vector<csv_record>& records, int& bad_line) {
    std::size_t i = 0;
    int line = 1;
    while (i < data.size()) {
        csv_record record;
        record.line = line;
        std::size_t begin = i;
        std::string field;
        bool quoted = false;
        for (;;) {
            if (i == data.size()) {
                if (quoted) {
                    bad_line = record.line;
                    return false;
                }
                break;
            }
            char c = data[i];
            if (quoted) {
                if (c == '"' && i + 1 < data.size() && data[i + 1] == '"') {
                    field += '"';
                    i += 2;
                    continue;
                }
                if (c == '"') {
                    quoted = false;
                } else {
                    line += c == '\n' ? 1 : 0;
                    field += c;
                }
                i++;
                continue;
            }
            if (c == '"') {
                quoted = true;
                i++;
            } else if (c == ',') {
                record.fields.push_back(field);
                field.clear();
                i++;
            } else if (c == '\n' || c == '\r') {
                break;
            } else {
                field += c;
                i++;
            }
        }
        record.fields.push_back(field);
        record.text = data.substr(begin, i - begin);
        if (i < data.size() && data[i] == '\r') {
            i++;
        }
        if (i < data.size() && data[i] == '\n') {
            i++;
        }
        line++;
        records.push_back(std::move(record));
    }
    return true;
}

class merge_error {
  public:
    explicit merge_error(std::string message, int status = 1)
        : message_(std::move(message)), status_(status) {}
    const std::string& message() const { return message_; }
    int status() const { return status_; }

  private:
    std::string message_;
    int status_;
};

// The named columns of one record, read and checked.
class row_reader {
  public:
    row_reader(const std::vector<std::string>& header, const csv_record& record,
               const std::string& where)
        : header_(header), record_(record), where_(where) {}

    const std::string& text(const std::string& column) const {
        for (std::size_t i = 0; i < header_.size(); i++) {
            if (header_[i] == column) {
                return record_.fields[i];
            }
        }
        throw merge_error(where_ + tr(": falta a coluna ") + column);
    }
    long long integer(const std::string& column) const {
        const std::string& value = text(column);
        long long number = 0;
        if (!parse_integer(value, number)) {
            throw bad(column);
        }
        return number;
    }
    double real(const std::string& column) const {
        const std::string& value = text(column);
        double number = 0.0;
        if (!parse_number(value, number)) {
            throw bad(column);
        }
        return number;
    }
    bool flag(const std::string& column) const {
        const std::string& value = text(column);
        if (value != "0" && value != "1") {
            throw bad(column);
        }
        return value == "1";
    }
    merge_error bad(const std::string& column) const {
        return merge_error(where_ + tr(": valor invalido na coluna ") + column + ": '" +
                           text(column) + "'");
    }

  private:
    const std::vector<std::string>& header_;
    const csv_record& record_;
    const std::string& where_;
};

// The CSV's header as the batch writes it.
std::string expected_header(const method_list& methods) {
    std::string text;
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        throw merge_error(tr("nao foi possivel criar um arquivo temporario"));
    }
    write_csv_header(file, methods);
    std::rewind(file);
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    std::fclose(file);
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

std::string read_whole(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        throw merge_error(path + tr(" e uma pasta, nao um CSV de mochila-experimentos"));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw merge_error(tr("O Arquivo ") + path + tr(" nao pode ser aberto."));
    }
    std::stringstream data;
    data << in.rdbuf();
    return data.str();
}

// One shard: its CSV, and the study file the batch wrote beside it, when there.
struct shard_file {
    std::string path;
    std::vector<csv_record> records;
    bool has_study = false;
    study_file study;
    std::string log;  // its --log folder, found from the study file; "" without one
};

// A path the shard's study file gives, relative to the folder the shard ran
// in: found from where its CSV is now and the name --csv gave it.
std::string shard_path(const shard_file& shard, const std::string& given) {
    if (given.empty() || given[0] == '/') {
        return given;
    }
    std::string csv = study_value(shard.study.options, "csv");
    if (!csv.empty() && csv[0] != '/' && shard.path.size() >= csv.size() &&
        shard.path.compare(shard.path.size() - csv.size(), csv.size(), csv) == 0) {
        return shard.path.substr(0, shard.path.size() - csv.size()) + given;
    }
    return given;
}

// A run read back: where it is, its instance's columns, and its result.
struct merged_run {
    std::string where;  // "file:line"
    std::size_t shard = 0;
    const csv_record* record = nullptr;
    const method_descriptor* method = nullptr;
    run_result result;
};

// The grid every row states, checked to be one and the same.
struct grid_shape {
    long long instances = 0;
    std::vector<const method_descriptor*> methods;
    int runs = 0;
    std::uint32_t first_seed = 0;
    int shards = 1;
    long long tasks() const { return instances * static_cast<long long>(methods.size()) * runs; }
};

// The columns every row repeats of the batch's settings and grid: all of
// them must agree. The instance's columns must agree among its rows.
std::vector<std::string> settings_columns(const method_list& methods) {
    std::vector<std::string> columns;
    for (const parameter_row* row : parameter_rows(methods)) {
        columns.push_back(row->column);
    }
    for (const char* column :
         {"budget_evaluations", "budget_seconds", "restarts", "exact_time", "grid_instances",
          "grid_methods", "grid_runs", "grid_first_seed", "version"}) {
        columns.emplace_back(column);
    }
    return columns;
}

const char* const instance_columns[] = {"instance",
                                        "label",
                                        "n",
                                        "capacity",
                                        "penalty",
                                        "optimum",
                                        "upper_bound",
                                        "proven",
                                        "feasible_optimum",
                                        "feasible_upper_bound",
                                        "feasible_proven",
                                        "known_optimum",
                                        "instance_hash"};

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> list;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        list.push_back(word);
    }
    return list;
}

std::string gap_text(long long reference, long long fo) {
    double percent = 0.0;
    char text[32] = "";
    if (gap_percent(reference, static_cast<double>(fo), percent)) {
        std::snprintf(text, sizeof text, "%.6f", percent);
    }
    return text;
}

// What no batch writes: a run above a bound of its instance, a feasibility
// the weight denies, a gap its own fo and optimum do not give.
void check_possible(const row_reader& row, const run_result& r, const std::string& where) {
    long long optimum = row.integer("optimum");
    long long bound = row.integer("upper_bound");
    bool proven = row.flag("proven");
    auto impossible = [&where](const std::string& what) {
        return merge_error(where + ": " + what + tr(": impossivel; o arquivo foi alterado?"));
    };
    if (bound < optimum || (proven && bound != optimum)) {
        throw impossible(tr("optimum ") + std::to_string(optimum) + tr(" e upper_bound ") +
                         std::to_string(bound) + (proven ? tr(" num otimo provado") : ""));
    }
    if (!r.failure_status.empty()) {
        // A failed run has no result to check.
        if (r.evaluations < 0) {
            throw impossible(tr("evaluations ") + std::to_string(r.evaluations) +
                             tr(" fora do possivel"));
        }
        return;
    }
    long long capacity = row.integer("capacity");
    long long n = row.integer("n");
    bool feasible = row.flag("feasible");
    if (proven && r.fo > optimum) {
        throw impossible(tr("fo ") + std::to_string(r.fo) + tr(" acima do otimo provado ") +
                         std::to_string(optimum) + tr(" (gap negativo)"));
    }
    if (r.fo > bound) {
        throw impossible(tr("fo ") + std::to_string(r.fo) + tr(" acima do limite superior ") +
                         std::to_string(bound));
    }
    if (feasible != (r.peso >= 0 && r.peso <= capacity)) {
        throw impossible(std::string(tr("feasible ")) + (feasible ? "1" : "0") + tr(" com peso ") +
                         std::to_string(r.peso) + tr(" e capacidade ") + std::to_string(capacity));
    }
    if (feasible && r.fo > row.integer("feasible_upper_bound")) {
        throw impossible(tr("fo ") + std::to_string(r.fo) +
                         tr(" de uma solucao viavel acima do limite do melhor beneficio viavel ") +
                         row.text("feasible_upper_bound"));
    }
    if (r.evaluations < 0 || r.distance < -1 || r.distance > n) {
        throw impossible(tr("evaluations ") + std::to_string(r.evaluations) + tr(" ou distance ") +
                         row.text("distance") + tr(" fora do possivel"));
    }
    if (row.text("gap") != gap_text(optimum, r.fo) ||
        row.text("gap_upper_bound") != gap_text(bound, r.fo)) {
        throw impossible(tr("gap ") + row.text("gap") + tr(" que fo ") + std::to_string(r.fo) +
                         tr(" e optimum ") + std::to_string(optimum) + tr(" nao dao"));
    }
}

// "1, 7, 13 e mais 4".
std::string task_list(const std::vector<long long>& tasks) {
    std::string text;
    for (std::size_t i = 0; i < tasks.size() && i < 5; i++) {
        text += (i == 0 ? "" : ", ") + std::to_string(tasks[i]);
    }
    return tasks.size() > 5 ? text + tr(" e mais ") + std::to_string(tasks.size() - 5) : text;
}

// Every task of the grid exactly once: a task missing names its shard.
void check_whole(const std::vector<merged_run>& runs, const grid_shape& grid) {
    for (std::size_t i = 1; i < runs.size(); i++) {
        if (runs[i].result.task == runs[i - 1].result.task) {
            throw merge_error(tr("a execucao ") + std::to_string(runs[i].result.task) +
                              tr(" aparece duas vezes: ") + runs[i - 1].where + " e " +
                              runs[i].where);
        }
    }
    std::map<int, std::vector<long long>> missing;  // by shard index
    std::size_t next = 0;
    for (long long task = 0; task < grid.tasks(); task++) {
        if (next < runs.size() && runs[next].result.task == task) {
            next++;
        } else {
            missing[static_cast<int>(task % grid.shards) + 1].push_back(task);
        }
    }
    if (missing.empty()) {
        return;
    }
    std::vector<long long> present(static_cast<std::size_t>(grid.shards) + 1, 0);
    for (const merged_run& run : runs) {
        present[static_cast<std::size_t>(run.result.task % grid.shards) + 1]++;
    }
    std::string shards;
    std::vector<long long> tasks;
    for (const auto& entry : missing) {
        shards += (shards.empty() ? "" : ", ") + std::to_string(entry.first) + "/" +
                  std::to_string(grid.shards);
        tasks.insert(tasks.end(), entry.second.begin(), entry.second.end());
    }
    bool whole_shards = true;
    for (const auto& entry : missing) {
        whole_shards = whole_shards && present[static_cast<std::size_t>(entry.first)] == 0;
    }
    throw merge_error(
        std::string(missing.size() > 1 ? tr("faltam as fatias ") : tr("falta a fatia ")) + shards +
        (whole_shards ? "" : tr(" (em parte)")) + tr(" da grade de ") +
        std::to_string(grid.tasks()) + tr(" execucoes: ") +
        (tasks.size() == 1 ? tr("a execucao ") + task_list(tasks) + tr(" nao esta")
                           : tr("as execucoes ") + task_list(tasks) + tr(" nao estao")) +
        tr(" nos arquivos"));
}

// The shards' study files, when every shard has one: the same settings but
// for the shard, or a refusal naming the first that differs.
void check_studies(const std::vector<shard_file>& shards, const method_list& methods) {
    const shard_file* first = nullptr;
    std::vector<std::string> keys = shaping_keys(methods);
    keys.erase(std::remove(keys.begin(), keys.end(), "shard"), keys.end());
    // The commands run as methods, which no column of the CSV names.
    keys.insert(keys.end(), {"external", "external-param", "external-time"});
    for (const shard_file& shard : shards) {
        if (!shard.has_study) {
            continue;
        }
        if (first == nullptr) {
            first = &shard;
            continue;
        }
        for (const std::string& key : keys) {
            auto value = [&key](const shard_file& s) {
                for (const auto& entry : s.study.options) {
                    if (entry.first == key) {
                        return entry.second;
                    }
                }
                return std::vector<std::string>();
            };
            if (value(shard) != value(*first)) {
                throw merge_error(shard.path + tr(".toml e ") + first->path +
                                  tr(".toml diferem em ") + key +
                                  tr(": os arquivos nao sao de um mesmo lote"));
            }
        }
    }
}

// The runs of one instance in grid order, and what its lines need.
struct merged_instance {
    batch_instance entry;
    reference_optimum optimum;
    std::vector<std::vector<run_result>> results;  // [method][run]
};

// Reads every shard's rows, checks each, and puts them in grid order.
struct merged_study {
    std::vector<std::string> header;  // the CSV's columns
    std::vector<shard_file> shards;
    std::vector<merged_run> runs;
    grid_shape grid;
    batch_settings settings;
    std::vector<merged_instance> instances;
};

void read_shards(const std::vector<std::string>& paths, const method_list& methods,
                 merged_study& study) {
    std::string header_text = expected_header(methods);
    std::vector<std::string>& header = study.header;
    {
        std::vector<csv_record> parsed;
        int bad = 0;
        read_records(header_text, parsed, bad);
        header = parsed.at(0).fields;
    }
    study.shards.resize(paths.size());
    for (std::size_t f = 0; f < paths.size(); f++) {
        shard_file& shard = study.shards[f];
        shard.path = paths[f];
        int bad_line = 0;
        if (!read_records(read_whole(shard.path), shard.records, bad_line)) {
            throw merge_error(shard.path + ":" + std::to_string(bad_line) +
                              tr(": aspas abertas ate o fim do arquivo"));
        }
        if (shard.records.empty() || shard.records[0].text != header_text) {
            throw merge_error(shard.path +
                              tr(":1: o cabecalho nao e o do CSV de mochila-experimentos (--csv)"));
        }
        struct stat info {};
        // A journal beside it: a batch on this CSV began after it was written
        // and did not end, its study file that batch's.
        if (lstat(journal_path(shard.path).c_str(), &info) == 0) {
            throw merge_error(shard.path + tr(": ha o diario ") + journal_path(shard.path) +
                              tr(" ao lado, de um lote que nao terminou; termine-o com --resume"));
        }
        std::string study_path = shard.path + ".toml";
        if (stat(study_path.c_str(), &info) == 0) {
            std::string error;
            if (!read_study_file(study_path, shard.study, error)) {
                throw merge_error(error);
            }
            shard.has_study = true;
            shard.log = shard_path(shard, study_value(shard.study.options, "log"));
        }
        for (std::size_t r = 1; r < shard.records.size(); r++) {
            const csv_record& record = shard.records[r];
            merged_run run;
            run.where = shard.path + ":" + std::to_string(record.line);
            run.shard = f;
            // The mark a batch stopped by --max-seconds ends its CSV with.
            if (!record.text.empty() && record.text[0] == '#') {
                std::size_t mark = record.text.find_first_not_of("# ");
                throw merge_error(run.where + tr(": fatia incompleta (") +
                                  record.text.substr(mark == std::string::npos ? 0 : mark) +
                                  tr("); rode-a de novo com --resume"));
            }
            if (record.fields.size() != header.size()) {
                throw merge_error(run.where + ": " + std::to_string(record.fields.size()) +
                                  tr(" campos, esperados ") + std::to_string(header.size()));
            }
            row_reader row(header, record, run.where);
            run.method = find_method(methods, row.text("method"));
            if (run.method == nullptr) {
                throw merge_error(run.where + tr(": metodo desconhecido: '") + row.text("method") +
                                  "'");
            }
            run.record = &record;
            run.result.task = row.integer("task");
            long long seed = row.integer("seed");
            if (seed < 0 || seed > 4294967295LL) {
                throw row.bad("seed");
            }
            run.result.seed = static_cast<std::uint32_t>(seed);
            // A failed run has its status and message, and no result.
            const std::string& status = row.text("status");
            if (status != "ok") {
                if (status.empty() || status.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") !=
                                          std::string::npos) {
                    throw merge_error(run.where + tr(": valor invalido na coluna status: '") +
                                      status + "'");
                }
                run.result.failure_status = status;
                run.result.failure_message = row.text("message");
            } else {
                run.result.fo = row.integer("fo");
                run.result.peso = row.integer("peso");
                run.result.distance = row.text("distance").empty() ? -1 : row.integer("distance");
            }
            run.result.seconds = row.real("seconds");
            run.result.evaluations = row.integer("evaluations");
            check_possible(row, run.result, run.where);
            study.runs.push_back(std::move(run));
        }
    }
    if (study.runs.empty()) {
        throw merge_error(tr("nenhuma execucao nos arquivos"));
    }
    check_studies(study.shards, methods);

    // The grid and the settings from the first run; every run must share them.
    const merged_run& first = study.runs[0];
    row_reader head(header, *first.record, first.where);
    grid_shape& grid = study.grid;
    grid.instances = head.integer("grid_instances");
    grid.runs = static_cast<int>(head.integer("grid_runs"));
    long long first_seed = head.integer("grid_first_seed");
    for (const std::string& name : words(head.text("grid_methods"))) {
        const method_descriptor* method = find_method(methods, name);
        if (method == nullptr) {
            throw merge_error(first.where + tr(": metodo desconhecido na grade: '") + name + "'");
        }
        grid.methods.push_back(method);
    }
    std::string shard_text = head.text("shard");
    std::size_t slash = shard_text.find('/');
    long long shard_count = 0;
    if (grid.instances < 1 || grid.runs < 1 || grid.methods.empty() || first_seed < 0 ||
        first_seed > 4294967295LL || slash == std::string::npos ||
        !parse_integer(shard_text.substr(slash + 1), shard_count) || shard_count < 1) {
        throw merge_error(first.where + tr(": a grade (grid_instances, grid_methods, grid_runs, "
                                           "grid_first_seed, shard) nao e valida"));
    }
    grid.first_seed = static_cast<std::uint32_t>(first_seed);
    grid.shards = static_cast<int>(shard_count);
    if (head.text("version") != mochila_version) {
        throw merge_error(first.where + tr(": as execucoes sao da versao ") + head.text("version") +
                          tr("; este merge e da versao ") + mochila_version);
    }

    batch_settings& settings = study.settings;
    settings.values = default_parameter_values(methods);
    for (const parameter_row* row : parameter_rows(methods)) {
        std::string refused =
            set_parameter_column(methods, row->column, head.text(row->column), settings.values);
        if (!refused.empty()) {
            throw merge_error(first.where + ": " + refused);
        }
    }
    settings.methods = grid.methods;
    settings.runs = grid.runs;
    settings.seed = grid.first_seed;
    settings.budget_evaluations =
        head.text("budget_evaluations").empty() ? -1 : head.integer("budget_evaluations");
    settings.budget_seconds =
        head.text("budget_seconds").empty() ? -1.0 : head.real("budget_seconds");
    settings.restarts = head.flag("restarts");
    settings.exact_seconds = head.real("exact_time");
    settings.merged_shards = grid.shards;

    std::vector<std::string> shared = settings_columns(methods);
    long long per_instance = static_cast<long long>(grid.methods.size()) * grid.runs;
    std::map<long long, const merged_run*> instance_rows;  // each instance's first run
    bool start_known = false;
    for (const merged_run& run : study.runs) {
        row_reader row(header, *run.record, run.where);
        for (const std::string& column : shared) {
            if (row.text(column) != head.text(column)) {
                throw merge_error(run.where + tr(": a coluna ") + column + tr(" difere da de ") +
                                  first.where + " ('" + row.text(column) + "' e '" +
                                  head.text(column) +
                                  tr("'): os arquivos nao sao de um mesmo lote"));
            }
        }
        std::string shard = row.text("shard");
        std::size_t at = shard.find('/');
        long long index = 0;
        long long count = 0;
        if (at == std::string::npos || !parse_integer(shard.substr(0, at), index) ||
            !parse_integer(shard.substr(at + 1), count) || count != grid.shards || index < 1 ||
            index > count) {
            throw merge_error(run.where + tr(": a fatia ") + shard + tr(" nao e uma de ") +
                              std::to_string(grid.shards) + tr(" como a de ") + first.where +
                              tr(": os arquivos nao sao de um mesmo lote"));
        }
        long long task = run.result.task;
        if (task < 0 || task >= grid.tasks()) {
            throw merge_error(run.where + tr(": a execucao ") + std::to_string(task) +
                              tr(" esta fora da grade (0 a ") + std::to_string(grid.tasks() - 1) +
                              ")");
        }
        if (task % grid.shards != index - 1) {
            throw merge_error(run.where + tr(": a execucao ") + std::to_string(task) +
                              tr(" nao e da fatia ") + shard);
        }
        long long within = task % per_instance;
        const method_descriptor* method =
            grid.methods[static_cast<std::size_t>(within / grid.runs)];
        std::uint32_t seed = grid.first_seed + static_cast<std::uint32_t>(within % grid.runs);
        if (run.method != method || run.result.seed != seed) {
            throw merge_error(run.where + tr(": a execucao ") + std::to_string(task) +
                              tr(" da grade e a do metodo ") + method->name +
                              tr(" com a semente ") + std::to_string(seed) + tr(", nao ") +
                              run.method->name + tr(" com ") + std::to_string(run.result.seed));
        }
        if (run.method->needs_start) {
            const start_info* start = find_start(row.text("start"));
            if (start == nullptr) {
                throw merge_error(run.where + tr(": solucao inicial desconhecida: '") +
                                  row.text("start") + "'");
            }
            if (start_known && start->kind != settings.start) {
                throw merge_error(run.where +
                                  tr(": a solucao inicial difere das outras execucoes"));
            }
            settings.start = start->kind;
            start_known = true;
        } else if (row.text("start") != "-") {
            throw merge_error(run.where + ": " + run.method->name +
                              tr(" nao parte de solucao inicial, mas a coluna start diz '") +
                              row.text("start") + "'");
        }
        const merged_run*& seen = instance_rows[task / per_instance];
        if (seen == nullptr) {
            seen = &run;
            continue;
        }
        row_reader other(header, *seen->record, seen->where);
        for (const char* column : instance_columns) {
            if (row.text(column) != other.text(column)) {
                throw merge_error(
                    run.where + tr(": a coluna ") + column + tr(" da instancia difere da de ") +
                    seen->where + " ('" + row.text(column) + "' e '" + other.text(column) + "')" +
                    (other.flag("proven") ? ""
                                          : tr("; um otimo nao provado muda de uma "
                                               "fatia a outra: aumente --exact-time")));
            }
        }
    }
    std::stable_sort(
        study.runs.begin(), study.runs.end(),
        [](const merged_run& a, const merged_run& b) { return a.result.task < b.result.task; });
    check_whole(study.runs, grid);

    // Instance after instance, method after method, seed after seed.
    for (const merged_run& run : study.runs) {
        std::size_t i = static_cast<std::size_t>(run.result.task / per_instance);
        if (i == study.instances.size()) {
            row_reader row(header, *run.record, run.where);
            merged_instance next;
            next.entry.csv_name = row.text("instance");
            next.entry.label = row.text("label");
            next.entry.fingerprint = row.text("instance_hash");
            next.entry.inst.n = static_cast<int>(row.integer("n"));
            next.entry.inst.capacity = row.integer("capacity");
            next.entry.inst.penalty = row.integer("penalty");
            if (!row.text("known_optimum").empty()) {
                next.entry.known_optimum = row.integer("known_optimum");
            }
            next.optimum.penalised.value = row.integer("optimum");
            next.optimum.penalised.upper_bound = row.integer("upper_bound");
            next.optimum.penalised.proven = row.flag("proven");
            next.optimum.feasible.value = row.integer("feasible_optimum");
            next.optimum.feasible.upper_bound = row.integer("feasible_upper_bound");
            next.optimum.feasible.proven = row.flag("feasible_proven");
            next.optimum.seconds = row.real("exact_seconds");
            next.results.assign(grid.methods.size(), std::vector<run_result>());
            study.instances.push_back(std::move(next));
        }
        std::size_t m = static_cast<std::size_t>((run.result.task % per_instance) / grid.runs);
        study.instances[i].results[m].push_back(run.result);
    }
}

// Each shard's trajectories, from its --log folder's trajectories.csv, given
// to its runs: the log holds them in the order of its CSV's rows.
void read_trajectories(merged_study& study, const std::vector<std::string>& header) {
    auto column = [&header](const char* name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                        header.begin());
    };
    const std::size_t method_at = column("method");
    const std::size_t seed_at = column("seed");
    const std::size_t instance_at = column("instance");
    const std::size_t task_at = column("task");
    const std::size_t status_at = column("status");
    std::map<long long, std::vector<noted_improvement>> by_task;
    for (const shard_file& shard : study.shards) {
        std::string path = shard.log + "/trajectories.csv";
        std::vector<csv_record> rows;
        int bad_line = 0;
        if (!read_records(read_whole(path), rows, bad_line)) {
            throw merge_error(path + ":" + std::to_string(bad_line) +
                              tr(": aspas abertas ate o fim do arquivo"));
        }
        if (rows.empty() ||
            rows[0].text != "run_id,method,instance,seed,evaluations,seconds,best") {
            throw merge_error(path + tr(":1: nao e o trajectories.csv de --log"));
        }
        std::vector<const csv_record*> runs;
        // A failed run has no trajectory in the log.
        for (std::size_t r = 1; r < shard.records.size(); r++) {
            if (shard.records[r].fields[status_at] == "ok") {
                runs.push_back(&shard.records[r]);
            }
        }
        std::size_t run = 0;
        std::string current;
        for (std::size_t r = 1; r < rows.size(); r++) {
            const csv_record& point = rows[r];
            std::string where = path + ":" + std::to_string(point.line);
            if (point.fields.size() != 7) {
                throw merge_error(where + tr(": linha mal formada"));
            }
            if (point.fields[0] != current) {
                if (!current.empty()) {
                    run++;
                }
                current = point.fields[0];
            }
            const csv_record* row = run < runs.size() ? runs[run] : nullptr;
            if (row == nullptr || row->fields[method_at] != point.fields[1] ||
                row->fields[instance_at] != point.fields[2] ||
                row->fields[seed_at] != point.fields[3]) {
                throw merge_error(where +
                                  tr(": a trajetoria nao e a da execucao correspondente de ") +
                                  shard.path + tr(" (o log e de outro lote?)"));
            }
            long long task = std::atoll(row->fields[task_at].c_str());
            noted_improvement p;
            double seconds = 0.0;
            if (!parse_integer(point.fields[4], p.evaluations) ||
                !parse_number(point.fields[5], seconds) || !parse_integer(point.fields[6], p.fo)) {
                throw merge_error(where + tr(": valor invalido"));
            }
            p.seconds = seconds;
            by_task[task].push_back(p);
        }
        if (runs.size() != (current.empty() ? 0 : run + 1)) {
            throw merge_error(path + tr(": tem as trajetorias de ") +
                              std::to_string(current.empty() ? 0 : run + 1) + tr(" execucoes; ") +
                              shard.path + tr(" tem ") + std::to_string(runs.size()));
        }
    }
    for (merged_instance& instance : study.instances) {
        for (std::vector<run_result>& runs : instance.results) {
            for (run_result& r : runs) {
                r.improvements = by_task[r.task];
            }
        }
    }
}

// The merged study's own file: the shards' settings, the whole grid, and the
// outputs given to merge.
std::string merged_study_options(const merged_study& study, const CLI::App& app,
                                 const method_list& methods) {
    for (const shard_file& shard : study.shards) {
        if (!shard.has_study) {
            return "";
        }
    }
    const study_file& first = study.shards[0].study;
    std::vector<config_entry> shaping;
    for (const std::string& key : shaping_keys(methods)) {
        for (const auto& entry : first.options) {
            if (entry.first != key) {
                continue;
            }
            std::vector<std::string> values = entry.second;
            if (key == "instance") {
                for (std::string& path : values) {
                    path = shard_path(study.shards[0], path);
                }
            }
            shaping.push_back({key, key == "shard" ? toml_string("1/1")
                                    : key == "instance"
                                        ? toml_array(values)
                                        : toml_value(values.empty() ? "" : values[0])});
        }
    }
    std::vector<config_entry> rest = given_options(app, {"help"});
    std::string text = "# O que molda os resultados (das " + std::to_string(study.shards.size()) +
                       " fatias juntadas por merge):\n" + config_lines(shaping);
    if (!rest.empty()) {
        text += "\n# O que merge recebeu:\n" + config_lines(rest);
    }
    return text;
}

int drive_outputs(merged_study& study, const output_set& outputs,
                  const std::vector<std::string>& inputs, const std::vector<std::string>& args,
                  const method_list& methods) {
    outputs_in_use used(outputs);
    batch_config config;
    config.all_methods = &methods;
    config.methods = study.grid.methods;
    config.start = study.settings.start;
    config.runs = study.grid.runs;
    config.first_seed = study.grid.first_seed;
    config.threads = 1;
    config.values = study.settings.values;
    config.limits.evaluations = study.settings.budget_evaluations;
    config.limits.seconds = study.settings.budget_seconds;
    config.limits.restarts = study.settings.restarts;
    for (const batch_output* output : used.list()) {
        config.limits.trajectory = config.limits.trajectory || output->needs_trajectories();
    }
    config.instance_count = study.grid.instances;
    config.exact_seconds = study.settings.exact_seconds;
    if (config.limits.trajectory && !study.settings.no_trajectories) {
        read_trajectories(study, study.header);
    }
    std::vector<batch_instance> instances;
    for (const merged_instance& instance : study.instances) {
        instances.push_back(instance.entry);
    }
    std::vector<std::string> command = {"merge"};
    command.insert(command.end(), args.begin(), args.end());
    const batch_plan plan{study.settings, config, instances, inputs, command};
    int status = check_outputs(used.list(), plan);
    status = status != 0 ? status : open_outputs(used.list(), plan);
    if (status != 0) {
        return status;
    }
    anytime_record trajectories;
    for (std::size_t i = 0; i < study.instances.size(); i++) {
        merged_instance& instance = study.instances[i];
        config.task_offset =
            static_cast<long long>(i) * static_cast<long long>(config.methods.size()) * config.runs;
        // The outputs show the runs that did not fail, as the batch's do; the
        // CSV has every one.
        std::vector<std::vector<run_result>> counted;
        bool failed = count_failed_runs(instance.results, counted) > 0;
        std::vector<std::vector<run_result>>& shown = failed ? counted : instance.results;
        instance_view view{instances[i], instance.optimum, config, shown, trajectories};
        for (batch_output* output : used.list()) {
            output->begin_instance(view);
        }
        view.every_run = failed ? &instance.results : nullptr;
        view.first_run = trajectories.runs.size();
        view.complete = true;
        if (config.limits.trajectory && !study.settings.no_trajectories) {
            add_instance_runs(trajectories, instances[i], instance.optimum, config, shown);
        }
        for (batch_output* output : used.list()) {
            output->instance_done(view);
        }
        out_flush();
    }
    batch_end end{config, trajectories, "", ""};
    status = complete_outputs(used, end);
    out_flush();
    return status;
}

void declare(CLI::App& app, option_set& declared, const output_set& outputs,
             const method_list& methods, std::vector<std::string>& paths, bool& help) {
    app.description(
        tr("Junta as fatias de um lote (--shard I/N --csv) e faz o que o lote inteiro faria: a "
           "tabela, as tabelas anytime, as comparacoes, o CSV, o log e a pagina, com os mesmos "
           "valores, menos os tempos. As execucoes vao na ordem da grade (coluna task), de "
           "quantos arquivos e em que ordem vierem; cada uma deve aparecer uma so vez e nenhuma "
           "pode faltar. As trajetorias (tabelas anytime, --log e os graficos de convergencia da "
           "pagina) vem do --log de cada fatia, que o arquivo ARQUIVO.csv.toml ao lado de cada CSV "
           "nomeia. Os metodos de --external do lote sao dados do mesmo modo (--external "
           "NOME=COMANDO e --external-param), e as execucoes que falharam ficam fora das tabelas, "
           "como no lote."));
    app.footer(
        tr("Saida: 0 em sucesso; 1 se um arquivo falta, nao e um CSV do lote, e de uma fatia "
           "incompleta (--max-seconds), tem uma execucao impossivel (acima do otimo provado ou do "
           "limite, viabilidade que o peso nega, gap que fo e otimo nao dao, fora da grade) ou as "
           "fatias nao formam uma grade inteira de um mesmo lote (uma execucao ou uma fatia "
           "faltando ou repetida, outros parametros, orcamento, reinicios, solucao inicial, limite "
           "do otimo exato, versao ou instancia); 2 para opcao invalida ou uma saida que e uma das "
           "entradas."));
    use_help_layout(app);
    app.set_help_flag();
    app.allow_extras();
    for (const std::unique_ptr<batch_output>& output : outputs) {
        output->declare(declared, methods);
    }
    app.add_option("files", paths, tr("os CSVs das fatias"))->group("Arquivos");
    declared.add_flag("-h,--help", tr("mostra este texto"), "Outras", help);
}

}  // namespace

int merge_command(const std::vector<std::string>& args, const program_parts& parts) {
    const method_list& methods = parts.methods;
    CLI::App app("", command_name);
    std::string refusal;
    option_set declared(app, refusal);
    output_set outputs = make_outputs(parts.outputs);
    std::vector<std::string> paths;
    bool help = false;
    declare(app, declared, outputs, methods, paths, help);
    auto refuse = [](const std::string& message) {
        std::fprintf(stderr, tr("%s: %s\nUse --help para ver as opcoes.\n"), command_name,
                     message.c_str());
        return 2;
    };
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        std::string message = e.what();
        return refuse(tr("a opcao ") + message.substr(0, message.find(':')) +
                      tr(" precisa de um valor"));
    } catch (const CLI::ParseError& e) {
        return refuse(refusal.empty() ? std::string(e.what()) : refusal);
    }
    std::vector<std::string> extras = app.remaining(true);
    if (!extras.empty()) {
        return refuse(tr("opcao desconhecida: '") + extras.front() + "'");
    }
    for (const std::string& path : paths) {
        if (path.size() > 1 && path[0] == '-') {
            return refuse(tr("opcao desconhecida: '") + path + "'");
        }
    }
    if (help) {
        out_printf("%s", app.help().c_str());
        out_flush();
        return 0;
    }
    if (paths.empty()) {
        return refuse(tr("nenhum arquivo CSV"));
    }
    try {
        merged_study study;
        read_shards(paths, methods, study);
        std::vector<std::string> inputs = paths;
        bool logs = true;
        for (const shard_file& shard : study.shards) {
            struct stat info {};
            std::string trajectories = shard.log + "/trajectories.csv";
            logs = logs && !shard.log.empty() && stat(trajectories.c_str(), &info) == 0;
            inputs.push_back(shard.path + ".toml");
            inputs.push_back(trajectories);
        }
        study.settings.no_trajectories = !logs;
        study.settings.study_options = merged_study_options(study, app, methods);
        std::string settled = settle_outputs(outputs, study.settings);
        if (!settled.empty()) {
            return refuse(settled);
        }
        bool wants_trajectories = false;
        for (const std::unique_ptr<batch_output>& output : outputs) {
            wants_trajectories =
                wants_trajectories || (output->wanted() && output->needs_trajectories());
        }
        if (!logs && (wants_trajectories || study.settings.budget_evaluations >= 0 ||
                      study.settings.budget_seconds >= 0)) {
            std::fprintf(stderr,
                         tr("%s: aviso: sem o --log de cada fatia (nomeado no ARQUIVO.csv.toml ao "
                            "lado do CSV), nao ha trajetorias: ficam de fora as tabelas anytime e "
                            "os graficos de convergencia\n"),
                         command_name);
        }
        return drive_outputs(study, outputs, inputs, args, methods);
    } catch (const merge_error& e) {
        // Every refusal is one line; the paths and values in it are shown escaped.
        std::fprintf(stderr, "%s: %s\n", command_name, printable_name(e.message()).c_str());
        return e.status();
    }
}
