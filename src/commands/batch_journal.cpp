/*
 * Keeps the finished runs and optima of a batch in a journal file, so that an interrupted batch
 * can go on from them. open_batch_journal comes first and fills the batch_journal that the other
 * functions share: what was read goes in before, the open file in file. journaled_optimum is then
 * called for an instance ahead of its runs, and close_batch_journal last, with the exit status
 * that decides whether the file is removed or kept.
 */
#include "commands/batch_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "commands/batch_command.h"
#include "language/language.h"
#include "mochila/version.h"
#include "outputs/output_file.h"
#include "runtime/printable.h"

namespace {

// An errnum of 0 means there is no system reason to add.
std::string failure_text(const journal_failure& failure) {
    return failure.what + (failure.errnum != 0
                               ? std::string(" (") + tr(error_reason(failure.errnum)) + ")"
                               : std::string());
}

journal_header batch_header(const experiment_options& options, const batch_config& config,
                            const std::vector<batch_instance>& instances) {
    // open_batch_journal gives this header to a new journal and compares it with the one read on
    // --resume. The instances go in batch order, since tasks and optima are numbered by an
    // instance's position.
    journal_header header;
    header.version = mochila_version;
    header.settings = options.study_identity;
    header.trajectories = config.limits.trajectory;
    for (const batch_instance& entry : instances) {
        header.instances.push_back({entry.csv_name, entry.fingerprint});
    }
    return header;
}

// The runs a journal may give this batch: tasks of its shard, with the method
// and the seed the grid puts there. Any other (never written so) is run again.
void keep_runs_of_grid(journal_contents& before, const batch_config& config, long long grid_tasks) {
    // Tasks are numbered by instance, then method, then run. With 3 methods and 10 runs,
    // per_instance is 30, so task 47 belongs to the second instance: within is 17, the method is
    // the one at index 1 and the seed is first_seed + 7.
    long long per_instance = static_cast<long long>(config.methods.size()) * config.runs;
    for (auto run = before.runs.begin(); run != before.runs.end();) {
        long long task = run->first;
        // shard_index counts from 1: shard 2 of 4 holds tasks 1, 5, 9 and so on. The test of
        // per_instance keeps the remainder below from dividing by zero.
        bool fits = task >= 0 && task < grid_tasks && per_instance > 0 &&
                    task % config.shard_count == config.shard_index - 1;
        if (fits) {
            long long within = task % per_instance;
            const method_descriptor* method =
                config.methods[static_cast<std::size_t>(within / config.runs)];
            // A run whose status is not 0 is dropped too, so a failed run is done again.
            fits = before.methods[task] == method->name &&
                   run->second.seed ==
                       config.first_seed + static_cast<std::uint32_t>(within % config.runs) &&
                   run->second.status == 0;
        }
        if (fits) {
            ++run;
        } else {
            before.unreadable++;
            run = before.runs.erase(run);
        }
    }
}

// Whether no batch holds the journal at path now.
bool unused_journal(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // LOCK_NB makes flock fail at once, instead of waiting, when another open file holds the lock;
    // the close below lets go of a lock taken here. A journal that cannot be opened counts as in
    // use.
    bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
}

}  // namespace

