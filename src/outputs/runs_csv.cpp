#include "outputs/runs_csv.h"

#include <cerrno>
#include <filesystem>

#include "cli/parameter_options.h"
#include "language/language.h"
#include "mochila/version.h"
#include "outputs/report_page.h"
#include "runtime/io.h"
#include "runtime/printable.h"

namespace {

// RFC 4180: a field with a comma, a quote or a line end is quoted, its
// quotes doubled.
std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// "budget_evaluations, budget_seconds, ... e version".
std::string spoken_columns() {
    std::vector<std::string> names;
    std::string all = csv_record_columns;
    std::size_t begin = 0;
    for (std::size_t comma = all.find(',');; comma = all.find(',', begin)) {
        names.push_back(all.substr(begin, comma == std::string::npos ? comma : comma - begin));
        if (comma == std::string::npos) {
            break;
        }
        begin = comma + 1;
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); i++) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " e " : ", ") + names[i];
    }
    return text;
}

// " e uma coluna por parametro dos metodos (descent_sample ... vns_time)".
std::string parameter_columns_text(const method_list& methods) {
    std::vector<const parameter_row*> rows = parameter_rows(methods);
    if (rows.empty()) {
        return "";
    }
    return tr(" e uma coluna por parametro dos metodos (") + rows.front()->column +
           (rows.size() > 1 ? " ... " + rows.back()->column : "") + ")";
}

// What every row repeats of the settings and the grid, after the parameters:
// merge refuses rows that differ in any of it, and knows from it every task
// the grid has, so that a shard left out anywhere is seen. The methods are
// separated by spaces, which no method's name holds, so that no field needs
// quotes.
std::string record_fields(const batch_config& config, const batch_instance& entry) {
    const run_limits& limits = config.limits;
    std::string methods;
    for (const method_descriptor* m : config.methods) {
        methods += (methods.empty() ? "" : " ") + m->name;
    }
    return "," + (limits.evaluations >= 0 ? std::to_string(limits.evaluations) : "") + "," +
           (limits.seconds >= 0 ? real_text(limits.seconds) : "") + "," +
           (limits.restarts ? "1" : "0") + "," + real_text(config.exact_seconds) + "," +
           std::to_string(config.shard_index) + "/" + std::to_string(config.shard_count) + "," +
           std::to_string(config.instance_count) + "," + methods + "," +
           std::to_string(config.runs) + "," + std::to_string(config.first_seed) + "," +
           entry.fingerprint + "," + csv_field(mochila_version);
}

}  // namespace

const char* const csv_record_columns =
    "budget_evaluations,budget_seconds,restarts,exact_time,shard,grid_instances,grid_methods,"
    "grid_runs,grid_first_seed,instance_hash,version";

bool write_csv_header(std::FILE* file, const method_list& methods) {
    std::string header =
        "method,seed,start,fo,peso,feasible,seconds,instance,n,capacity,optimum,upper_bound,"
        "proven,gap,gap_upper_bound,distance,evaluations,status,message,task,label,penalty,"
        "feasible_optimum,"
        "feasible_upper_bound,feasible_proven,known_optimum,exact_seconds";
    for (const parameter_row* row : parameter_rows(methods)) {
        header += "," + row->column;
    }
    header += std::string(",") + csv_record_columns;
    return std::fprintf(file, "%s\n", header.c_str()) > 0;
}

