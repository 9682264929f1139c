#include "commands/merge_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/help_layout.h"
#include "cli/parameter_options.h"
#include "commands/batch_options.h"
#include "outputs/console_tables.h"
#include "outputs/output_file.h"
#include "outputs/runs_csv.h"
#include "runtime/io.h"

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

struct merged_run {
    std::string where;  // "file:line"
    const csv_record* record = nullptr;
    const method_descriptor* method = nullptr;
    run_result result;
};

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
        throw merge_error(where_ + ": falta a coluna " + column);
    }
    long long integer(const std::string& column) const {
        const std::string& value = text(column);
        errno = 0;
        char* end = nullptr;
        long long number = std::strtoll(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || errno != 0) {
            throw merge_error(where_ + ": valor invalido na coluna " + column + ": '" + value + "'");
        }
        return number;
    }
    double real(const std::string& column) const {
        const std::string& value = text(column);
        errno = 0;
        char* end = nullptr;
        double number = std::strtod(value.c_str(), &end);
        if (value.empty() || *end != '\0' || errno != 0) {
            throw merge_error(where_ + ": valor invalido na coluna " + column + ": '" + value + "'");
        }
        return number;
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
        throw merge_error("nao foi possivel criar um arquivo temporario");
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

// What one instance of the grid needs for its lines and its table.
struct merged_instance {
    batch_instance entry;
    reference_optimum optimum;
    std::vector<const method_descriptor*> methods;
    std::vector<std::vector<run_result>> results;
};

void merge(const std::vector<std::string>& paths, const std::string& csv_path,
           const method_list& methods) {
    // Through a temporary renamed on completion, never over one of the shards;
    // an error on the way removes it.
    output_file out;
    if (!csv_path.empty()) {
        output_error error;
        if (!open_output(csv_path, paths, out, error)) {
            throw merge_error(error.message, error.status);
        }
    }
    std::string header_text = expected_header(methods);
    std::vector<std::string> header;
    {
        std::vector<csv_record> parsed;
        int bad = 0;
        read_records(header_text, parsed, bad);
        header = parsed.at(0).fields;
    }
    std::vector<std::vector<csv_record>> files(paths.size());
    std::vector<merged_run> runs;
    for (std::size_t f = 0; f < paths.size(); f++) {
        std::error_code ignored;
        if (std::filesystem::is_directory(paths[f], ignored)) {
            throw merge_error(paths[f] + " e uma pasta, nao um CSV de mochila-experimentos (--csv)");
        }
        std::ifstream in(paths[f], std::ios::binary);
        if (!in) {
            throw merge_error("O Arquivo " + paths[f] + " nao pode ser aberto.");
        }
        std::stringstream data;
        data << in.rdbuf();
        int bad_line = 0;
        if (!read_records(data.str(), files[f], bad_line)) {
            throw merge_error(paths[f] + ":" + std::to_string(bad_line) +
                              ": aspas abertas ate o fim do arquivo");
        }
        if (files[f].empty() || files[f][0].text != header_text) {
            throw merge_error(paths[f] +
                              ":1: o cabecalho nao e o do CSV de mochila-experimentos (--csv)");
        }
        for (std::size_t r = 1; r < files[f].size(); r++) {
            const csv_record& record = files[f][r];
            merged_run run;
            run.where = paths[f] + ":" + std::to_string(record.line);
            // The mark a batch stopped by --max-seconds ends its CSV with.
            if (!record.text.empty() && record.text[0] == '#') {
                std::size_t mark = record.text.find_first_not_of("# ");
                throw merge_error(run.where + ": fatia incompleta (" +
                                  record.text.substr(mark == std::string::npos ? 0 : mark) +
                                  "); rode-a de novo");
            }
            if (record.fields.size() != header.size()) {
                throw merge_error(run.where + ": " + std::to_string(record.fields.size()) +
                                  " campos, esperados " + std::to_string(header.size()));
            }
            row_reader row(header, record, run.where);
            const method_descriptor* method = find_method(methods, row.text("method"));
            if (method == nullptr) {
                throw merge_error(run.where + ": metodo desconhecido: '" + row.text("method") + "'");
            }
            run.record = &record;
            run.method = method;
            run.result.task = row.integer("task");
            run.result.seed = static_cast<std::uint32_t>(row.integer("seed"));
            // A failed run has its status and message, and no result.
            const std::string& status = row.text("status");
            if (status != "ok") {
                if (status.empty() || status.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") !=
                                          std::string::npos) {
                    throw merge_error(run.where + ": valor invalido na coluna status: '" + status +
                                      "'");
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
            runs.push_back(std::move(run));
        }
    }
    if (runs.empty()) {
        throw merge_error("nenhuma execucao nos arquivos");
    }
    std::stable_sort(runs.begin(), runs.end(), [](const merged_run& a, const merged_run& b) {
        return a.result.task < b.result.task;
    });
    // Every task of the grid exactly once: the shards partition it.
    for (std::size_t i = 0; i < runs.size(); i++) {
        if (i > 0 && runs[i].result.task == runs[i - 1].result.task) {
            throw merge_error("a execucao " + std::to_string(runs[i].result.task) +
                              " aparece duas vezes: " + runs[i - 1].where + " e " + runs[i].where);
        }
        if (runs[i].result.task != static_cast<long long>(i)) {
            throw merge_error("falta a execucao " + std::to_string(i) +
                              " da grade (uma fatia ausente?)");
        }
    }

    // The batch's configuration, from the first run; every run must share it.
    const std::vector<std::string>& first_fields = runs[0].record->fields;
    row_reader first(header, *runs[0].record, runs[0].where);
    batch_config config;
    config.all_methods = &methods;
    config.first_seed = runs[0].result.seed;
    config.values = default_parameter_values(methods);
    std::vector<std::size_t> shared;
    for (std::size_t c = 0; c < header.size(); c++) {
        for (const parameter_row* row : parameter_rows(methods)) {
            if (header[c] == row->column) {
                shared.push_back(c);
            }
        }
    }
    for (std::size_t c : shared) {
        std::string refused =
            set_parameter_column(methods, header[c], first_fields[c], config.values);
        if (!refused.empty()) {
            throw merge_error(runs[0].where + ": " + refused);
        }
    }
    bool start_known = false;

    // Instances follow one another in task order; one starts where the first
    // method comes back with the first seed.
    std::vector<merged_instance> instances;
    for (const merged_run& run : runs) {
        row_reader row(header, *run.record, run.where);
        for (std::size_t c : shared) {
            if (run.record->fields[c] != first_fields[c]) {
                throw merge_error(run.where + ": a coluna " + header[c] +
                                  " difere da primeira execucao (" + runs[0].where +
                                  "): os arquivos nao sao de um mesmo lote");
            }
        }
        if (row.text("start") != "-") {
            const start_info* start = find_start(row.text("start"));
            if (start == nullptr) {
                throw merge_error(run.where + ": solucao inicial desconhecida: '" +
                                  row.text("start") + "'");
            }
            if (start_known && start->kind != config.start) {
                throw merge_error(run.where + ": a solucao inicial difere das outras execucoes");
            }
            config.start = start->kind;
            start_known = true;
        }
        bool new_instance = instances.empty() ||
                            (run.method == runs[0].method && run.result.seed == config.first_seed);
        if (new_instance) {
            merged_instance next;
            next.entry.csv_name = row.text("instance");
            next.entry.label = row.text("label");
            next.entry.inst.n = static_cast<int>(row.integer("n"));
            next.entry.inst.capacity = row.integer("capacity");
            next.entry.inst.penalty = row.integer("penalty");
            if (!row.text("known_optimum").empty()) {
                next.entry.known_optimum = row.integer("known_optimum");
            }
            next.optimum.penalised.value = row.integer("optimum");
            next.optimum.penalised.upper_bound = row.integer("upper_bound");
            next.optimum.penalised.proven = row.integer("proven") != 0;
            next.optimum.feasible.value = row.integer("feasible_optimum");
            next.optimum.feasible.upper_bound = row.integer("feasible_upper_bound");
            next.optimum.feasible.proven = row.integer("feasible_proven") != 0;
            next.optimum.seconds = row.real("exact_seconds");
            instances.push_back(std::move(next));
        }
        merged_instance& current = instances.back();
        if (row.text("instance") != current.entry.csv_name) {
            throw merge_error(run.where + ": a instancia muda no meio das execucoes de um metodo");
        }
        if (current.methods.empty() || current.methods.back() != run.method) {
            current.methods.push_back(run.method);
            current.results.emplace_back();
        }
        current.results.back().push_back(run.result);
    }
    // The grid's shape: the same methods for every instance, the same seeds
    // for every method.
    config.methods = instances[0].methods;
    config.runs = static_cast<int>(instances[0].results[0].size());
    for (const merged_instance& inst : instances) {
        if (inst.methods != config.methods) {
            throw merge_error(inst.entry.label +
                              ": os metodos diferem dos da primeira instancia");
        }
        for (std::size_t m = 0; m < inst.results.size(); m++) {
            const std::vector<run_result>& seeds = inst.results[m];
            bool whole = seeds.size() == static_cast<std::size_t>(config.runs);
            for (std::size_t k = 0; whole && k < seeds.size(); k++) {
                whole = seeds[k].seed == config.first_seed + static_cast<std::uint32_t>(k);
            }
            if (!whole) {
                throw merge_error(inst.entry.label + ", " + inst.methods[m]->name +
                                  ": as sementes nao sao as das outras execucoes");
            }
        }
    }

    // The CSV first, then the table, as the batch prints it.
    if (!csv_path.empty()) {
        output_error error;
        bool ok = std::fprintf(out.stream, "%s\n", header_text.c_str()) > 0;
        for (const merged_run& run : runs) {
            ok = ok && std::fprintf(out.stream, "%s\n", run.record->text.c_str()) > 0;
        }
        if (!ok) {
            abandon_output(out);
            throw merge_error("Erro ao gravar o arquivo " + csv_path + ".");
        }
        if (!commit_output(out, error)) {
            throw merge_error(error.message, error.status);
        }
    }
    std::vector<overall_summary> totals;
    for (std::size_t i = 0; i < instances.size(); i++) {
        if (i > 0) {
            out_printf("\n");
        }
        // The table counts the runs that did not fail, as the batch's does.
        std::vector<std::vector<run_result>> counted;
        bool failed = count_failed_runs(instances[i].results, counted) > 0;
        const std::vector<std::vector<run_result>>& shown = failed ? counted : instances[i].results;
        print_instance(instances[i].entry, instances[i].optimum);
        print_runs(config);
        print_table(config, instances[i].optimum, shown);
        if (failed) {
            print_failed_runs(config, instances[i].results);
        }
        add_to_overall(shown, instances[i].optimum, totals);
    }
    if (instances.size() > 1) {
        print_overall(config, totals);
    }
    if (!instances.empty()) {
        print_evaluation_costs(config);
    }
    out_flush();
}

}  // namespace

int merge_command(const std::vector<std::string>& args, const method_list& methods) {
    CLI::App app("", command_name);
    app.description(
        "Junta os CSVs das fatias de um lote (--shard I/N --csv) e mostra a tabela que o lote "
        "inteiro mostraria, com as mesmas linhas e os mesmos valores, menos os tempos. As "
        "execucoes vao na ordem da grade (coluna task), de quantos arquivos e em que ordem "
        "vierem; cada uma deve aparecer uma so vez e nenhuma pode faltar. Os metodos de --external "
        "do lote sao dados do mesmo modo (--external NOME=COMANDO e --external-param), e as "
        "execucoes que falharam ficam fora da tabela, como no lote.");
    app.footer("Saida: 0 em sucesso; 1 se um arquivo falta, nao e um CSV do lote, e de uma "
               "fatia incompleta (--max-seconds) ou as fatias nao formam uma grade inteira; 2 "
               "para opcao invalida ou --csv que e uma das entradas.");
    use_help_layout(app);
    app.set_help_flag();
    std::string csv_path;
    std::vector<std::string> paths;
    bool help = false;
    app.add_option("--csv", csv_path,
                   "grava as execucoes juntas neste arquivo, como o --csv do lote inteiro")
        ->option_text("ARQUIVO")
        ->group("Saida");
    app.add_option("files", paths, "os CSVs das fatias")->group("Arquivos");
    app.add_flag("-h,--help", help, "mostra este texto")->group("Outras");
    auto refuse = [](const std::string& message) {
        std::fprintf(stderr, "%s: %s\nUse --help para ver as opcoes.\n", command_name,
                     message.c_str());
        return 2;
    };
    // Anything else that looks like an option is one merge does not have.
    for (const std::string& arg : args) {
        bool known = arg == "--csv" || arg.rfind("--csv=", 0) == 0 || arg == "-h" || arg == "--help";
        if (arg.size() > 1 && arg[0] == '-' && !known) {
            return refuse("opcao desconhecida: '" + arg + "'");
        }
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch&) {
        return refuse("a opcao --csv precisa de um valor");
    } catch (const CLI::ParseError& e) {
        return refuse(e.what());
    }
    if (help) {
        out_printf("%s", app.help().c_str());
        out_flush();
        return 0;
    }
    if (paths.empty()) {
        std::fprintf(stderr, "%s: nenhum arquivo CSV\nUse --help para ver as opcoes.\n",
                     command_name);
        return 2;
    }
    try {
        merge(paths, csv_path, methods);
    } catch (const merge_error& e) {
        std::fprintf(stderr, "%s: %s\n", command_name, e.message().c_str());
        return e.status();
    }
    return 0;
}
