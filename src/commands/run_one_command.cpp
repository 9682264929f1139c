#include "commands/run_one_command.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "cli/help_layout.h"
#include "cli/option_set.h"
#include "cli/parameter_options.h"
#include "commands/batch_options.h"
#include "engine/batch.h"
#include "engine/instance_set.h"
#include "engine/reference_optimum.h"
#include "language/language.h"
#include "runtime/io.h"

namespace {

struct run_one_options {
    std::string instance_path;
    std::string method;
    std::string seed;
    start_kind start = start_kind::greedy;
    double exact_seconds = 60.0;
    run_limits limits;  // the batch's budget options
    parameter_values values;
    bool help = false;
};

int fail(const std::string& message) {
    std::fprintf(stderr, "mochila-experimentos run-one: %s\n", message.c_str());
    return 1;
}

// A check of one option's value that leaves the first refusal in error.
CLI::Validator keeping(std::string& error, std::function<std::string(const std::string&)> accept) {
    return CLI::Validator(
        [&error, accept](std::string& value) {
            std::string refused = accept(value);
            if (!refused.empty() && error.empty()) {
                error = refused;
            }
            return refused;
        },
        "");
}

void define(CLI::App& app, const program_parts& parts, run_one_options& options,
            std::string& error) {
    const method_list& methods = parts.methods;
    app.description(tr(
        "Uma execucao de um metodo numa instancia, para um sintonizador (tuning/): escreve so o "
        "custo a minimizar, a distancia da funcao objetivo ao otimo provado em porcento (gap), ou "
        "menos a funcao objetivo quando o otimo nao e provado a tempo. A execucao e a do lote "
        "com a mesma semente, metodo, solucao inicial, orcamento e parametros."));
    app.footer(tr("Saida: 0 e o custo na saida padrao; 1 e uma mensagem na saida de erro."));
    use_help_layout(app);
    app.set_help_flag();
    app.allow_extras();
    const std::string run = tr("Execucao");
    app.add_option("--instance", options.instance_path,
                   tr("arquivo com uma instancia, no formato de ") +
                       one_file_formats(parts.formats) +
                       tr("; de um arquivo com varias, ARQUIVO:NOME, como a coluna instance do CSV "
                          "do lote, ou ARQUIVO:K, a K-esima (de 1, na ordem do arquivo)"))
        ->option_text(tr("ARQUIVO"))
        ->group(run);
    app.add_option("--method", options.method, tr("o metodo, um dos nomes de --methods do lote"))
        ->option_text("M")
        ->group(run);
    app.add_option("--seed", options.seed, tr("a semente da execucao, de 0 a 4294967295"))
        ->option_text("S")
        ->group(run);
    app.add_option("--start")
        ->description(tr("solucao inicial: gulosa, parcial ou aleatoria (padrao: gulosa)"))
        ->option_text(tr("TIPO"))
        ->group(run)
        ->check(keeping(error, [&options](const std::string& value) {
            const start_info* found = find_start(value);
            if (found == nullptr) {
                return tr("valor invalido para --start: '") + value + "'";
            }
            options.start = found->kind;
            return std::string();
        }));
    app.add_option("--exact-time")
        ->description(
            tr("limite em segundos do calculo do otimo exato, ate 1000000 (padrao: 60); sem "
               "otimo provado nele, o custo e menos a funcao objetivo"))
        ->option_text("T")
        ->group(run)
        ->check(keeping(error, [&options](const std::string& value) {
            errno = 0;
            char* end = nullptr;
            double seconds = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || errno != 0 || !(seconds > 0.0) ||
                seconds > 1e6) {
                return tr("valor invalido para --exact-time: '") + value + "'";
            }
            options.exact_seconds = seconds;
            return std::string();
        }));
    for (const option_help& external : external_option_help()) {
        app.add_option(external.name, external.help)
            ->option_text(external.value_name)
            ->group(tr("Metodos externos"));
    }
    option_set declared(app, error);
    declare_budget_options(declared, run, options.limits.evaluations, options.limits.seconds,
                           options.limits.restarts);
    options.values = default_parameter_values(methods);
    add_parameter_options(app, methods, options.values, error);
    app.add_flag("-h,--help", options.help, tr("mostra este texto"))->group(tr("Outras"));
}

// Whole decimal digits up to 2^32 - 1.
bool parse_seed(const std::string& text, std::uint32_t& seed) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (value > 4294967295ULL) {
        return false;
    }
    seed = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace

int run_one_command(const std::vector<std::string>& args, const program_parts& parts) {
    const method_list& methods = parts.methods;
    CLI::App app("", "mochila-experimentos run-one");
    run_one_options options;
    std::string error;
    define(app, parts, options, error);
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        return fail(mismatch_message(e.what()));
    } catch (const CLI::ParseError& e) {
        return fail(error.empty() ? std::string(e.what()) : error);
    }
    if (!app.remaining().empty()) {
        return fail(tr("opcao desconhecida: '") + app.remaining().front() + "'");
    }
    error = parameter_option_conflict(app, methods);
    if (error.empty()) {
        error = budget_conflict(options.limits.evaluations, options.limits.seconds,
                                options.limits.restarts);
    }
    if (!error.empty()) {
        return fail(error);
    }
    if (options.help) {
        out_printf("%s", app.help().c_str());
        out_flush();
        return 0;
    }
    if (options.instance_path.empty() || options.method.empty() || options.seed.empty()) {
        return fail(tr("run-one precisa de --instance, --method e --seed"));
    }
    const method_descriptor* method = find_method(methods, options.method);
    if (method == nullptr) {
        return fail(tr("metodo desconhecido em --method: '") + options.method + "'");
    }
    std::uint32_t seed = 0;
    if (!parse_seed(options.seed, seed)) {
        return fail(tr("valor invalido para --seed: '") + options.seed +
                    tr("' (esperado um inteiro de 0 a 4294967295)"));
    }
    instance_request request;
    request.formats = &parts.formats;
    instance_set_outcome loaded = load_one_instance(options.instance_path, request);
    for (const std::string& warning : loaded.warnings) {
        std::fprintf(stderr, tr("mochila-experimentos run-one: aviso: %s\n"), warning.c_str());
    }
    if (loaded.status != 0) {
        return fail(loaded.error);
    }
    const instance& inst = loaded.instances[0].inst;
    reference_optimum optimum = compute_reference_optimum(inst, options.exact_seconds);
    run_result r =
        silent_run(inst, *method, options.start, seed, options.values, options.limits);
    if (r.status != 0) {
        // The run's own message went to its silent console.
        return fail(tr("a execucao de ") + options.method + tr(" com a semente ") + options.seed +
                    tr(" falhou"));
    }
    if (!r.failure_status.empty()) {
        return fail(tr("a execucao de ") + options.method + tr(" com a semente ") + options.seed +
                    tr(" falhou (") + r.failure_status + "): " + r.failure_message);
    }
    double gap = 0.0;
    if (optimum.penalised.proven &&
        gap_percent(optimum.penalised.value, static_cast<double>(r.fo), gap)) {
        out_printf("%.6f\n", gap);
    } else {
        out_printf("%s\n", wide_text(-r.fo).c_str());
    }
    out_flush();
    return 0;
}
