/*
 * Writes a line of text for each step of a batch into the file chosen with --events. open must
 * succeed first, since every later step appends through note to the stream it leaves in file_. The
 * path ends in commit_output or abandon_output.
 */
#include "commands/extra_output.h"

#include <cstdio>

#include "outputs/builtin_outputs.h"

void event_log::declare(option_set& options, const method_list&) {
    options.add_file("--events", "grava uma linha por passo do lote", "Saida", path_);
}

std::vector<output_destination> event_log::destinations() const {
    return {{path_, output_destination::kind::file, "--events"}};
}

bool event_log::open(const batch_plan& plan, output_error& error) {
    if (!open_output(path_, plan.inputs, file_, error)) {
        return false;
    }
    // Only after open_output succeeds is there a stream to write to; on failure nothing is noted.
    note("open " + std::to_string(plan.instances.size()));
    return true;
}

void event_log::begin_instance(const instance_view& view) {
    note("begin " + view.entry.csv_name + " " + std::to_string(view.optimum.penalised.value));
}

void event_log::instance_done(const instance_view& view) {
    // Sums over methods: two methods of 2 runs each give "done a.txt 4".
    std::size_t runs = 0;
    for (const std::vector<run_result>& method : view.results) {
        runs += method.size();
    }
    note("done " + view.entry.csv_name + " " + std::to_string(runs) +
         (view.complete ? " complete" : " cut"));
}

bool event_log::finish(const batch_end&, output_error&) {
    note("finish");
    return true;
}

bool event_log::commit(const batch_end& end, output_error& error) {
    // Noted before commit_output, so that the line belongs to the committed file.
    note(end.incomplete_mark.empty() ? "commit" : "commit incomplete");
    return commit_output(file_, error);
}

void event_log::abandon() {
    abandon_output(file_);
}

void event_log::note(const std::string& line) {
    std::fprintf(file_.stream, "%s\n", line.c_str());
}

std::unique_ptr<batch_output> make_event_log() {
    return std::make_unique<event_log>();
}

output_list with_event_log() {
    output_list outputs = builtin_outputs();
    outputs.push_back(make_event_log);
    return outputs;
}
