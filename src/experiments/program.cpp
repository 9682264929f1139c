#include "experiments/program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <thread>

#include "core/io.h"
#include "core/memory.h"
#include "core/run_context.h"
#include "exact/exact_result.h"
#include "experiments/anytime_output.h"
#include "experiments/batch.h"
#include "experiments/generate_command.h"
#include "experiments/instance_set.h"
#include "experiments/interrupt_cleanup.h"
#include "experiments/memory_estimate.h"
#include "experiments/merge_command.h"
#include "experiments/options.h"
#include "experiments/output_file.h"
#include "experiments/progress.h"
#include "experiments/reference_optimum.h"
#include "experiments/report.h"
#include "experiments/report_page.h"
#include "experiments/run_one_command.h"
#include "experiments/statistics_output.h"

namespace {

const char* const program_name = "mochila-experimentos";

// Every error goes to standard error under the program's name, so that
// standard output holds the results alone.
void report_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report_error(const char* format, ...) {
    std::fprintf(stderr, "%s: ", program_name);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

int hardware_threads() {
    unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : static_cast<int>(count);
}

// The anytime table follows each instance's table under a budget or a log.
bool anytime_shown(const experiment_options& options) {
    return !options.log_path.empty() || options.budget_evaluations >= 0 ||
           options.budget_seconds >= 0;
}

batch_config make_config(const experiment_options& options, const method_list& methods) {
    batch_config config;
    config.all_methods = &methods;
    for (const method_descriptor& m : methods) {
        config.methods.push_back(&m);
    }
    if (!options.methods.empty()) {
        config.methods = options.methods;
    }
    config.start = options.start;
    config.runs = options.runs;
    config.first_seed = options.seed;
    config.threads = options.threads > 0 ? options.threads : hardware_threads();
    config.limits.evaluations = options.budget_evaluations;
    config.limits.seconds = options.budget_seconds;
    config.limits.restarts = options.restarts;
    // The page draws its convergence curves and ECDF from the trajectories.
    config.limits.trajectory = anytime_shown(options) || !options.report_dir.empty();
    config.values = options.values;
    config.shard_index = options.shard_index;
    config.shard_count = options.shard_count;
    return config;
}

// Every file the batch reads, for the check that the CSV is none of them: the
// files named with --instance and those of the folders named, or the two
// files of the menu.
std::vector<std::string> input_files(const experiment_options& options) {
    if (options.instance_paths.empty()) {
        return {options.weights_path, options.benefits_path};
    }
    std::vector<std::string> files;
    for (const std::string& path : options.instance_paths) {
        struct stat info {};
        std::vector<std::string> listed;
        std::string ignored;
        if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            list_folder(path, listed, ignored)) {
            files.insert(files.end(), listed.begin(), listed.end());
        } else {
            files.push_back(path);
        }
    }
    return files;
}

// What the runs will hold against what the process may get, before any run.
bool memory_suffices(const batch_config& config, const std::vector<batch_instance>& instances) {
    batch_shape shape;
    shape.runs = config.runs;
    shape.methods = static_cast<long long>(config.methods.size());
    // One instance's results are kept at a time, their final sets released
    // once measured against the optimal set.
    shape.instances = 1;
    shape.keeps_solutions = false;
    shape.result_bytes = static_cast<long long>(sizeof(run_result));
    // The instances are solved one at a time: the largest solve counts.
    for (const batch_instance& entry : instances) {
        long long weight_sum = 0;
        for (int i = 0; i < entry.inst.n; i++) {
            weight_sum += entry.inst.weights[i];
        }
        std::int64_t states =
            exact_states_bound(exact_parameters{}.max_states, entry.inst.n, weight_sum);
        shape.exact_max_states = states > shape.exact_max_states ? states : shape.exact_max_states;
        shape.max_items = entry.inst.n > shape.max_items ? entry.inst.n : shape.max_items;
        shape.total_items += entry.inst.n;
    }
    shape.threads = config.threads;
    std::string refusal;
    if (batch_memory_fits(estimate_batch_memory(shape), memory_room_from(read_memory_sources()),
                          refusal)) {
        return true;
    }
    report_error("%s\n", refusal.c_str());
    return false;
}

// Where instance i's runs start in the grid.
long long task_offset(const batch_config& config, std::size_t i) {
    return static_cast<long long>(i) * static_cast<long long>(config.methods.size()) * config.runs;
}

long long finished_runs(const std::vector<std::vector<run_result>>& results) {
    long long count = 0;
    for (const std::vector<run_result>& row : results) {
        count += static_cast<long long>(row.size());
    }
    return count;
}

// The runs of one instance, each measured against the optimal set. Returns
// the exit status: 0, or that of a run that failed.
int run_instance(const batch_instance& entry, const reference_optimum& optimum,
                 batch_config config, std::vector<std::vector<run_result>>& results) {
    // The solvers return one entry per item; anything else measures nothing.
    const std::vector<int>& best_set = optimum.penalised.solution;
    config.reference =
        best_set.size() == static_cast<std::size_t>(entry.inst.n) ? &best_set : nullptr;
    const method_descriptor* failed_method = nullptr;
    std::uint32_t failed_seed = 0;
    int status = 0;
    try {
        status = run_to_status(
            [&]() { results = run_batch(entry.inst, config, failed_method, failed_seed); });
    } catch (const std::bad_alloc&) {
        // One line at the entry point names what ran out; the CSV's
        // temporary goes on the way there.
        throw;
    } catch (const std::exception&) {
        status = 1;
    }
    if (status != 0 && failed_method != nullptr) {
        // The run's own message went to its silent console.
        report_error("A execucao do metodo %s com a semente %u falhou em %s.\n",
                     failed_method->name.c_str(), failed_seed, entry.label.c_str());
    }
    return status;
}

// The deadline runs from the start, reading the instances included.
int run_loaded(const experiment_options& options, const method_list& methods,
               const std::vector<batch_instance>& instances, const batch_deadline& deadline,
               const std::vector<std::string>& args) {
    batch_config config = make_config(options, methods);
    // Checked before the runs, so that a bad path or a batch that cannot fit
    // does not cost a whole batch; the CSV replaces its destination only once
    // complete (output_file.h).
    // The page's folder too, and the CSV goes there when --csv names none.
    const bool with_report = !options.report_dir.empty();
    if (with_report) {
        std::string failure;
        if (!prepare_report(options, failure)) {
            report_error("%s\n", failure.c_str());
            return 1;
        }
    }
    const std::string csv_path = batch_csv_path(options);
    output_file csv;
    bool with_csv = !csv_path.empty() && !options.optimum_only;
    if (with_csv) {
        output_error error;
        if (!open_output(csv_path, input_files(options), csv, error)) {
            report_error("%s\n", error.message.c_str());
            return error.status;
        }
    }
    statistics_state stats;
    const bool with_stats = statistics_wanted(options.stats) && !options.optimum_only;
    if (with_stats) {
        std::vector<std::string> names;
        for (const method_descriptor* m : config.methods) {
            names.push_back(m->name);
        }
        output_error error;
        if (!open_statistics(options.stats, names, input_files(options), stats, error)) {
            report_error("%s\n", error.message.c_str());
            return error.status;
        }
    }
    if (!options.optimum_only && !memory_suffices(config, instances)) {
        return 1;
    }
    bool written = !with_csv || write_csv_header(csv.stream, methods);

    config.deadline = &deadline;
    progress_monitor progress;
    progress_options shown;
    shown.style = choose_progress_style(isatty(STDERR_FILENO) != 0, options.progress);
    // The runs of this shard (all of them, unsharded).
    long long total = 0;
    for (std::size_t i = 0; i < instances.size() && !options.optimum_only; i++) {
        config.task_offset = task_offset(config, i);
        total += shard_task_count(config);
    }
    config.progress = &progress;

    std::vector<overall_summary> totals;
    batch_record record;
    anytime_record anytime;
    int status = 0;
    bool incomplete = false;
    std::size_t instances_shown = 0;
    for (std::size_t i = 0; i < instances.size() && status == 0 && !incomplete; i++) {
        const batch_instance& entry = instances[i];
        // A shard skips the instances none of its runs fall in, their optimum too.
        config.task_offset = task_offset(config, i);
        if (!options.optimum_only && shard_task_count(config) == 0) {
            continue;
        }
        if (deadline_passed(deadline)) {
            incomplete = true;
            break;
        }
        if (instances_shown > 0) {
            out_printf("\n");
        }
        instances_shown++;
        // The exact solve gets no more than what is left of the batch's time.
        double exact_seconds = options.exact_seconds;
        double left = seconds_left(deadline);
        if (left >= 0 && left < exact_seconds) {
            exact_seconds = left > 0 ? left : 1e-3;
        }
        reference_optimum optimum = compute_reference_optimum(entry.inst, exact_seconds);
        // What is known before the runs is shown at once: a long batch starts
        // with its instance and optimum on the screen.
        print_instance(entry, optimum);
        if (options.optimum_only) {
            out_flush();
            continue;
        }
        print_runs(config);
        out_flush();
        if (instances_shown == 1) {
            start_progress(progress, total, shown);
        } else {
            resume_progress(progress);
        }
        std::vector<std::vector<run_result>> results;
        status = run_instance(entry, optimum, config, results);
        suspend_progress(progress);
        if (status != 0) {
            break;
        }
        long long finished = finished_runs(results);
        incomplete = finished < shard_task_count(config);
        if (finished == 0) {
            break;
        }
        print_table(config, optimum, results);
        if (anytime_shown(options)) {
            add_instance_runs(anytime, entry, optimum, config, results);
            print_anytime(anytime, config);
        }
        if (with_stats) {
            add_instance_statistics(stats, entry.label, entry.csv_name, results, !incomplete);
        }
        out_flush();
        add_to_overall(results, optimum, totals);
        if (with_report) {
            record_instance(record, entry, optimum, config, results);
        }
        if (with_csv && written) {
            written = write_csv_rows(csv.stream, entry, optimum, config, results);
        }
    }
    finish_progress(progress);
    if (status != 0) {
        // The CSV's temporary goes with csv; the previous file stays.
        return status;
    }
    // Over the instances that ran, when the deadline stopped the batch too.
    if (!options.optimum_only && instances_shown > 1 && !totals.empty()) {
        print_overall(config, totals);
    }
    if (with_stats) {
        finish_statistics(stats);
    }
    std::string incomplete_mark;
    if (!options.log_path.empty() && !options.optimum_only) {
        std::string log_error = write_anytime_log(options.log_path, anytime, config);
        if (!log_error.empty()) {
            report_error("%s.\n", log_error.c_str());
            return 1;
        }
    }
    if (incomplete) {
        long long done = progress.done.load();
        char mark[160];
        std::snprintf(mark, sizeof mark,
                      "lote incompleto: o limite de %g s (--max-seconds) se esgotou com %lld de "
                      "%lld execucoes concluidas",
                      options.max_seconds, done, total);
        incomplete_mark = mark;
        out_printf("\n%s.\n", mark);
        out_flush();
        if (with_csv && written) {
            // A comment line, which CSV readers skip when told to ("#").
            written = std::fprintf(csv.stream, "# %s\n", mark) > 0;
        }
        report_error("%s; o que terminou foi gravado.\n", mark);
        status = incomplete_status;
    }
    if (with_csv) {
        output_error error;
        if (!written) {
            int errnum = csv.write_errno != 0 ? csv.write_errno : EIO;
            abandon_output(csv);
            report_error("Erro ao gravar o arquivo %s (%s).\n", csv_path.c_str(),
                         error_reason(errnum));
            return 1;
        }
        if (!commit_output(csv, error)) {
            report_error("%s\n", error.message.c_str());
            return 1;
        }
    }
    if (with_stats) {
        output_error error;
        if (!commit_statistics(stats, error)) {
            report_error("%s\n", error.message.c_str());
            return 1;
        }
    }
    // Once the CSV it links is complete.
    if (with_report && !record.instances.empty()) {
        report_context context{args, incomplete_mark, input_files(options)};
        std::string failure;
        if (!write_batch_report(options, config, record, context, failure)) {
            report_error("%s\n", failure.c_str());
            return 1;
        }
        out_flush();
    }
    return status;
}

}  // namespace