int open_batch_journal(const experiment_options& options, const std::string& path,
                       const batch_config& config, const std::vector<batch_instance>& instances,
                       batch_journal& journal) {
    if (path.empty()) {
        if (options.resume) {
            report_error(
                tr("--resume retoma o diario que fica ao lado do CSV ou da pasta do log; "
                   "de --csv com um arquivo, --report ou --log\n"));
            return 2;
        }
        return 0;
    }
    journal_header header = batch_header(options, config, instances);
    struct stat info {};
    // lstat looks at a symbolic link itself, so one whose target is gone still counts as there.
    bool there = lstat(path.c_str(), &info) == 0;
    journal_failure failure;
    if (there && !options.resume) {
        // One that holds nothing (a batch stopped before its first run) is
        // replaced; one that holds runs is the only copy of them.
        journal_contents old;
        bool read = read_journal(path, old, failure);
        // Optima without runs, a journal that cannot be read and one in use are refused as well,
        // so the message may count 0 runs.
        if (!read || !old.runs.empty() || !old.optima.empty() || !unused_journal(path)) {
            report_error(tr("ha o diario %s, de um lote que nao terminou (%lld execucoes "
                            "concluidas): --resume o retoma; apague-o para comecar de novo\n"),
                         printable_name(path).c_str(), static_cast<long long>(old.runs.size()));
            return 2;
        }
        unlink(path.c_str());
    }
    if (there) {
        if (!read_journal(path, journal.before, failure)) {
            report_error("--resume: %s\n", failure_text(failure).c_str());
            return 1;
        }
        // Compared before reopen_journal, so the journal of another batch is refused while
        // journal.file is not yet open.
        std::string mismatch = journal_mismatch(journal.before.header, header);
        if (!mismatch.empty()) {
            report_error(tr("--resume: o diario %s e de outro lote: %s\n"),
                         printable_name(path).c_str(), mismatch.c_str());
            return 2;
        }
        long long grid_tasks = static_cast<long long>(instances.size()) *
                               static_cast<long long>(config.methods.size()) * config.runs;
        keep_runs_of_grid(journal.before, config, grid_tasks);
        for (auto optimum = journal.before.optima.begin();
             optimum != journal.before.optima.end();) {
            const std::vector<int>& set = optimum->second.penalised.solution;
            // An empty set is kept, and run_instance then measures without a reference. An optimum
            // dropped here is solved again by journaled_optimum.
            bool fits = optimum->first < instances.size() &&
                        (set.empty() ||
                         set.size() == static_cast<std::size_t>(instances[optimum->first].inst.n));
            optimum = fits ? std::next(optimum) : journal.before.optima.erase(optimum);
        }
        // Counted after the trimming, because run_loaded takes it off the total given to the
        // progress display and adds it to the runs done: with 60 runs and 45 resumed, 15 are left.
        journal.resumed = static_cast<long long>(journal.before.runs.size());
        if (!reopen_journal(path, journal.before, journal.file, failure)) {
            report_error("--resume: %s\n", failure_text(failure).c_str());
            return 1;
        }
        if (journal.before.unreadable > 0) {
            report_error(tr("aviso: %d linha(s) do diario %s ilegiveis ou fora da grade: suas "
                            "execucoes serao feitas de novo\n"),
                         journal.before.unreadable, printable_name(path).c_str());
        }
        report_error(tr("retomando %s: %lld execucoes ja concluidas\n"),
                     printable_name(path).c_str(), journal.resumed);
        return 0;
    }
    if (options.resume) {
        report_error(tr("aviso: --resume sem o diario %s: o lote executa inteiro\n"),
                     printable_name(path).c_str());
    }
    if (!create_journal(path, header, journal.file, failure)) {
        // The batch is not refused for the insurance it cannot have; the CSV,
        // in the same folder, says its own failure at the end.
        report_error(
            tr("aviso: %s; o lote segue sem ele, e uma interrupcao perde suas execucoes\n"),
            failure_text(failure).c_str());
        // An empty path makes close_batch_journal return at once, with no file to report or
        // remove.
        journal.file.path.clear();
    }
    return 0;
}

reference_optimum journaled_optimum(batch_journal& journal, std::size_t i,
                                    const batch_instance& entry, double seconds) {
    // An optimum found in the journal is returned without a new solve, so seconds limits just the
    // ones still missing.
    auto found = journal.before.optima.find(i);
    if (found != journal.before.optima.end()) {
        return found->second;
    }
    reference_optimum optimum = compute_reference_optimum(entry.inst, seconds);
    if (journal.file.fd >= 0) {
        journal_optimum(journal.file, i, optimum);
    }
    return optimum;
}

void close_batch_journal(batch_journal& journal, int status, bool incomplete) {
    if (journal.file.path.empty()) {
        return;
    }
    if (journal.file.write_errno != 0) {
        report_error(tr("aviso: o diario %s nao pode ser gravado ate o fim (%s)\n"),
                     printable_name(journal.file.path).c_str(),
                     tr(error_reason(journal.file.write_errno)));
    }
    // At the end of a batch status is that of complete_outputs, so outputs that failed leave the
    // journal in place. A failure to remove it is a warning and does not change the exit status.
    if (status == 0 && !incomplete) {
        journal_failure failure;
        if (!remove_journal(journal.file, failure)) {
            report_error(tr("aviso: %s\n"), failure_text(failure).c_str());
        }
        return;
    }
    long long runs = journal.file.runs.load();
    if (runs == 0) {
        // Nothing finished: nothing to keep, and nothing to refuse the next batch for.
        journal_failure failure;
        remove_journal(journal.file, failure);
        return;
    }
    close_journal(journal.file);
    report_error(tr("%lld execucoes concluidas estao em %s (--resume as retoma)\n"), runs,
                 printable_name(journal.file.path).c_str());
}
