#include "commands/generate_command.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "cli/help_layout.h"
#include "cli/option_set.h"
#include "instances/single_file.h"
#include "instances/usable.h"
#include "language/language.h"
#include "outputs/output_file.h"
#include "runtime/io.h"
#include "runtime/memory.h"

const char* generate_formulas_text() {
    return tr(
        "Familias, com R a faixa (--range), divisoes inteiras e U(a, b) um inteiro uniforme "
        "de a a b; o peso w = U(1, R) salvo dito o contrario:\n"
        "uncorrelated: p = U(1, R).\n"
        "weakly-correlated: p = U(max(1, w - R/10), w + R/10).\n"
        "strongly-correlated: p = w + R/10.\n"
        "inverse-strongly-correlated: p = U(1, R), w = p + R/10.\n"
        "almost-strongly-correlated: p = U(w + R/10 - R/500, w + R/10 + R/500).\n"
        "subset-sum: p = w.\n"
        "similar-weights: w = U(100000, 100100), p = U(1, 1000); R nao e usado.\n"
        "\n"
        "Capacidade: C = floor(h / (H + 1) * W), W a soma dos pesos, h = --index e H = --of "
        "(a instancia h de uma serie de H), calculada exatamente em inteiros. Os sorteios vem "
        "de um mt19937_64 com a semente, item a item, o peso antes do beneficio: os mesmos "
        "argumentos dao o mesmo arquivo em qualquer maquina.\n"
        "\n"
        "Saida: 0 em sucesso, 1 se o arquivo de saida nao pode ser gravado, 2 para opcao ou "
        "valor invalido.");
}

int run_generate(const generate_options& options, std::string& error) {
    instance_data inst =
        allocating(tr("a instancia gerada"), [&]() { return generate_instance(options.params); });
    // The readers' own check, so that every file written is one they take;
    // values that make an instance no reader takes are bad values.
    usability verdict = check_usable(inst.weights, inst.benefits, inst.capacity);
    if (verdict != usability::usable) {
        error = tr("a instancia gerada (n = ") + std::to_string(options.params.n) +
                ", R = " + std::to_string(options.params.range) + tr(") seria recusada: ") +
                usability_message(verdict, inst.weights.size());
        return 2;
    }
    if (options.output_path.empty()) {
        // The console may hold text of its own; the file goes after it.
        out_flush();
        if (!write_single_file(stdout, inst) || std::fflush(stdout) != 0) {
            error = tr("erro ao escrever na saida padrao");
            return 1;
        }
        return 0;
    }
    // Through a temporary renamed over it: an instance file is never left
    // half written, and one that a failure meets stays as it was.
    output_file file;
    output_error failure;
    if (!open_output(options.output_path, {}, file, failure)) {
        error = failure.message;
        return failure.status;
    }
    write_single_file(file.stream, inst);
    if (!commit_output(file, failure)) {
        error = failure.message;
        return failure.status;
    }
    return 0;
}

void define_generate(CLI::App& sub, generate_options& options, std::string& refusal) {
    option_set declared(sub, refusal);
    const generator_params defaults;
    const std::string instance = tr("Instancia");
    const std::string output = tr("Saida");
    const std::string other = tr("Outras");
    sub.description(
        tr("Gera uma instancia de uma familia classica da literatura no formato de arquivo unico "
           "(\"n C\" e n linhas \"beneficio peso\"), que --instance le."));
    sub.footer(generate_formulas_text());
    use_help_layout(sub);
    sub.set_help_flag();
    sub.allow_extras();
    generator_params& params = options.params;
    declared.add_valued(
        "--family", tr("NOME"),
        tr("familia: ") + family_names() + tr(" (padrao: ") + family_name(defaults.family) + ")",
        instance, [&params](const std::string& value) {
            std::optional<instance_family> family = parse_family(value);
            if (!family) {
                return tr("familia desconhecida em --family: '") + value + tr("' (esperado ") +
                       family_names() + ")";
            }
            params.family = *family;
            return std::string();
        });
    declared.add_integer("--items", "N",
                         tr("numero de itens, de ") + std::to_string(min_items) + tr(" a ") +
                             std::to_string(INT_MAX) + tr(" (padrao: ") +
                             std::to_string(defaults.n) + ")",
                         instance, min_items, INT_MAX, params.n);
    declared.add_integer(
        "--range", "R",
        tr("faixa dos pesos e beneficios, 1 ou mais, ate onde cabem em int (padrao: ") +
            std::to_string(defaults.range) + ")",
        instance, 1, INT_MAX, params.range);
    declared.add_integer(
        "--index", "h",
        tr("a instancia h da serie, de 1 a H (padrao: ") + std::to_string(defaults.index) + ")",
        instance, 1, INT_MAX, params.index);
    declared.add_integer("--of", "H",
                         tr("instancias da serie, de 1 a ") + std::to_string(INT_MAX) +
                             tr(" (padrao: ") + std::to_string(defaults.of) + ")",
                         instance, 1, INT_MAX, params.of);
    declared.add_valued("--seed", "S",
                        tr("semente do gerador, de 0 a 18446744073709551615 (padrao: ") +
                            std::to_string(defaults.seed) + ")",
                        instance, [&params](const std::string& value) {
                            bool digits = !value.empty() && value.find_first_not_of("0123456789") ==
                                                                std::string::npos;
                            errno = 0;
                            unsigned long long seed =
                                digits ? std::strtoull(value.c_str(), nullptr, 10) : 0;
                            if (!digits || errno != 0) {
                                return tr("valor invalido para --seed: '") + value +
                                       tr("' (esperado um inteiro de 0 a 18446744073709551615)");
                            }
                            params.seed = seed;
                            return std::string();
                        });
    declared.add_file("--output", tr("grava a instancia neste arquivo (padrao: a saida padrao)"),
                      output, options.output_path);
    declared.add_flag("-h,--help", tr("mostra este texto"), other, options.help);
}