int run_experiments(const std::vector<std::string>& args, const method_list& methods) {
    set_program_name(program_name);
    const std::string unusable = method_list_error(methods);
    if (!unusable.empty()) {
        report_error("%s\n", unusable.c_str());
        return 2;
    }
    // Commands with command lines of their own.
    if (!args.empty() && (args[0] == "run-one" || args[0] == "merge")) {
        std::vector<std::string> rest(args.begin() + 1, args.end());
        return run_to_status([&]() {
            return args[0] == "run-one" ? run_one_command(rest, methods)
                                        : merge_command(rest, methods);
        });
    }
    experiment_options options;
    std::string error;
    if (!parse_options(args, methods, options, error)) {
        report_error("%s\nUse --help para ver as opcoes.\n", error.c_str());
        return 2;
    }
    return run_to_status([&]() {
        if (options.generate) {
            if (options.generator.help) {
                out_printf("%s", generate_usage_text().c_str());
                out_flush();
                return 0;
            }
            std::string failure;
            int status = run_generate(options.generator, failure);
            if (status != 0) {
                report_error("%s\n", failure.c_str());
            }
            return status;
        }
        if (options.help || options.version) {
            out_printf("%s", options.help ? usage_text(methods).c_str() : version_text());
            out_flush();
            return 0;
        }
        instance_request request;
        request.paths = options.instance_paths;
        request.format = options.format;
        request.weights_path = options.weights_path;
        request.benefits_path = options.benefits_path;
        request.n = options.n;
        request.capacity = options.capacity;
        request.strict = options.strict;
        batch_deadline deadline;
        deadline.seconds = options.max_seconds;
        instance_set_outcome loaded = load_instance_set(request);
        // In the strict mode each warning is an error.
        bool refused = request.strict && loaded.status != 0 && !loaded.warnings.empty();
        for (const std::string& warning : loaded.warnings) {
            report_error("%s%s\n", refused ? "" : "aviso: ", warning.c_str());
        }
        if (refused) {
            return loaded.status;
        }
        if (loaded.status != 0) {
            report_error("%s\n", loaded.error.c_str());
            return loaded.status;
        }
        int status = run_loaded(options, methods, loaded.instances, deadline, args);
        out_flush();
        return status;
    });
}

int batch_main(int argc, char** argv, const method_list& methods) {
    prepare_standard_streams();
    // Before any result file is begun, so that none is ever left half-made.
    install_interrupt_cleanup(program_name);
    run_settings settings = run_settings::console(output_sink::to_stream(stdout), stdin);
    settings.seed = default_seed;
    run_context context(settings);
    return run_reporting_memory(program_name, [&]() {
        std::vector<std::string> args(argv + 1, argv + argc);
        return run_experiments(args, methods);
    });
}
