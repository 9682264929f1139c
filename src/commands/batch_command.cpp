#include "commands/batch_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <new>
#include <thread>

#include "commands/batch_journal.h"
#include "commands/output_steps.h"
#include "engine/batch.h"
#include "engine/instance_set.h"
#include "engine/memory_estimate.h"
#include "engine/progress.h"
#include "engine/reference_optimum.h"
#include "engine/trajectories.h"
#include "exact/exact_result.h"
#include "language/language.h"
#include "outputs/study_record.h"
#include "runtime/io.h"
#include "runtime/run_context.h"

void report_error(const char* format, ...) {
    std::fprintf(stderr, "mochila-experimentos: ");
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

namespace {

int hardware_threads() {
    unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : static_cast<int>(count);
}

batch_config make_config(const experiment_options& options, const method_list& methods,
                         const std::vector<batch_output*>& outputs, std::size_t instances) {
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
    for (const batch_output* output : outputs) {
        config.limits.trajectory = config.limits.trajectory || output->needs_trajectories();
    }
    config.values = options.values;
    config.shard_index = options.shard_index;
    config.shard_count = options.shard_count;
    config.instance_count = static_cast<long long>(instances);
    config.exact_seconds = options.exact_seconds;
    return config;
}

// Every file the batch reads, for the check that no output replaces one: the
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
    // Any thread may be running the heaviest method.
    shape.run_bytes_per_item = 0;
    for (const method_descriptor* method : config.methods) {
        shape.run_bytes_per_item =
            std::max(shape.run_bytes_per_item, bytes_per_item(*method, config.values));
    }
    shape.keeps_best = config.limits.evaluations >= 0 || config.limits.seconds >= 0;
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
    }
    shape.threads = config.threads;
    std::string refusal;
    const memory_estimate need = estimate_batch_memory(shape);
    const memory_room room = memory_room_from(read_memory_sources());
    if (batch_memory_fits(need, room, refusal)) {
        keep_arenas_within(need, room);
        return true;
    }
    report_error("%s\n", refusal.c_str());
    return false;
}

// Where instance i's runs start in the grid.
long long task_offset(const batch_config& config, std::size_t i) {
    return static_cast<long long>(i) * static_cast<long long>(config.methods.size()) * config.runs;
}

// The runs of this shard over every instance (all of them, unsharded).
long long shard_runs(batch_config config, std::size_t instances) {
    long long total = 0;
    for (std::size_t i = 0; i < instances; i++) {
        config.task_offset = task_offset(config, i);
        total += shard_task_count(config);
    }
    return total;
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
int run_instance(const batch_instance& entry, const reference_optimum& optimum, batch_config config,
                 std::vector<std::vector<run_result>>& results) {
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
        report_error(tr("A execucao do metodo %s com a semente %u falhou em %s.\n"),
                     failed_method->name.c_str(), failed_seed, entry.label.c_str());
    }
    return status;
}

// The exact solve gets no more than what is left of the batch's time.
double exact_seconds_left(const experiment_options& options, const batch_deadline& deadline) {
    double exact_seconds = options.exact_seconds;
    double left = seconds_left(deadline);
    if (left >= 0 && left < exact_seconds) {
        exact_seconds = left > 0 ? left : 1e-3;
    }
    return exact_seconds;
}

// "lote incompleto: ...", in the user's language as the console, standard
// error and the page say it, or untranslated as the CSV has it.
std::string incomplete_mark(const experiment_options& options, long long done, long long total,
                            bool translated) {
    static constexpr const char* format =
        tr_noop("lote incompleto: o limite de %g s (--max-seconds) se esgotou com %lld de "
                "%lld execucoes concluidas");
    char mark[160];
    std::snprintf(mark, sizeof mark, translated ? tr(format) : format, options.max_seconds, done,
                  total);
    return mark;
}

// Every output checked before anything is made, so that a bad path or a
// batch that cannot fit does not cost a whole batch, and then opened.
// Returns the exit status of a refusal, or 0.
int prepare_outputs(const std::vector<batch_output*>& outputs, const batch_plan& plan) {
    int status = check_outputs(outputs, plan);
    if (status != 0) {
        return status;
    }
    if (!plan.settings.optimum_only && !memory_suffices(plan.config, plan.instances)) {
        return 1;
    }
    return open_outputs(outputs, plan);
}