bool write_csv_rows(std::FILE* file, const batch_instance& entry, const reference_optimum& optimum,
                    const batch_config& config,
                    const std::vector<std::vector<run_result>>& results) {
    const instance& inst = entry.inst;
    const exact_result& best = optimum.penalised;
    std::string name = csv_field(entry.csv_name);
    // What every row of the instance repeats, so that merge can print the
    // batch's lines from the CSV alone.
    const exact_result& feasible = optimum.feasible;
    char exact_seconds[32];
    std::snprintf(exact_seconds, sizeof exact_seconds, "%.6f", optimum.seconds);
    std::string tail = csv_field(entry.label) + "," + std::to_string(inst.penalty) + "," +
                       std::to_string(feasible.value) + "," + std::to_string(feasible.upper_bound) +
                       "," + (feasible.proven ? "1" : "0") + "," +
                       (entry.known_optimum ? std::to_string(*entry.known_optimum) : "") + "," +
                       exact_seconds;
    for (const parameter_setting& p : parameter_settings(*config.all_methods, config.values)) {
        tail += "," + csv_field(p.value);
    }
    tail += record_fields(config, entry);
    bool ok = true;
    for (std::size_t i = 0; i < config.methods.size() && ok; i++) {
        const method_descriptor& method = *config.methods[i];
        const char* start = method.needs_start ? start_row(config.start).cli_name : "-";
        // Fewer than config.runs in a shard, or when the batch's deadline stopped it.
        for (std::size_t k = 0; k < results[i].size() && ok; k++) {
            const run_result& r = results[i][k];
            const bool failed = !r.failure_status.empty();
            char gap[32] = "";
            char bound_gap[32] = "";
            double percent = 0.0;
            if (!failed && gap_percent(best.value, static_cast<double>(r.fo), percent)) {
                std::snprintf(gap, sizeof gap, "%.6f", percent);
            }
            if (!failed && gap_percent(best.upper_bound, static_cast<double>(r.fo), percent)) {
                std::snprintf(bound_gap, sizeof bound_gap, "%.6f", percent);
            }
            std::string distance = r.distance >= 0 ? std::to_string(r.distance) : "";
            // A failed run has no result: its fields are empty, its status says why.
            std::string fo = failed ? "" : std::to_string(r.fo);
            std::string peso = failed ? "" : std::to_string(r.peso);
            std::string feasible = failed ? "" : r.peso <= inst.capacity ? "1" : "0";
            std::string status = failed ? r.failure_status : "ok";
            std::string message = csv_field(r.failure_message);
            ok = std::fprintf(
                     file,
                     "%s,%u,%s,%s,%s,%s,%.6f,%s,%d,%lld,%lld,%lld,%d,%s,%s,%s,%lld,%s,%s,%lld,%s\n",
                     method.name.c_str(), r.seed, start, fo.c_str(), peso.c_str(),
                     feasible.c_str(), r.seconds, name.c_str(), inst.n, inst.capacity,
                     static_cast<long long>(best.value), static_cast<long long>(best.upper_bound),
                     best.proven ? 1 : 0, gap, bound_gap, distance.c_str(), r.evaluations,
                     status.c_str(), message.c_str(), r.task, tail.c_str()) > 0;
        }
    }
    return ok;
}

void runs_csv::declare(option_set& options, const method_list& methods) {
    methods_ = &methods;
    options.add_file(
        "--csv",
        tr("grava uma linha por execucao: method, seed, start, fo, peso, feasible (1 ou 0), "
           "seconds, instance, n, capacity, optimum, upper_bound, proven (1 ou 0), gap, "
           "gap_upper_bound (em porcento), distance, evaluations, status (ok, ou por que a "
           "execucao "
           "falhou: wrong-claim, over-budget, exit-status, bad-output, timeout, exception; sem fo, "
           "peso, "
           "feasible, gap e distance) e message; depois o que merge precisa para "
           "refazer a tabela: task (o indice da execucao na grade), label, penalty, "
           "feasible_optimum, feasible_upper_bound, feasible_proven, known_optimum, "
           "exact_seconds") +
            parameter_columns_text(methods) +
            tr("; por fim o resto do que molda os resultados e a grade inteira, para que merge "
               "recuse fatias de lotes diferentes ou que faltem: ") +
            spoken_columns() + tr(" (padrao: nenhum arquivo)"),
        "Saida", given_);
}

std::string runs_csv::settle(const batch_settings& settings, const output_set& outputs) {
    optimum_only_ = settings.optimum_only;
    path_ = given_;
    const report_page_output* page = find_output<report_page_output>(outputs);
    if (path_.empty() && page != nullptr && page->wanted()) {
        path_ = (std::filesystem::path(page->folder()) / report_csv_name).string();
    }
    return "";
}

std::vector<output_destination> runs_csv::destinations() const {
    return {{path_, output_destination::kind::file, "--csv"}};
}

bool runs_csv::open(const batch_plan& plan, output_error& error) {
    // Checked before the runs, so that a bad path does not cost a whole batch.
    if (!open_output(path_, plan.inputs, file_, error)) {
        return false;
    }
    written_ = write_csv_header(file_.stream, *methods_);
    return true;
}

void runs_csv::instance_done(const instance_view& view) {
    // The console's text goes out first: a CSV sent to standard output shares
    // its stream, and its rows follow the tables they belong after.
    out_flush();
    if (written_) {
        written_ = write_csv_rows(file_.stream, view.entry, view.optimum, view.config,
                                  view.every_run != nullptr ? *view.every_run : view.results);
    }
}

bool runs_csv::commit(const batch_end& end, output_error& error) {
    if (!end.incomplete_record.empty() && written_) {
        // A comment line, which CSV readers skip when told to ("#").
        written_ = std::fprintf(file_.stream, "# %s\n", end.incomplete_record.c_str()) > 0;
    }
    if (!written_) {
        int errnum = file_.write_errno != 0 ? file_.write_errno : EIO;
        abandon_output(file_);
        error.status = 1;
        error.message = tr("Erro ao gravar o arquivo ") + printable_name(path_) + " (" +
                        tr(error_reason(errnum)) + ").";
        return false;
    }
    return commit_output(file_, error);
}

void runs_csv::abandon() {
    abandon_output(file_);
}

std::unique_ptr<batch_output> make_runs_csv() {
    return std::make_unique<runs_csv>();
}
