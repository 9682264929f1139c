/*
 * Takes a set of outputs through check, open, finish and commit, turning the first refusal into a
 * reported message and a nonzero status. The caller keeps one outputs_in_use for the whole run,
 * passing its list to check_outputs and open_outputs and the object itself to complete_outputs.
 * Leaving before the last commit succeeds makes its destructor abandon the list.
 */
#include "commands/output_steps.h"

#include "commands/batch_command.h"
#include "language/language.h"
#include "runtime/io.h"

namespace {

int refuse(const output_error& error) {
    report_error("%s\n", error.message.c_str());
    // A refusal that left status at 0 returns 1, since 0 means success to callers; a status of 2
    // stays 2.
    return error.status != 0 ? error.status : 1;
}

}  // namespace

outputs_in_use::outputs_in_use(const output_set& all) {
    for (const std::unique_ptr<batch_output>& output : all) {
        if (output->wanted()) {
            // Borrowed pointers: the output_set must outlive this object, whose destructor still
            // calls through them.
            list_.push_back(output.get());
        }
    }
}

outputs_in_use::~outputs_in_use() {
    if (!completed_) {
        // Reaches every listed output, even one never opened or already committed.
        for (auto output = list_.rbegin(); output != list_.rend(); ++output) {
            (*output)->abandon();
        }
    }
}

int check_outputs(const std::vector<batch_output*>& outputs, const batch_plan& plan) {
    output_error error;
    if (!check_destinations(outputs, plan, error)) {
        return refuse(error);
    }
    for (batch_output* output : outputs) {
        if (!output->check(plan, error)) {
            return refuse(error);
        }
    }
    return 0;
}

int open_outputs(const std::vector<batch_output*>& outputs, const batch_plan& plan) {
    output_error error;
    for (batch_output* output : outputs) {
        if (!output->open(plan, error)) {
            return refuse(error);
        }
    }
    return 0;
}

int complete_outputs(outputs_in_use& outputs, const batch_end& end) {
    output_error error;
    const std::vector<batch_output*>& list = outputs.list();
    for (batch_output* output : list) {
        if (!output->finish(end, error)) {
            return refuse(error);
        }
    }
    if (!end.incomplete_mark.empty()) {
        out_printf("\n%s.\n", end.incomplete_mark.c_str());
        out_flush();
        report_error(tr("%s; o que terminou foi gravado.\n"), end.incomplete_mark.c_str());
    }
    for (auto output = list.rbegin(); output != list.rend(); ++output) {
        if (!(*output)->commit(end, error)) {
            return refuse(error);
        }
    }
    outputs.completed();
    return 0;
}
