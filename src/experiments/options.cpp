#include "experiments/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>

#include "experiments/parameter_options.h"
#include "version.h"

namespace {

constexpr long long max_items = 1000000;
constexpr long long max_runs = 1000000;
constexpr long long max_threads = 1024;
constexpr long long max_seed = 4294967295LL;
constexpr double max_exact_seconds = 1e6;
constexpr long long max_shards = 1000000;

const char* const program_name = "mochila-experimentos";

// Where the descriptions start in --help, and the width they are wrapped to.
constexpr std::size_t help_column = 22;
constexpr std::size_t help_width = 80;

// A whole argument that is a decimal integer, with an optional minus sign.
bool parse_integer(const std::string& text, long long& value) {
    if (text.empty()) {
        return false;
    }
    std::size_t first = text[0] == '-' ? 1 : 0;
    if (first == text.size()) {
        return false;
    }
    for (std::size_t i = first; i < text.size(); i++) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

bool parse_seconds(const std::string& text, double& value) {
    if (text.empty() || text[0] == ' ' || text[0] == '\t') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

// A number of seconds as the help shows it: "60", "0.5".
std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// The message for a value outside [low, high], or "" when it is inside.
std::string integer_in_range(const std::string& option, const std::string& text, long long low,
                             long long high, long long& value) {
    if (!parse_integer(text, value) || value < low || value > high) {
        return "valor invalido para " + option + ": '" + text + "' (esperado um inteiro de " +
               std::to_string(low) + " a " + std::to_string(high) + ")";
    }
    return "";
}

std::string parse_methods(const std::string& text, const method_list& known,
                          std::vector<const method_descriptor*>& methods) {
    methods.clear();
    std::size_t begin = 0;
    for (;;) {
        std::size_t comma = text.find(',', begin);
        std::string name =
            text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        const method_descriptor* found = find_method(known, name);
        if (found == nullptr) {
            return "metodo desconhecido em --methods: '" + name + "'";
        }
        if (std::find(methods.begin(), methods.end(), found) != methods.end()) {
            return "metodo repetido em --methods: '" + name + "'";
        }
        methods.push_back(found);
        if (comma == std::string::npos) {
            return "";
        }
        begin = comma + 1;
    }
}

// The methods' names, each with its place in the menu when it has one.
std::string method_names(const method_list& methods) {
    std::string list;
    for (const method_descriptor& m : methods) {
        list += (list.empty() ? "" : ", ") + m.name;
        if (m.menu_option > 0) {
            list += " (" + std::to_string(m.menu_option) +
                    (m.sub_choice > 0 ? "." + std::to_string(m.sub_choice) : "") + ")";
        }
    }
    return list;
}

// " e uma coluna por parametro dos metodos (descent_sample ... vns_time)".
std::string parameter_columns_text(const method_list& methods) {
    std::vector<const parameter_row*> rows = parameter_rows(methods);
    if (rows.empty()) {
        return "";
    }
    return " e uma coluna por parametro dos metodos (" + rows.front()->column +
           (rows.size() > 1 ? " ... " + rows.back()->column : "") + ")";
}

std::string start_list() {
    std::string list;
    for (std::size_t i = 0; i < start_table().size(); i++) {
        list += std::string(i == 0 ? "" : i + 1 == start_table().size() ? " ou " : ", ") +
                start_table()[i].cli_name;
    }
    return list;
}

// Breaks a paragraph into lines of at most width characters at spaces.
std::string wrap(const std::string& text, std::size_t width) {
    std::istringstream words(text);
    std::string word;
    std::string out;
    std::size_t line = 0;
    while (words >> word) {
        if (line > 0 && line + 1 + word.size() > width) {
            out += '\n';
            line = 0;
        } else if (line > 0) {
            out += ' ';
            line++;
        }
        out += word;
        line += word.size();
    }
    return out;
}

const char* const description =
    "Compara os metodos do programa mochila em uma ou mais instancias: calcula o otimo exato "
    "de cada uma e executa cada metodo varias vezes, em silencio, com as sementes S, S+1, ... A "
    "execucao k de um metodo da o mesmo resultado que o menu daria depois de semear o gerador "
    "com S+k, gerar a solucao inicial e chamar o metodo. Sem --instance, le os dois arquivos "
    "do menu (--weights e --benefits). mochila-experimentos generate --help: o gerador de "
    "instancias; run-one --help: uma execucao para um sintonizador; merge --help: junta os CSVs "
    "das fatias de --shard.";

const char* const footer =
    "Por instancia: o otimo da funcao objetivo penalizada que os metodos maximizam, o melhor "
    "beneficio viavel, o otimo dado pelo arquivo (conferido com o melhor beneficio viavel) e o "
    "tempo do calculo; depois a tabela, por metodo: media de avaliacoes por "
    "execucao (aval), melhor, media, desvio "
    "padrao amostral e pior funcao objetivo, distancia da media ao otimo em porcento (gap%), "
    "execucoes que atingiram o otimo (otimo), media dos itens em que a solucao final difere do "
    "conjunto otimo encontrado (dist; com otimos empatados, outro pode estar mais perto) e "
    "tempo medio por execucao, solucao inicial e metodo, em milissegundos (ms/exec). Com mais de uma instancia, um resumo por metodo: media dos gaps "
    "(gap%; gap%lim contra o limite superior), execucoes no otimo, distancia e tempo medios. "
    "Como no menu, um metodo que precisa de solucao inicial nao e executado quando ela tem "
    "funcao objetivo 0. Com um orcamento ou --log, cada tabela e seguida do desempenho por "
    "avaliacoes: o tempo esperado (ERT, em avaliacoes) ate o otimo e ate 1% e 5% dele, a fracao "
    "das execucoes que os atingiram e a melhor funcao objetivo media apos numeros fixos de "
    "avaliacoes.\n"
    "\n"
    "Saida: 0 em sucesso; 1 se um arquivo falha (ausente, mal formado, instancia grande demais "
    "para aritmetica de 64 bits, aviso com --strict), se o CSV nao pode ser gravado, se uma "
    "execucao falha ou se falta memoria (o lote que nao cabe e recusado antes das execucoes); "
    "2 para opcao ou valor invalido ou um CSV que e um dos arquivos de entrada; 3 quando "
    "--max-seconds se esgota; 130 e 143 se interrompido por SIGINT ou SIGTERM. O CSV e gravado "
    "num arquivo temporario na mesma pasta e so substitui o anterior no fim: um lote que falha "
    "ou e interrompido deixa o anterior intacto. Um pipe com leitor ou um dispositivo recebe o "
    "CSV diretamente; um pipe sem leitor e recusado.";

// The help laid out for 80 columns, in Portuguese: "-h, --help", the value's
// name after the option, the description wrapped beside it.
class help_formatter : public CLI::Formatter {
  public:
    help_formatter() { column_width(help_column); }

    std::string make_option_name(const CLI::Option* opt, bool) const override {
        std::string name;
        for (const std::string& s : opt->get_snames()) {
            name += "-" + s + ", ";
        }
        for (const std::string& l : opt->get_lnames()) {
            name += "--" + l;
        }
        return name;
    }

    std::string make_option_opts(const CLI::Option* opt) const override {
        return opt->get_option_text().empty() ? "" : " " + opt->get_option_text();
    }

    std::string make_option_desc(const CLI::Option* opt) const override {
        return wrap(opt->get_description(), help_width - help_column);
    }

    std::string make_group(std::string group, bool is_positional,
                           std::vector<const CLI::Option*> opts) const override {
        std::string out = group + ":\n";
        for (const CLI::Option* opt : opts) {
            out += make_option(opt, is_positional);
        }
        return out;
    }

    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
        std::string out;
        if (app->get_parent() != nullptr) {
            out = "Uso: " + app->get_parent()->get_name() + " " + app->get_name() + " [opcoes]\n\n";
        } else if (app->get_name().find(' ') != std::string::npos) {
            // run-one and merge, each an app of its own named "program command".
            bool files = !app->get_options([](const CLI::Option* o) { return o->get_positional(); })
                              .empty();
            out = "Uso: " + app->get_name() + " [opcoes]" + (files ? " ARQUIVO.csv..." : "") +
                  "\n\n";
        } else {
            out = "Uso: " + app->get_name() + " [opcoes]\n     " + app->get_name() +
                  " generate [opcoes]\n     " + app->get_name() + " run-one [opcoes]\n     " +
                  app->get_name() + " merge [opcoes] ARQUIVO.csv...\n\n";
        }
        out += wrap(app->get_description(), help_width) + "\n\n";
        out += make_groups(app, mode);
        std::istringstream paragraphs(app->get_footer());
        std::string paragraph;
        out += "\n";
        while (std::getline(paragraphs, paragraph)) {
            out += (paragraph.empty() ? "" : wrap(paragraph, help_width)) + "\n";
        }
        return out;
    }
};

// What the checks of one parse leave behind: the first refusal.
struct parse_state {
    std::string error;
};

using value_check = std::function<std::string(const std::string&)>;

// An option with a value of this name, in this group of the help. accept checks
// and stores each value and returns the message for one it refuses; the last
// of repeated values wins.
void add_valued(CLI::App& app, parse_state& state, const std::string& name,
                const std::string& value_name, const std::string& text, const std::string& group,
                value_check accept) {
    app.add_option(name, text)
        ->option_text(value_name)
        ->group(group)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->check(CLI::Validator(
            [&state, accept](std::string& value) {
                std::string refusal = accept(value);
                if (!refusal.empty() && state.error.empty()) {
                    state.error = refusal;
                }
                return refusal;
            },
            ""));
}

void add_file(CLI::App& app, parse_state& state, const std::string& name, const std::string& text,
              const std::string& group, std::string& path) {
    add_valued(app, state, name, "ARQUIVO", text, group, [name, &path](const std::string& value) {
        if (value.empty()) {
            return "a opcao " + name + " precisa de um nome de arquivo";
        }
        path = value;
        return std::string();
    });
}

// A number of seconds above 0 and at most max_exact_seconds.
void add_seconds(CLI::App& app, parse_state& state, const std::string& name,
                 const std::string& text, const std::string& group, double& target) {
    add_valued(app, state, name, "T", text, group, [name, &target](const std::string& value) {
        double seconds = 0.0;
        if (!parse_seconds(value, seconds) || seconds <= 0.0 || seconds > max_exact_seconds) {
            return "valor invalido para " + name + ": '" + value +
                   "' (esperado um numero de segundos maior que 0 e ate 1000000)";
        }
        target = seconds;
        return std::string();
    });
}

template <class T>
void add_integer(CLI::App& app, parse_state& state, const std::string& name,
                 const std::string& value_name, const std::string& text, const std::string& group,
                 long long low, long long high, T& target) {
    add_valued(app, state, name, value_name, text, group,
               [name, low, high, &target](const std::string& value) {
                   long long number = 0;
                   std::string refusal = integer_in_range(name, value, low, high, number);
                   if (refusal.empty()) {
                       target = static_cast<T>(number);
                   }
                   return refusal;
               });
}

// The generate subcommand's options, with the defaults of generator_params.
void define_generate(CLI::App& sub, generate_options& options, parse_state& state) {
    const generator_params defaults;
    const std::string instance = "Instancia";
    const std::string output = "Saida";
    const std::string other = "Outras";
    sub.description(
        "Gera uma instancia de uma familia classica da literatura no formato de arquivo unico "
        "(\"n C\" e n linhas \"beneficio peso\"), que --instance le.");
    sub.footer(generate_formulas_text());
    sub.formatter(std::make_shared<help_formatter>());
    sub.set_help_flag();
    sub.allow_extras();
    generator_params& params = options.params;
    add_valued(sub, state, "--family", "NOME",
               "familia: " + family_names() + " (padrao: " + family_name(defaults.family) + ")",
               instance, [&params](const std::string& value) {
                   std::optional<instance_family> family = parse_family(value);
                   if (!family) {
                       return "familia desconhecida em --family: '" + value + "' (esperado " +
                              family_names() + ")";
                   }
                   params.family = *family;
                   return std::string();
               });
    add_integer(sub, state, "--items", "N",
                "numero de itens, de 1 a " + std::to_string(INT_MAX) +
                    " (padrao: " + std::to_string(defaults.n) + ")",
                instance, 1, INT_MAX, params.n);
    add_integer(sub, state, "--range", "R",
                "faixa dos pesos e beneficios, 1 ou mais, ate onde cabem em int (padrao: " +
                    std::to_string(defaults.range) + ")",
                instance, 1, INT_MAX, params.range);
    add_integer(sub, state, "--index", "h",
                "a instancia h da serie, de 1 a H (padrao: " + std::to_string(defaults.index) +
                    ")",
                instance, 1, INT_MAX, params.index);
    add_integer(sub, state, "--of", "H",
                "instancias da serie, de 1 a " + std::to_string(INT_MAX) +
                    " (padrao: " + std::to_string(defaults.of) + ")",
                instance, 1, INT_MAX, params.of);
    add_valued(sub, state, "--seed", "S",
               "semente do gerador, de 0 a 18446744073709551615 (padrao: " +
                   std::to_string(defaults.seed) + ")",
               instance, [&params](const std::string& value) {
                   bool digits = !value.empty() &&
                                 value.find_first_not_of("0123456789") == std::string::npos;
                   errno = 0;
                   unsigned long long seed = digits ? std::strtoull(value.c_str(), nullptr, 10) : 0;
                   if (!digits || errno != 0) {
                       return "valor invalido para --seed: '" + value +
                              "' (esperado um inteiro de 0 a 18446744073709551615)";
                   }
                   params.seed = seed;
                   return std::string();
               });
    add_file(sub, state, "--output", "grava a instancia neste arquivo (padrao: a saida padrao)",
             output, options.output_path);
    sub.add_flag("-h,--help", options.help, "mostra este texto")
        ->group(other)
        ->disable_flag_override();
}

// Every option of the program, bound to options, with the defaults of
// experiment_options in the help.
void define_options(CLI::App& app, const method_list& methods, experiment_options& options,
                    parse_state& state) {
    const experiment_options defaults;
    const std::string instance = "Instancia";
    const std::string runs = "Execucoes";
    const std::string exact = "Otimo exato";
    const std::string output = "Saida";
    const std::string other = "Outras";
    app.description(description);
    app.footer(footer);
    app.formatter(std::make_shared<help_formatter>());
    app.set_help_flag();
    app.allow_extras();

    app.add_option("--instance", options.instance_paths,
                   "arquivo de instancia no formato de arquivo unico ou de colecao, ou uma pasta "
                   "(todos os seus arquivos, em ordem de nome, menos os ocultos); repetivel")
        ->option_text("ARQUIVO")
        ->group(instance)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    add_valued(app, state, "--format", "FORMATO",
               "formato dos arquivos de --instance: single (arquivo unico), collection (colecao) "
               "ou two-files (os dois arquivos de --weights e --benefits) (padrao: detectado pelo "
               "conteudo)",
               instance, [&options](const std::string& value) {
                   if (value == "single") {
                       options.format = instance_format::single;
                   } else if (value == "collection") {
                       options.format = instance_format::collection;
                   } else if (value == "two-files") {
                       options.format = instance_format::two_files;
                   } else {
                       return "valor invalido para --format: '" + value +
                              "' (esperado two-files, single ou collection)";
                   }
                   return std::string();
               });
    app.add_flag("--strict", options.strict,
                 "no formato de dois arquivos, um arquivo com menos ou mais inteiros que N, ou "
                 "com texto apos eles, e um erro (sem ela, um aviso)")
        ->group(instance)
        ->disable_flag_override();
    add_file(app, state, "--weights", "arquivo dos pesos (padrao: " + defaults.weights_path + ")",
             instance, options.weights_path);
    add_file(app, state, "--benefits",
             "arquivo dos beneficios (padrao: " + defaults.benefits_path + ")", instance,
             options.benefits_path);
    add_integer(app, state, "--items", "N",
                "numero de itens lidos de cada arquivo, de 2 a " + std::to_string(max_items) +
                    " (padrao: " + std::to_string(defaults.n) + ")",
                instance, 2, max_items, options.n);
    add_integer(app, state, "--capacity", "C",
                "capacidade da mochila, 0 ou mais (padrao: " + std::to_string(defaults.capacity) +
                    ")",
                instance, 0, INT_MAX, options.capacity);

    add_valued(app, state, "--methods", "LISTA",
               "metodos separados por virgula, na ordem da tabela (padrao: todos); com a opcao "
               "do menu: " +
                   method_names(methods),
               runs, [&options, &methods](const std::string& value) {
                   return parse_methods(value, methods, options.methods);
               });
    add_valued(app, state, "--start", "TIPO",
               "solucao inicial: " + start_list() +
                   " (padrao: " + start_row(defaults.start).cli_name + "); grasp e ag nao usam",
               runs, [&options](const std::string& value) {
                   const start_info* found = find_start(value);
                   if (found == nullptr) {
                       return "valor invalido para --start: '" + value + "' (esperado " +
                              start_list() + ")";
                   }
                   options.start = found->kind;
                   return std::string();
               });
    add_integer(app, state, "--runs", "R",
                "execucoes por metodo, de 1 a " + std::to_string(max_runs) +
                    " (padrao: " + std::to_string(defaults.runs) + ")",
                runs, 1, max_runs, options.runs);
    add_integer(app, state, "--seed", "S",
                "primeira semente, de 0 a " + std::to_string(max_seed) +
                    " (padrao: " + std::to_string(defaults.seed) + ")",
                runs, 0, max_seed, options.seed);
    add_integer(app, state, "--budget-evaluations", "E",
                "cada execucao para ao fim de E avaliacoes (de 1 a 10^18), com a melhor solucao "
                "que teve (o que conta como avaliacao esta no README)",
                runs, 1, 1000000000000000000LL, options.budget_evaluations);
    add_seconds(app, state, "--budget-seconds",
                "cada execucao para apos T segundos (ate 1000000), com a melhor solucao que teve; "
                "os resultados passam a depender da velocidade da maquina",
                runs, options.budget_seconds);
    app.add_flag("--restarts", options.restarts,
                 "com um orcamento, o metodo que termina antes dele recomeca de uma nova solucao "
                 "inicial do mesmo tipo, ate gasta-lo; vale a melhor das rodadas")
        ->group(runs)
        ->disable_flag_override();
    add_integer(app, state, "--threads", "T",
                "execucoes em paralelo, de 1 a " + std::to_string(max_threads) +
                    " (padrao: uma por nucleo); o resultado nao depende deste numero",
                runs, 1, max_threads, options.threads);

    // The grid's slices and the methods' parameters.
    add_valued(app, state, "--shard", "I/N",
               "executa so a fatia I de N da grade (instancias x metodos x sementes): as "
               "execucoes de indice i com i mod N = I-1 (coluna task do CSV); uma fatia sem "
               "execucoes grava so o cabecalho do CSV; merge junta os CSVs das fatias",
               runs, [&options](const std::string& value) {
                   std::size_t slash = value.find('/');
                   long long index = 0;
                   long long count = 0;
                   if (slash == std::string::npos ||
                       !parse_integer(value.substr(0, slash), index) ||
                       !parse_integer(value.substr(slash + 1), count) || count < 1 ||
                       count > max_shards || index < 1 || index > count) {
                       return "valor invalido para --shard: '" + value +
                              "' (esperado I/N com 1 <= I <= N <= " + std::to_string(max_shards) +
                              ")";
                   }
                   options.shard_index = static_cast<int>(index);
                   options.shard_count = static_cast<int>(count);
                   return std::string();
               });
    add_parameter_options(app, methods, options.values, state.error);

    add_seconds(app, state, "--exact-time",
                "limite em segundos do calculo do otimo exato de cada instancia, ate 1000000 "
                "(padrao: " + seconds_text(defaults.exact_seconds) + "); ao fim dele valem o "
                "melhor valor e o limite superior, marcados como nao provados",
                exact, options.exact_seconds);
    add_seconds(app, state, "--max-seconds",
                "limite em segundos do lote inteiro, ate 1000000: depois dele nenhuma execucao "
                "comeca, as concluidas sao gravadas e marcadas como incompletas, saida 3 (padrao: "
                "sem limite)",
                runs, options.max_seconds);
    app.add_flag("--optimum-only", options.optimum_only,
                 "so calcula e mostra os otimos de cada instancia, sem executar metodo algum nem "
                 "gravar o CSV")
        ->group(exact)
        ->disable_flag_override();
    add_file(app, state, "--csv",
             "grava uma linha por execucao: method, seed, start, fo, peso, feasible (1 ou 0), "
             "seconds, instance, n, capacity, optimum, upper_bound, proven (1 ou 0), gap, "
             "gap_upper_bound (em porcento), distance, evaluations; depois o que merge precisa para refazer "
             "a tabela: task (o indice da execucao na grade), label, penalty, feasible_optimum, "
             "feasible_upper_bound, feasible_proven, known_optimum, exact_seconds" +
                 parameter_columns_text(methods) + " (padrao: nenhum arquivo)",
             output, options.csv_path);
    add_valued(app, state, "--log", "PASTA",
               "grava em PASTA a trajetoria de cada execucao (cada melhora da melhor solucao: "
               "avaliacoes, segundos, fo) em trajectories.csv e no formato do IOHprofiler "
               "(ioh/), as tabelas anytime_targets.csv e anytime_budgets.csv e os dados das "
               "figuras de plots/ (padrao: nenhuma pasta)",
               output, [&options](const std::string& value) {
                   if (value.empty()) {
                       return std::string("a opcao --log precisa de um nome de pasta");
                   }
                   options.log_path = value;
                   return std::string();
               });
    app.add_flag("--progress", options.progress,
                 "mostra o andamento (execucoes concluidas e em curso, tempo decorrido e "
                 "restante) em uma linha a cada 10 segundos na saida de erro; num terminal ele "
                 "e sempre mostrado, redesenhado no lugar")
        ->group(output)
        ->disable_flag_override();

    // The comparison of the methods; the work is in statistics_output.
    const std::string stats = "Comparacao estatistica";
    app.add_flag("--stats", options.stats.print,
                 "apos a tabela de cada instancia, Kruskal-Wallis e a matriz de Mann-Whitney "
                 "(p ajustado por Holm) e A12 da funcao objetivo final das execucoes; com mais "
                 "de uma instancia, apos o resumo, Friedman, postos medios, diferenca critica "
                 "de Nemenyi e Wilcoxon contra o melhor (p ajustado por Holm)")
        ->group(stats)
        ->disable_flag_override();
    add_valued(app, state, "--stats-by", "RESUMO",
               "o que se compara entre instancias: mean (media das execucoes de cada metodo) ou "
               "median (mediana) (padrao: mean)",
               stats, [&options](const std::string& value) {
                   return parse_stats_by(value, options.stats.by);
               });
    add_valued(app, state, "--alpha", "A",
               "nivel de significancia dos testes, maior que 0 e menor que 1 (padrao: " +
                   seconds_text(defaults.stats.alpha) + ")",
               stats, [&options](const std::string& value) {
                   double alpha = 0.0;
                   if (!parse_seconds(value, alpha) || !(alpha > 0.0 && alpha < 1.0)) {
                       return "valor invalido para --alpha: '" + value +
                              "' (esperado um numero maior que 0 e menor que 1)";
                   }
                   options.stats.alpha = alpha;
                   return std::string();
               });
    add_file(app, state, "--stats-csv",
             "grava os testes, uma linha por resultado: kind (kruskal, pair, friedman ou rank), "
             "instance, method_a, method_b, statistic (H; U de method_a; chi2), p, p_holm (em "
             "rank, o Wilcoxon contra method_b, o melhor), a12 (de method_a sobre method_b), "
             "average_rank, cd; vazio onde nao se aplica",
             stats, options.stats.csv_path);
    add_file(app, state, "--cd-data",
             "grava os postos medios e a diferenca critica no formato que plots/cd_diagram.gp "
             "desenha",
             stats, options.stats.cd_path);
    // The batch's page.
    auto add_folder = [&](const std::string& name, const std::string& text, std::string& path) {
        add_valued(app, state, name, "PASTA", text, output, [name, &path](const std::string& value) {
            if (value.empty()) {
                return "a opcao " + name + " precisa de um nome de pasta";
            }
            path = value;
            return std::string();
        });
    };
    add_folder("--report",
               "grava nesta pasta (criada se preciso) a pagina do lote, index.html, que abre sem "
               "rede: comando, versao, maquina, cada instancia com seu otimo e sua tabela, o "
               "resumo, as comparacoes estatisticas e os graficos em SVG (com o gnuplot), e ao "
               "lado os CSV (o das execucoes em execucoes.csv, copia do arquivo de --csv "
               "quando este fica fora da pasta)",
               options.report_dir);
    add_folder("--plots-dir",
               "pasta dos scripts do gnuplot da pagina (padrao: ../share/mochila/plots a partir "
               "da pasta do programa, como instalado, depois a pasta plots das fontes de que foi "
               "compilado); sem gnuplot ou sem os scripts, a pagina sai sem os graficos, com uma "
               "nota no lugar de cada um",
               options.plots_dir);

    app.add_flag("-h,--help", options.help, "mostra este texto")
        ->group(other)
        ->disable_flag_override();
    app.add_flag("-V,--version", options.version, "mostra a versao")
        ->group(other)
        ->disable_flag_override();

    CLI::App* generate = app.add_subcommand("generate", "");
    define_generate(*generate, options.generator, state);
}

// CLI11's message for an option whose value is missing starts with the
// option's name.
std::string option_in(const std::string& message) {
    std::size_t colon = message.find(':');
    return colon == std::string::npos ? message : message.substr(0, colon);
}

}  // namespace

std::string generate_usage_text() {
    CLI::App app("", program_name);
    experiment_options options;
    parse_state state;
    define_options(app, method_list(), options, state);
    return app.get_subcommand("generate")->help();
}

std::string usage_text(const method_list& methods) {
    CLI::App app("", program_name);
    experiment_options options;
    parse_state state;
    define_options(app, methods, options, state);
    return app.help();
}

void use_help_layout(CLI::App& app) {
    app.formatter(std::make_shared<help_formatter>());
}

const char* version_text() {
    static const std::string text = std::string(program_name) + " " + mochila_version + "\n";
    return text.c_str();
}

bool parse_options(const std::vector<std::string>& args, const method_list& methods,
                   experiment_options& options, std::string& error) {
    // CLI11 reads "-V5" as -V and then "-5", and "-h=1" as -h and "-=1"; the
    // user wrote neither, so such an argument is refused whole. Only -h and -V
    // can be grouped; a minus and a digit is a negative number.
    for (const std::string& arg : args) {
        if (arg.size() > 2 && arg[0] == '-' && arg[1] != '-' &&
            !std::isdigit(static_cast<unsigned char>(arg[1])) &&
            arg.find_first_not_of("hV", 1) != std::string::npos) {
            error = "opcao desconhecida: '" + arg + "'";
            return false;
        }
    }
    CLI::App app("", program_name);
    parse_state state;
    options.values = default_parameter_values(methods);
    define_options(app, methods, options, state);
    // CLI11 takes the arguments last first. It reads "--runs=" as "--runs"
    // without a value, which would take the next argument; here it is an empty
    // value, refused as such.
    std::vector<std::string> reversed;
    for (auto arg = args.rbegin(); arg != args.rend(); ++arg) {
        if (arg->size() > 3 && arg->compare(0, 2, "--") == 0 && arg->back() == '=' &&
            arg->find('=') == arg->size() - 1) {
            reversed.push_back("");
            reversed.push_back(arg->substr(0, arg->size() - 1));
        } else {
            reversed.push_back(*arg);
        }
    }
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        // CLI11 names the option at the start of its message: "--runs: 1
        // required ..." for a missing value, "help was given a disallowed flag
        // override" for a flag with one.
        std::string message = e.what();
        std::size_t override_text = message.find(" was given a disallowed flag override");
        if (override_text != std::string::npos) {
            error = "a opcao --" + message.substr(0, override_text) + " nao aceita valor";
        } else {
            error = "a opcao " + option_in(message) + " precisa de um valor";
        }
        return false;
    } catch (const CLI::ParseError& e) {
        // Every refusal above has its own message; CLI11's text is the last resort.
        error = state.error.empty() ? "argumentos invalidos: " + std::string(e.what()) : state.error;
        return false;
    }
    std::vector<std::string> extras = app.remaining(true);
    if (!extras.empty()) {
        error = "opcao desconhecida: '" + extras.front() + "'";
        return false;
    }
    const CLI::App* generate = app.get_subcommand("generate");
    if (generate->parsed()) {
        options.generate = true;
        for (const CLI::Option* option : app.get_options()) {
            if (option->count() > 0) {
                error = "a opcao " + option->get_name() + " nao vale com generate";
                return false;
            }
        }
        error = options.generator.help ? "" : generator_params_error(options.generator.params);
        return error.empty();
    }
    for (const std::string& path : options.instance_paths) {
        if (path.empty()) {
            error = "a opcao --instance precisa de um nome de arquivo";
            return false;
        }
    }
    bool two_file_options = app.count("--weights") + app.count("--benefits") +
                                app.count("--items") + app.count("--capacity") > 0;
    if (!options.instance_paths.empty() && options.format == instance_format::two_files) {
        error = "o formato two-files le --weights e --benefits, nao --instance";
        return false;
    }
    if (!options.instance_paths.empty() && two_file_options) {
        error = "--weights, --benefits, --items e --capacity sao do formato de dois arquivos; "
                "nao valem com --instance";
        return false;
    }
    if (options.instance_paths.empty() && (options.format == instance_format::single ||
                                           options.format == instance_format::collection)) {
        error = "o formato de --format le os arquivos de --instance; nenhum foi dado";
        return false;
    }
    if (!options.report_dir.empty() && options.optimum_only) {
        error = "--report mostra as execucoes; nao vale com --optimum-only";
        return false;
    }
    if (!options.report_dir.empty() && options.shard_count > 1) {
        error = "--report mostra o lote inteiro; com --shard, junte as fatias com merge";
        return false;
    }
    if (!options.plots_dir.empty() && options.report_dir.empty()) {
        error = "--plots-dir so vale com --report";
        return false;
    }
    error = parameter_option_conflict(app, methods);
    if (!error.empty()) {
        return false;
    }
    if (options.restarts && options.budget_evaluations < 0 && options.budget_seconds < 0) {
        error = "--restarts precisa de --budget-evaluations ou --budget-seconds";
        return false;
    }
    // The page holds the comparisons too, with --stats-by and --alpha.
    error = statistics_options_error(options.stats,
                                     app.count("--stats-by") + app.count("--alpha") > 0 &&
                                         options.report_dir.empty(),
                                     options.optimum_only, options.shard_count > 1,
                                     options.csv_path);
    if (!error.empty()) {
        return false;
    }
    long long last_seed = static_cast<long long>(options.seed) + options.runs - 1;
    if (last_seed > max_seed) {
        error = "a ultima semente (" + std::to_string(last_seed) + ") passa de " +
                std::to_string(max_seed) + "; reduza --seed ou --runs";
        return false;
    }
    return true;
}