// The deadline runs from the start, reading the instances included.
int run_loaded(const experiment_options& options, const method_list& methods,
               const std::vector<batch_instance>& instances, const batch_deadline& deadline,
               const std::vector<std::string>& args) {
    outputs_in_use outputs(options.outputs);
    batch_config config = make_config(options, methods, outputs.list(), instances.size());
    const std::vector<std::string> inputs = input_files(options);
    const batch_plan plan{options, config, instances, inputs, args};
    int status = prepare_outputs(outputs.list(), plan);
    if (status != 0) {
        return status;
    }
    batch_journal journal;
    study_record* record = find_output<study_record>(options.outputs);
    status =
        open_batch_journal(options, record != nullptr && record->wanted() ? record->journal() : "",
                           config, instances, journal);
    if (status != 0) {
        return status;
    }
    if (journal.file.fd >= 0) {
        config.journal = &journal.file;
        config.finished = &journal.before.runs;
        // The study file beside its journal, for an interrupted batch's
        // --config ... --resume.
        output_error error;
        if (!record->write(error)) {
            report_error("%s\n", error.message.c_str());
            return error.status != 0 ? error.status : 1;
        }
    }
    config.deadline = &deadline;
    progress_monitor progress;
    progress_options shown;
    shown.style = choose_progress_style(isatty(STDERR_FILENO) != 0, options.progress);
    const long long total = options.optimum_only ? 0 : shard_runs(config, instances.size());
    config.progress = &progress;
    if (shown.style != progress_style::none) {
        progress_grid grid;
        for (const batch_instance& entry : instances) {
            grid.items.push_back(entry.inst.n);
        }
        grid.methods = static_cast<int>(config.methods.size());
        grid.runs = config.runs;
        grid.shard_index = config.shard_index;
        grid.shard_count = config.shard_count;
        plan_progress(progress, std::move(grid));
    }

    anytime_record trajectories;
    long long failed_total = 0;
    bool incomplete = false;
    std::size_t begun = 0;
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
        reference_optimum optimum =
            journaled_optimum(journal, i, entry, exact_seconds_left(options, deadline));
        // What the outputs show: the runs that count; the CSV has every one.
        std::vector<std::vector<run_result>> results;
        std::vector<std::vector<run_result>> every_run;
        instance_view view{entry, optimum, config, results, trajectories};
        for (batch_output* output : outputs.list()) {
            output->begin_instance(view);
        }
        out_flush();
        if (options.optimum_only) {
            continue;
        }
        progress_instance(progress, i);
        if (++begun == 1) {
            start_progress(progress, total - journal.resumed, shown);
        } else {
            resume_progress(progress);
        }
        status = run_instance(entry, optimum, config, every_run);
        suspend_progress(progress);
        if (status != 0) {
            break;
        }
        long long finished = finished_runs(every_run);
        long long failed = count_failed_runs(every_run, results);
        if (failed > 0) {
            view.every_run = &every_run;
            failed_total += failed;
        } else {
            results.swap(every_run);
        }
        incomplete = finished < shard_task_count(config);
        if (finished == 0) {
            break;
        }
        view.first_run = trajectories.runs.size();
        view.complete = !incomplete;
        if (config.limits.trajectory) {
            add_instance_runs(trajectories, entry, optimum, config, results);
        }
        for (batch_output* output : outputs.list()) {
            output->instance_done(view);
        }
        out_flush();
    }
    finish_progress(progress);
    if (journal.file.fd >= 0) {
        sync_journal(journal.file);
    }
    if (status != 0) {
        close_batch_journal(journal, status, incomplete);
        return status;
    }
    batch_end end{config, trajectories, "", ""};
    if (incomplete) {
        const long long done = journal.resumed + progress.done.load();
        end.incomplete_mark = incomplete_mark(options, done, total, true);
        end.incomplete_record = incomplete_mark(options, done, total, false);
    }
    status = complete_outputs(outputs, end);
    close_batch_journal(journal, status, incomplete);
    if (failed_total > 0) {
        report_error(tr("aviso: %lld %s, fora das tabelas e das estatisticas (colunas status e "
                        "message do CSV)\n"),
                     failed_total,
                     failed_total == 1 ? tr("execucao falhou") : tr("execucoes falharam"));
    }
    return status != 0 ? status : incomplete ? incomplete_status : 0;
}

}  // namespace

int run_batch_command(const experiment_options& options, const program_parts& parts,
                      const std::vector<std::string>& args) {
    instance_request request;
    request.paths = options.instance_paths;
    request.formats = &parts.formats;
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
        report_error("%s%s\n", refused ? "" : tr("aviso: "), warning.c_str());
    }
    if (refused) {
        return loaded.status;
    }
    if (loaded.status != 0) {
        report_error("%s\n", loaded.error.c_str());
        return loaded.status;
    }
    int status = run_loaded(options, parts.methods, loaded.instances, deadline, args);
    out_flush();
    return status;
}
