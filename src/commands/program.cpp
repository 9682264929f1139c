#include "commands/program.h"

#include "commands/batch_command.h"
#include "commands/batch_options.h"
#include "commands/generate_command.h"
#include "commands/merge_command.h"
#include "commands/run_one_command.h"
#include "engine/interrupt_cleanup.h"
#include "external/external_method.h"
#include "methods/builtin_methods.h"
#include "mochila/batch.h"
#include "runtime/io.h"
#include "runtime/memory.h"
#include "runtime/run_context.h"

namespace {

const char* const program_name = "mochila-experimentos";

}  // namespace

int run_experiments(const std::vector<std::string>& given, const program_parts& given_parts) {
    set_program_name(program_name);
    // Commands run as methods join the list before anything reads it, so that
    // every command (the batch, run-one, merge) and the help know them.
    std::vector<std::string> args = given;
    external_options externals;
    std::string external_error;
    if (!take_external_options(args, externals, external_error)) {
        report_error("%s\nUse --help para ver as opcoes.\n", external_error.c_str());
        return 2;
    }
    method_list with_externals = given_parts.methods;
    for (const external_command& command : externals.commands) {
        with_externals.push_back(external_method(command, externals.seconds));
    }
    const program_parts parts(with_externals, given_parts.formats, given_parts.outputs);
    const method_list& methods = parts.methods;
    const std::string unusable = method_list_error(methods);
    if (!unusable.empty()) {
        report_error("%s\n", unusable.c_str());
        return 2;
    }
    // Commands with command lines of their own.
    if (!args.empty() && (args[0] == "run-one" || args[0] == "merge")) {
        std::vector<std::string> rest(args.begin() + 1, args.end());
        return run_to_status([&]() {
            return args[0] == "run-one" ? run_one_command(rest, parts)
                                        : merge_command(rest, methods);
        });
    }
    experiment_options options;
    std::string error;
    if (!parse_options(args, parts, options, error)) {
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
            out_printf("%s", options.help ? usage_text(parts).c_str() : version_text());
            out_flush();
            return 0;
        }
        return run_batch_command(options, parts, args);
    });
}

int batch_main(int argc, char** argv, const program_parts& parts) {
    // A closed output is taken as "not wanted": the result files still come.
    prepare_standard_streams(closed_output::discards);
    // Before any result file is begun, so that none is ever left half-made.
    install_interrupt_cleanup(program_name);
    run_settings settings = run_settings::console(output_sink::to_stream(stdout), stdin);
    settings.seed = default_seed;
    run_context context(settings);
    return run_reporting_memory(program_name, [&]() {
        std::vector<std::string> args(argv + 1, argv + argc);
        return run_experiments(args, parts);
    });
}

namespace mochila {

int batch_main(int argc, char** argv, const std::vector<method_descriptor>& methods) {
    method_list all = builtin_methods();
    all.insert(all.end(), methods.begin(), methods.end());
    return ::batch_main(argc, argv, all);
}

}  // namespace mochila
