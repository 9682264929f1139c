#include "commands/program.h"

#include <algorithm>

#include "cli/config_file.h"
#include "commands/batch_command.h"
#include "commands/batch_options.h"
#include "commands/generate_command.h"
#include "commands/merge_command.h"
#include "commands/run_one_command.h"
#include "engine/interrupt_cleanup.h"
#include "external/external_method.h"
#include "language/language.h"
#include "methods/builtin_methods.h"
#include "mochila/batch.h"
#include "model/parameters.h"
#include "runtime/io.h"
#include "runtime/memory.h"
#include "runtime/run_context.h"

namespace {

const char* const program_name = "mochila-experimentos";

// The options of commands run as methods, which are taken before the rest is
// parsed.
const char* const external_keys[] = {"external", "external-param", "external-time"};

// Those a study file (--config) gives, added to args where the command line
// gives none of its own: the methods must be known before the options are.
// A file that cannot be read is left to the parse, which says why.
void add_study_externals(std::vector<std::string>& args) {
    std::string path;
    for (std::size_t i = 0; i < args.size(); i++) {
        if (args[i] == "--config" && i + 1 < args.size()) {
            path = args[i + 1];
        } else if (args[i].rfind("--config=", 0) == 0) {
            path = args[i].substr(9);
        }
    }
    study_file file;
    std::string error;
    if (path.empty() || !read_study_file(path, file, error)) {
        return;
    }
    for (const char* key : external_keys) {
        const std::string option = std::string("--") + key;
        bool given = std::any_of(args.begin(), args.end(), [&option](const std::string& arg) {
            return arg == option || arg.rfind(option + "=", 0) == 0;
        });
        for (const auto& entry : file.options) {
            for (std::size_t v = 0; !given && entry.first == key && v < entry.second.size(); v++) {
                args.push_back(option + "=" + entry.second[v]);
            }
        }
    }
}

// The same options as the study file's entries, which rerun the batch with
// them; a journal of other commands is another batch's.
std::vector<config_entry> external_entries(const external_options& externals) {
    std::vector<std::string> commands;
    std::vector<std::string> parameters;
    for (const external_command& command : externals.commands) {
        commands.push_back(command.name + "=" + command.command);
        for (const auto& parameter : command.parameters) {
            parameters.push_back(command.name + ":" + parameter.first + "=" + parameter.second);
        }
    }
    if (commands.empty()) {
        return {};
    }
    std::vector<config_entry> entries = {
        {"external", toml_array(commands)},
        {"external-time", toml_value(real_text(externals.seconds))}};
    if (!parameters.empty()) {
        entries.push_back({"external-param", toml_array(parameters)});
    }
    return entries;
}

}  // namespace

int run_experiments(const std::vector<std::string>& given, const program_parts& given_parts) {
    set_program_name(program_name);
    // Commands run as methods join the list before anything reads it, so that
    // every command (the batch, run-one, merge) and the help know them.
    std::vector<std::string> args = given;
    if (args.empty() || (args[0] != "run-one" && args[0] != "merge")) {
        add_study_externals(args);
    }
    external_options externals;
    std::string external_error;
    if (!take_external_options(args, externals, external_error)) {
        report_error(tr("%s\nUse --help para ver as opcoes.\n"), external_error.c_str());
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
            return args[0] == "run-one" ? run_one_command(rest, parts) : merge_command(rest, parts);
        });
    }
    experiment_options options;
    options.external_entries = external_entries(externals);
    std::string error;
    if (!parse_options(args, parts, options, error)) {
        report_error(tr("%s\nUse --help para ver as opcoes.\n"), error.c_str());
        return 2;
    }
    for (const std::string& warning : options.warnings) {
        report_error("aviso: %s\n", warning.c_str());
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
    follow_user_language();
    method_list all = builtin_methods();
    all.insert(all.end(), methods.begin(), methods.end());
    return ::batch_main(argc, argv, all);
}

}  // namespace mochila
