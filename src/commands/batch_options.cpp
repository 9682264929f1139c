/*
 * Turns a command line, and the TOML file it may name, into an experiment_options the batch can
 * run, or into one error message. Small declaration functions bind CLI11 options to the fields of
 * that struct, and define_options assembles them, so that the help texts and the parser share one
 * set of declarations. After parsing, parse_options checks what no option can check alone: formats
 * against sources of instances, budgets against restarts, the last seed. It then writes the study
 * text and identity, and finally has the outputs settle themselves, which must come last because
 * they read the study. Callbacks leave their own message in a shared refusal string, preferred
 * over CLI11's wording where both could apply.
 */
#include "commands/batch_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

#include "cli/config_file.h"
#include "cli/help_layout.h"
#include "cli/option_set.h"
#include "cli/parameter_options.h"
#include "language/language.h"
#include "mochila/version.h"
#include "model/parameters.h"
#include "runtime/printable.h"

namespace {

// These limits serve both as the accepted range and as the number quoted in the help or in an
// error, so changing one here changes both.
constexpr long long max_items = 1000000;
constexpr long long max_runs = 1000000;
constexpr long long max_threads = 1024;
// This is 2^32 - 1, the largest 32-bit unsigned value. It bounds --seed by itself and, in
// parse_options, also the last seed of the grid, seed + runs - 1.
constexpr long long max_seed = 4294967295LL;
constexpr long long max_shards = 1000000;

const char* const program_name = "mochila-experimentos";

// Splits the list at commas and looks up the pieces one by one, keeping the user's order, which
// becomes the order of the table. Returns an empty string on success and the refusal otherwise.
// After a refusal, methods may hold the names accepted before the bad one, so the caller must not
// use it.
std::string parse_methods(const std::string& text, const method_list& known,
                          std::vector<const method_descriptor*>& methods) {
    // Starting from empty means that a second call replaces the earlier selection instead of
    // adding to it.
    methods.clear();
    std::size_t begin = 0;
    for (;;) {
        std::size_t comma = text.find(',', begin);
        // For "a,bc" the first pass finds the comma at 1 and takes "a"; begin becomes 2, no
        // further comma is found, and the second pass takes "bc" to the end. A doubled or trailing
        // comma yields an empty name, which goes through the same lookup as the others.
        std::string name =
            text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        const method_descriptor* found = find_method(known, name);
        if (found == nullptr) {
            return tr("metodo desconhecido em --methods: '") + name + "'";
        }
        // Repeats are recognised by the descriptor's address, not by comparing text, so this
        // relies on find_method giving the same pointer for the same name.
        if (std::find(methods.begin(), methods.end(), found) != methods.end()) {
            return tr("metodo repetido em --methods: '") + name + "'";
        }
        methods.push_back(found);
        // The last piece is the one with no comma after it. Testing this only after the push lets
        // a list of one name take the same path as a longer one.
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
        // A method without a menu place has menu_option 0 and shows its name alone. With option 7
        // and sub_choice 2 the suffix is " (7.2)"; with sub_choice 0 it is " (7)".
        if (m.menu_option > 0) {
            list += " (" + std::to_string(m.menu_option) +
                    (m.sub_choice > 0 ? "." + std::to_string(m.sub_choice) : "") + ")";
        }
    }
    return list;
}

// Built from the start table at each call, so that a start added there appears in the help and in
// the --start error without a change here.
std::string start_list() {
    std::vector<std::string> names;
    for (const start_info& start : start_table()) {
        names.push_back(start.cli_name);
    }
    return spoken_list(names);
}

const char* description() {
    return tr(
        "Compara os metodos do programa mochila em uma ou mais instancias: calcula o otimo exato "
        "de cada uma e executa cada metodo varias vezes, em silencio, com as sementes S, S+1, ... "
        "A "
        "execucao k de um metodo da o mesmo resultado que o menu daria depois de semear o gerador "
        "com S+k, gerar a solucao inicial e chamar o metodo. Sem --instance, le os dois arquivos "
        "do menu (--weights e --benefits). mochila-experimentos generate --help: o gerador de "
        "instancias; run-one --help: uma execucao para um sintonizador; merge --help: junta os "
        "CSVs "
        "das fatias de --shard.");
}

// The exit statuses and the way the CSV is replaced are only described here, not enforced, so this
// text has to be kept in step with the code that carries them out.
const char* footer() {
    return tr(
        "Por instancia: o otimo da funcao objetivo penalizada que os metodos maximizam, o melhor "
        "beneficio viavel, o otimo dado pelo arquivo (conferido com o melhor beneficio viavel) e o "
        "tempo do calculo; depois a tabela, por metodo: media de avaliacoes por "
        "execucao (aval), melhor, media, desvio "
        "padrao amostral e pior funcao objetivo, distancia da media ao otimo em porcento (gap%), "
        "execucoes que atingiram o otimo (otimo), media dos itens em que a solucao final difere do "
        "conjunto otimo encontrado (dist; com otimos empatados, outro pode estar mais perto) e "
        "tempo medio por execucao, solucao inicial e metodo, em milissegundos (ms/exec). Com mais "
        "de "
        "uma instancia, um resumo por metodo: media dos gaps "
        "(gap%; gap%lim contra o limite superior), execucoes no otimo, distancia e tempo medios. "
        "Como no menu, um metodo que precisa de solucao inicial nao e executado quando ela tem "
        "funcao objetivo 0. Com um orcamento ou --log, cada tabela e seguida do desempenho por "
        "avaliacoes: o tempo esperado (ERT, em avaliacoes) ate o otimo e ate 1% e 5% dele, a "
        "fracao "
        "das execucoes que os atingiram e a melhor funcao objetivo media apos numeros fixos de "
        "avaliacoes. Depois das tabelas, o que cada metodo do lote conta como uma avaliacao: "
        "avaliacoes iguais nao sao trabalho igual (compare ms/exec).\n"
        "\n"
        "Saida: 0 em sucesso; 1 se um arquivo falha (ausente, mal formado, aviso com --strict), se "
        "o CSV nao pode ser gravado, se uma "
        "execucao de um metodo do programa falha ou se falta memoria (o lote que nao cabe e "
        "recusado antes das execucoes; a execucao de um comando de --external que falha fica no "
        "CSV "
        "e fora das tabelas, sem mudar a saida); "
        "2 para opcao ou valor invalido ou um CSV que e um dos arquivos de entrada; 3 quando "
        "--max-seconds se esgota; 130 e 143 se interrompido por SIGINT ou SIGTERM. O CSV e gravado "
        "num arquivo temporario na mesma pasta e so substitui o anterior no fim: um lote que falha "
        "ou e interrompido deixa o anterior intacto. Um pipe com leitor ou um dispositivo recebe o "
        "CSV diretamente; um pipe sem leitor e recusado.");
}

// Where the instances come from: files or folders in a format of the table,
// or the menu's two files.
void declare_instance_options(option_set& declared, const format_list& formats,
                              experiment_options& options) {
    // A fresh object supplies the defaults quoted in the help, so the texts show the built-in
    // values even if options already holds others.
    const experiment_options defaults;
    const std::string group = tr("Instancia");
    // Declared on the app itself rather than through option_set because it fills a vector. TakeAll
    // keeps the values of repeated uses together; an empty path is not refused here but in
    // parse_options.
    declared.app()
        .add_option("--instance", options.instance_paths,
                    tr("arquivo de instancia no formato de ") + one_file_formats(formats) +
                        tr(", ou uma pasta (todos os seus arquivos, em ordem de nome, menos os "
                           "ocultos); repetivel"))
        ->option_text(tr("ARQUIVO"))
        ->group(group)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    declared.add_valued("--format", tr("FORMATO"),
                        tr("formato dos arquivos de --instance: ") + format_choices(formats) +
                            tr(" (padrao: detectado pelo conteudo)"),
                        group, [&options, &formats](const std::string& value) {
                            // The result is stored before it is tested, so an unknown name leaves
                            // options.format null. A null format otherwise means that none was
                            // asked for and the content decides.
                            options.format = find_format(formats, value);
                            if (options.format == nullptr) {
                                return tr("valor invalido para --format: '") + value +
                                       tr("' (esperado ") + format_names(formats) + ")";
                            }
                            // An empty string tells option_set that the value was accepted; other
                            // text is the refusal. The callbacks below follow the same convention.
                            return std::string();
                        });
    declared.add_flag(
        "--strict",
        tr("no formato de dois arquivos, um arquivo com menos ou mais inteiros que N, "
           "ou com texto apos eles, e um erro (sem ela, um aviso)"),
        group, options.strict);
    declared.add_file("--weights", tr("arquivo dos pesos (padrao: ") + defaults.weights_path + ")",
                      group, options.weights_path);
    declared.add_file("--benefits",
                      tr("arquivo dos beneficios (padrao: ") + defaults.benefits_path + ")", group,
                      options.benefits_path);
    declared.add_integer("--items", "N",
                         tr("numero de itens lidos de cada arquivo, de 2 a ") +
                             std::to_string(max_items) + tr(" (padrao: ") +
                             std::to_string(defaults.n) + ")",
                         group, 2, max_items, options.n);
    // The upper bound is INT_MAX, so that an accepted capacity fits an int. Zero is allowed.
    declared.add_integer(
        "--capacity", "C",
        tr("capacidade da mochila, de 0 a ") + std::to_string(INT_MAX) + tr(" (padrao: ") +
            std::to_string(defaults.capacity) + ")",
        group, 0, INT_MAX, options.capacity);
}

// The grid of runs: methods, start, seeds, budgets, threads, the slice of it
// this process runs and the limit of the whole batch.
void declare_run_options(option_set& declared, const method_list& methods,
                         experiment_options& options) {
    const experiment_options defaults;
    const std::string group = tr("Execucoes");
    declared.add_valued("--methods", tr("LISTA"),
                        tr("metodos separados por virgula, na ordem da tabela (padrao: todos); com "
                           "a opcao do menu: ") +
                            method_names(methods),
                        group, [&options, &methods](const std::string& value) {
                            // The whole check is left to parse_methods. When the option is absent
                            // options.methods stays empty, which shaping_entries reads as every
                            // known method.
                            return parse_methods(value, methods, options.methods);
                        });
    declared.add_valued("--start", tr("TIPO"),
                        tr("solucao inicial: ") + start_list() + tr(" (padrao: ") +
                            start_row(defaults.start).cli_name + tr("); grasp e ag nao usam"),
                        group, [&options](const std::string& value) {
                            // The text is matched against the start table and only the kind is
                            // kept. The name is recovered from that kind by start_row when the
                            // study is written.
                            const start_info* found = find_start(value);
                            if (found == nullptr) {
                                return tr("valor invalido para --start: '") + value +
                                       tr("' (esperado ") + start_list() + ")";
                            }
                            options.start = found->kind;
                            return std::string();
                        });
    declared.add_integer("--runs", "R",
                         tr("execucoes por metodo, de 1 a ") + std::to_string(max_runs) +
                             tr(" (padrao: ") + std::to_string(defaults.runs) + ")",
                         group, 1, max_runs, options.runs);
    declared.add_integer("--seed", "S",
                         tr("primeira semente, de 0 a ") + std::to_string(max_seed) +
                             tr(" (padrao: ") + std::to_string(defaults.seed) + ")",
                         group, 0, max_seed, options.seed);
    // The budget options have a declaration function of their own, outside this file's unnamed
    // namespace, which takes plain references instead of experiment_options so that it is not tied
    // to the batch's struct.
    declare_budget_options(declared, group, options.budget_evaluations, options.budget_seconds,
                           options.restarts);
    declared.add_integer("--threads", "T",
                         tr("execucoes em paralelo, de 1 a ") + std::to_string(max_threads) +
                             tr(" (padrao: uma por nucleo); o resultado nao depende deste numero"),
                         group, 1, max_threads, options.threads);
    declared.add_valued(
        "--shard", "I/N",
        tr("executa so a fatia I de N da grade (instancias x metodos x sementes): "
           "as execucoes de indice i com i mod N = I-1 (coluna task do CSV); uma "
           "fatia sem execucoes grava so o cabecalho do CSV; merge junta os CSVs "
           "das fatias"),
        group, [&options](const std::string& value) {
            // The text is cut at the first slash: "3/8" gives index 3 and count 8, which is the
            // slice of the tasks 2, 10, 18 and so on, those with i mod 8 = 2. The index is counted
            // from 1 on the command line.
            std::size_t slash = value.find('/');
            long long index = 0;
            long long count = 0;
            // The order of the tests matters. A missing slash must stop the evaluation before
            // substr uses its position, and both numbers must have been parsed before their ranges
            // are compared. Thus "0/4", "5/4" and "4" are all refused.
            if (slash == std::string::npos || !parse_integer(value.substr(0, slash), index) ||
                !parse_integer(value.substr(slash + 1), count) || count < 1 || count > max_shards ||
                index < 1 || index > count) {
                return tr("valor invalido para --shard: '") + value +
                       tr("' (esperado I/N com 1 <= I <= N <= ") + std::to_string(max_shards) + ")";
            }
            // The casts cannot lose anything: the test above has bounded both numbers by
            // max_shards, which fits an int.
            options.shard_index = static_cast<int>(index);
            options.shard_count = static_cast<int>(count);
            return std::string();
        });
    declared.add_flag(
        "--resume",
        tr("retoma o lote interrompido (ou parado por --max-seconds) cujo diario esta "
           "ao lado do CSV (ARQUIVO.csv.journal; sem CSV, ao lado da pasta do --log: "
           "PASTA.journal): executa so o que falta, e o CSV sai "
           "igual ao de um lote sem interrupcao, menos os tempos; as opcoes que "
           "moldam os resultados devem ser as do diario; sem diario, executa o lote "
           "inteiro"),
        group, options.resume);
    declared.add_seconds("--max-seconds",
                         tr("limite em segundos do lote inteiro, ate 1000000: depois dele nenhuma "
                            "execucao comeca, as concluidas sao gravadas e marcadas como "
                            "incompletas, saida 3 (padrao: sem limite)"),
                         group, options.max_seconds);
}

// Taken out of the command line before the rest is parsed (program.cpp), so
// that every command knows the methods they add; declared for the help.
void declare_external_options(option_set& declared) {
    const std::string group = tr("Metodos externos");
    // Accepts whatever it is given and stores nothing, since these options have already been taken
    // out of the arguments by the time they are parsed here.
    auto taken = [](const std::string&) { return std::string(); };
    for (const auto& [name, value_name, help] : external_option_help()) {
        declared.add_valued(name, value_name, help, group, taken);
    }
}

void declare_exact_options(option_set& declared, experiment_options& options) {
    // Used only for the default time limit quoted in the help.
    const experiment_options defaults;
    const std::string group = tr("Otimo exato");
    declared.add_seconds("--exact-time",
                         tr("limite em segundos do calculo do otimo exato de cada instancia, ate "
                            "1000000 (padrao: ") +
                             number_text(defaults.exact_seconds) +
                             tr("); ao fim dele valem o melhor valor e o limite superior, marcados "
                                "como nao provados"),
                         group, options.exact_seconds);
    declared.add_flag(
        "--optimum-only",
        tr("so calcula e mostra os otimos de cada instancia, sem executar metodo algum "
           "nem gravar o CSV"),
        group, options.optimum_only);
}

}  // namespace

// The three variables are written only when their option is given, so the caller must set them
// beforehand: a negative evaluations or seconds stands for no budget, as budget_conflict assumes.
// The upper bound of 10^18 still fits a long long, whose maximum is about 9.2 * 10^18.
void declare_budget_options(option_set& declared, const std::string& group, long long& evaluations,
                            double& seconds, bool& restarts) {
    declared.add_integer(
        "--budget-evaluations", "E",
        tr("cada execucao para ao fim de E avaliacoes (de 1 a 10^18), com a melhor "
           "solucao que teve (o que conta como avaliacao esta em docs/batch.md)"),
        group, 1, 1000000000000000000LL, evaluations);
    declared.add_seconds(
        "--budget-seconds",
        tr("cada execucao para apos T segundos (ate 1000000), com a melhor solucao "
           "que teve; os resultados passam a depender da velocidade da maquina"),
        group, seconds);
    declared.add_flag("--restarts",
                      tr("com um orcamento, o metodo que termina antes dele recomeca de uma nova "
                         "solucao inicial do mesmo tipo, ate gasta-lo; vale a melhor das rodadas"),
                      group, restarts);
}

// Returns an empty string when the combination is valid. Only restarts without a budget is a
// conflict, because nothing would then end the repeated rounds; one budget of either kind is
// enough, and both together are accepted.
std::string budget_conflict(long long evaluations, double seconds, bool restarts) {
    if (restarts && evaluations < 0 && seconds < 0) {
        return tr("--restarts precisa de --budget-evaluations ou --budget-seconds");
    }
    return "";
}

std::string mismatch_message(const std::string& message) {
    // CLI11 names the option at the start of its message: "--runs: 1
    // required ..." for a missing value, "help was given a disallowed flag
    // override" for a flag with one.
    std::size_t override_text = message.find(" was given a disallowed flag override");
    // This form is tested first because it gives the option's name without dashes and has no colon
    // after it. For "help was given a disallowed flag override" the name is the first 4
    // characters, and the dashes are put back here.
    if (override_text != std::string::npos) {
        return tr("a opcao --") + message.substr(0, override_text) + tr(" nao aceita valor");
    }
    // The other forms start with the option as typed, dashes included, up to the colon: "--runs: 1
    // required ..." gives "--runs". Without a colon the whole message is used as the name.
    std::size_t colon = message.find(':');
    const std::string option = colon == std::string::npos ? message : message.substr(0, colon);
    // "--method: At Most 1 required but received 2": one given twice.
    if (message.find("but received") != std::string::npos) {
        return tr("a opcao ") + option + tr(" foi dada mais de uma vez");
    }
    // Reached when the message speaks neither of a flag override nor of a received count, which
    // leaves the missing value.
    return tr("a opcao ") + option + tr(" precisa de um valor");
}

namespace {

// Every option of the program, bound to options, with the defaults of
// experiment_options in the help: the program's own, the methods'
// parameters, each output's in the list's order, and the generate
// subcommand's.
// What --config needs of the command line: the keys it gives, which win over
// the file's, and the pairs of keys that exclude each other.
struct config_context {
    // Keys are held without their dashes, the form CLI11 uses in its flag override message, which
    // parse_options compares with them.
    std::vector<std::string> command_line;
    // What came of reading the file: its path, empty when there is none, and the recorded entries,
    // in which write_study looks for the version.
    config_reading reading;
};

// Lists the pairs of keys, without dashes, that may not be used together. The list is needed so
// that a key on the command line can be weighed against a different key in the file, such as
// --instance against a file that gives weights.
excluding_keys excluding_pairs(const method_list& methods) {
    excluding_keys pairs;
    for (const char* two_files : {"weights", "benefits", "items", "capacity"}) {
        pairs.emplace_back("instance", two_files);
    }
    for (const parameter_row* row : parameter_rows(methods)) {
        // A parameter names its rival by column, while the pairs need option names, so the rows
        // are searched again for that column. If two parameters name each other, the pair is added
        // once in each order.
        for (const parameter_row* other : parameter_rows(methods)) {
            if (row->excludes == other->column) {
                pairs.emplace_back(row->option.substr(2), other->option.substr(2));
            }
        }
    }
    return pairs;
}

// Declares everything on app but parses nothing, so the help functions can use it too. The
// declarations keep references to options, refusal and config, which must therefore outlive any
// parsing of app.
void define_options(CLI::App& app, const program_parts& parts, experiment_options& options,
                    std::string& refusal, config_context& config) {
    app.description(description());
    app.footer(footer());
    use_help_layout(app);
    // Called without arguments, this removes CLI11's own help flag. The -h declared further down
    // is then an ordinary flag that sets options.help, instead of one that ends the parse with an
    // exception.
    app.set_help_flag();
    // Unknown arguments are collected instead of raising an error, and parse_options then refuses
    // the first of them in the program's own words. Without that later check they would be
    // silently ignored.
    app.allow_extras();
    option_set declared(app, refusal);
    declare_instance_options(declared, parts.formats, options);
    declare_run_options(declared, parts.methods, options);
    declare_external_options(declared);
    add_parameter_options(app, parts.methods, options.values, refusal);
    declare_exact_options(declared, options);
    // The outputs are created here because each declares options bound to its own state. The same
    // objects must stay in options until settle_outputs, which reads what the parse put in them.
    options.outputs = make_outputs(parts.outputs);
    for (const std::unique_ptr<batch_output>& output : options.outputs) {
        output->declare(declared, parts.methods);
    }
    declared.add_flag("--progress",
                      tr("mostra o andamento (execucoes concluidas e em curso, tempo decorrido e "
                         "restante) em uma linha a cada 10 segundos na saida de erro; num terminal "
                         "ele e sempre mostrado, redesenhado no lugar"),
                      tr("Saida"), options.progress);
    add_config_option(app,
                      tr("toma as opcoes deste arquivo TOML (uma chave por opcao, sem os tracos: "
                         "runs = 30; instance = [\"a.txt\"]; restarts = true), como o que o lote "
                         "grava ao lado do CSV (ARQUIVO.csv.toml), que o refaz; uma opcao dada na "
                         "linha de comando vale sobre a do arquivo"),
                      tr("Outras"), config.command_line, excluding_pairs(parts.methods),
                      config.reading);
    declared.add_flag("-h,--help", tr("mostra este texto"), tr("Outras"), options.help);
    declared.add_flag("-V,--version", tr("mostra a versao"), tr("Outras"), options.version);
    // Added after the settings above because a CLI11 subcommand copies some of them from its
    // parent when it is created, among them the acceptance of extra arguments. parse_options
    // counts on this when it collects extras recursively.
    define_generate(*app.add_subcommand("generate", ""), options.generator, refusal);
}

// What shapes a result, each written out whatever its default, so that the
// file stays this batch under a later version with other defaults: the
// instances, the grid, the budgets, the exact solver's limit and every
// parameter.
std::vector<config_entry> shaping_entries(const experiment_options& options,
                                          const method_list& methods) {
    std::vector<config_entry> entries;
    // The two ways of naming instances exclude each other, so only the one in use is written.
    // Writing both would produce a file whose keys conflict when it is read back.
    if (!options.instance_paths.empty()) {
        entries.push_back({"instance", toml_array(options.instance_paths)});
    } else {
        entries.push_back({"weights", toml_string(options.weights_path)});
        entries.push_back({"benefits", toml_string(options.benefits_path)});
        entries.push_back({"items", std::to_string(options.n)});
        entries.push_back({"capacity", std::to_string(options.capacity)});
    }
    // Written only when the user forced a format; otherwise detection by content is left to happen
    // again.
    if (options.format != nullptr) {
        entries.push_back({"format", toml_string(options.format->name)});
    }
    std::vector<std::string> names;
    for (const method_descriptor& m : methods) {
        names.push_back(m.name);
    }
    // With no selection, the names of all known methods stay in the list, so the file names them
    // explicitly and a method added later does not enter the batch. With a selection its order is
    // kept, so "a,b" and "b,a" count as different batches.
    if (!options.methods.empty()) {
        names.clear();
        for (const method_descriptor* m : options.methods) {
            names.push_back(m->name);
        }
    }
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "" : ",") + name;
    }
    entries.push_back({"methods", toml_string(list)});
    entries.push_back({"start", toml_string(start_row(options.start).cli_name)});
    entries.push_back({"runs", std::to_string(options.runs)});
    entries.push_back({"seed", std::to_string(options.seed)});
    // A negative budget means none was given. The key is left out rather than written as -1, which
    // would be out of the option's own range when the file is read back.
    if (options.budget_evaluations >= 0) {
        entries.push_back({"budget-evaluations", std::to_string(options.budget_evaluations)});
    }
    if (options.budget_seconds >= 0) {
        entries.push_back({"budget-seconds", toml_value(real_text(options.budget_seconds))});
    }
    entries.push_back({"restarts", options.restarts ? "true" : "false"});
    // The slice is part of the identity, so a batch started as 1/4 does not match a journal of
    // 2/4.
    entries.push_back({"shard", toml_string(std::to_string(options.shard_index) + "/" +
                                            std::to_string(options.shard_count))});
    entries.push_back({"exact-time", toml_value(real_text(options.exact_seconds))});
    for (const parameter_setting& p : parameter_settings(methods, options.values)) {
        // A parameter without a value is left out, as there is nothing to write for its key.
        if (!p.value.empty()) {
            entries.push_back({p.option.substr(2), toml_value(p.value)});
        }
    }
    return entries;
}

// The study file's options and the lines of them a resumed batch must share.
void write_study(const CLI::App& app, experiment_options& options, const method_list& methods,
                 const config_reading& reading) {
    // Fills study_identity, one "key = value" text per shaping entry, and study_options, the text
    // of the file. Both come from the same entries, so a change to how an entry is written also
    // changes what a resumed batch is compared with.
    std::vector<config_entry> shaping = shaping_entries(options, methods);
    shaping.insert(shaping.end(), options.external_entries.begin(), options.external_entries.end());
    // These keys are already written among the shaping entries, so they are kept out of the second
    // section, where a key would otherwise appear twice. The four added next concern one
    // invocation only and would be wrong in a file meant to repeat the batch.
    std::vector<std::string> skip = shaping_keys(methods);
    skip.insert(skip.end(), {"config", "resume", "help", "version"});
    options.study_identity.clear();
    for (const config_entry& entry : shaping) {
        options.study_identity.push_back(entry.key + " = " + entry.value);
    }
    // Holds options that were given but do not shape results, such as --threads or --progress.
    // They go into the file but not into study_identity, so a resumed batch may change them.
    std::vector<config_entry> rest = given_options(app, skip);
    options.study_options = "# O que molda os resultados:\n" + config_lines(shaping);
    if (!rest.empty()) {
        options.study_options += "\n# O resto do que foi dado:\n" + config_lines(rest);
    }
    for (const std::pair<std::string, std::string>& entry : reading.recorded) {
        // A file recorded by another version is still accepted. The difference only adds a
        // warning, since the options remain valid even if the results may not be the same.
        if (entry.first == "versao" && entry.second != mochila_version) {
            options.warnings.push_back(reading.path + " foi gravado pela versao " + entry.second +
                                       "; esta e a " + mochila_version +
                                       ", cujos resultados podem diferir");
        }
    }
}

}  // namespace

std::vector<std::string> shaping_keys(const method_list& methods) {
    // This list has to cover the keys shaping_entries can write. One missing here would be written
    // twice in the study file when the user gives it: once as shaping and once among the rest.
    std::vector<std::string> keys = {
        "instance", "weights", "benefits",  "items", "capacity",           "format",
        "methods",  "start",   "runs",      "seed",  "budget-evaluations", "budget-seconds",
        "restarts", "shard",   "exact-time"};
    for (const parameter_row* row : parameter_rows(methods)) {
        // Parameter options are stored as "--name"; dropping the first 2 characters gives the key
        // used in the file.
        keys.push_back(row->option.substr(2));
    }
    return keys;
}

// "single, collection ou two-files".
std::string format_names(const format_list& formats) {
    std::vector<std::string> names;
    for (const instance_format& format : formats) {
        names.push_back(format.name);
    }
    return spoken_list(names);
}

// "single (arquivo unico), collection (colecao) ou two-files (...)".
std::string format_choices(const format_list& formats) {
    std::vector<std::string> choices;
    for (const instance_format& format : formats) {
        choices.push_back(format.name + " (" + tr(format.description.c_str()) + ")");
    }
    return spoken_list(choices);
}

// "arquivo unico ou de colecao": the formats --instance reads.
std::string one_file_formats(const format_list& formats) {
    std::vector<std::string> readable;
    for (const instance_format& format : formats) {
        // A format without a reader takes its data from --weights and --benefits, so it is not
        // offered for --instance.
        if (format.read) {
            // From the second entry on, "de " is repeated, since the sentence in the help already
            // supplies it before the first.
            readable.push_back(std::string(readable.empty() ? "" : tr("de ")) +
                               tr(format.description.c_str()));
        }
    }
    return spoken_list(readable);
}

// Each entry holds the option, the name of its value and its help. Keeping them in a function of
// their own lets them be shown without tying them to the parsing, which happens elsewhere.
std::vector<option_help> external_option_help() {
    return {
        {"--external", tr("NOME=COMANDO"),
         tr("executa COMANDO (pelo /bin/sh, seguido de argumentos) como o metodo NOME de --methods "
            "e "
            "do CSV: recebe --instance ARQUIVO (no formato de arquivo unico), --seed S, os "
            "orcamentos (--budget-evaluations E, --budget-seconds T) e seus parametros; escreve "
            "uma "
            "linha \"avaliacoes fo\" por melhora e por fim \"avaliacoes solucao\" (n digitos 0 "
            "ou 1). O lote recalcula a fo da solucao; a execucao que sai do protocolo, do "
            "orcamento "
            "ou do tempo, ou termina com status diferente de 0, falha: fica no CSV (colunas status "
            "e message) e fora das tabelas e estatisticas. Repetivel; vale tambem em run-one e "
            "merge "
            "(docs/own-method.md)")},
        {"--external-param", tr("NOME:CHAVE=VALOR"),
         tr("da ao comando NOME o parametro --CHAVE VALOR, com a coluna NOME_CHAVE no CSV e a "
            "opcao "
            "--NOME-CHAVE V para muda-lo (um sintonizador a usa); repetivel")},
        {"--external-time", "T",
         tr("limite em segundos de cada execucao de um comando externo, ate 1000000 (padrao: 60); "
            "com --budget-seconds, o que resta dele mais 1 s, se for menos; a execucao que passa "
            "dele e morta (com o que ela iniciou) e falha")},
    };
}

// Builds the whole program with no methods, because the subcommand's help does not list any, and
// asks only the subcommand for its text. Nothing is parsed, so no option callback runs.
std::string generate_usage_text() {
    CLI::App app("", program_name);
    experiment_options options;
    std::string refusal;
    const method_list none;
    config_context config;
    define_options(app, none, options, refusal, config);
    return app.get_subcommand("generate")->help();
}

// Works on throwaway options, so asking for the help neither needs nor alters the caller's.
std::string usage_text(const program_parts& parts) {
    CLI::App app("", program_name);
    experiment_options options;
    std::string refusal;
    config_context config;
    define_options(app, parts, options, refusal, config);
    return app.help();
}

// The text is a static local, built at the first call, so the returned pointer stays valid until
// the program ends.
const char* version_text() {
    static const std::string text = std::string(program_name) + " " + mochila_version + "\n";
    return text.c_str();
}

// Returns true with an empty error when options is ready to use, and false with one message
// otherwise. On false, options may already be partly filled and should be discarded. The checks
// stop at the first problem, so their order decides which message the user sees.
bool parse_options(const std::vector<std::string>& args, const program_parts& parts,
                   experiment_options& options, std::string& error) {
    const method_list& methods = parts.methods;
    // CLI11 reads "-V5" as -V and then "-5", and "-h=1" as -h and "-=1"; the
    // user wrote neither, so such an argument is refused whole. Only -h and -V
    // can be grouped; a minus and a digit is a negative number.
    for (const std::string& arg : args) {
        // "-V5" is refused because of the 5, while "-hV" passes, as does "-5". A lone unknown
        // letter such as "-x" has only 2 characters and passes too, to be refused later among the
        // extras. Each argument is judged by itself, so an option's value of this shape is refused
        // as well.
        if (arg.size() > 2 && arg[0] == '-' && arg[1] != '-' &&
            !std::isdigit(static_cast<unsigned char>(arg[1])) &&
            arg.find_first_not_of("hV", 1) != std::string::npos) {
            error = tr("opcao desconhecida: '") + arg + "'";
            return false;
        }
    }
    config_context config;
    // Runs before anything is declared, so a problem with the file is reported ahead of errors in
    // other options. The path stored here later tells whether a file takes part at all.
    error = config_file_problem(args, config.reading.path);
    if (!error.empty()) {
        return false;
    }
    // Must be filled before define_options, which hands it to the --config option.
    config.command_line = command_line_keys(args);
    CLI::App app("", program_name);
    std::string refusal;
    // The parameters start from their defaults before their options are bound, so the parse only
    // has to overwrite those that were given.
    options.values = default_parameter_values(methods);
    define_options(app, parts, options, refusal, config);
    // CLI11 takes the arguments last first. It reads "--runs=" as "--runs"
    // without a value, which would take the next argument; here it is an empty
    // value, refused as such.
    std::vector<std::string> reversed;
    for (auto arg = args.rbegin(); arg != args.rend(); ++arg) {
        // Matches a long option whose only equals sign is its last character. "--a=b=" is left
        // alone because its first equals sign comes earlier, and "--=" because it is too short.
        if (arg->size() > 3 && arg->compare(0, 2, "--") == 0 && arg->back() == '=' &&
            arg->find('=') == arg->size() - 1) {
            // The empty value goes in first because the list is consumed from its end. The
            // arguments "--runs=", "--seed", "3" become "3", "--seed", "", "--runs", so CLI11
            // meets --runs and then its empty value.
            reversed.push_back("");
            reversed.push_back(arg->substr(0, arg->size() - 1));
        } else {
            reversed.push_back(*arg);
        }
    }
    try {
        app.parse(reversed);
    } catch (const CLI::ConfigError& e) {
        error = refusal.empty() ? config_error_message(config.reading, e.what()) : refusal;
        return false;
    } catch (const CLI::FileError& e) {
        error = config_error_message(config.reading, e.what());
        return false;
    } catch (const CLI::ArgumentMismatch& e) {
        // A flag given a value in the file is the file's error, named by it.
        std::string message = e.what();
        std::size_t override_text = message.find(" was given a disallowed flag override");
        // The message gives the flag's name without dashes. If a file was read and that name is
        // not among the keys of the command line, the value can only have come from the file.
        bool from_file = override_text != std::string::npos && !config.reading.path.empty() &&
                         std::find(config.command_line.begin(), config.command_line.end(),
                                   message.substr(0, override_text)) == config.command_line.end();
        error =
            from_file ? config_error_message(config.reading, message) : mismatch_message(message);
        return false;
    } catch (const CLI::ParseError& e) {
        // Every refusal above has its own message; CLI11's text is the last resort.
        error = refusal.empty() ? tr("argumentos invalidos: ") + std::string(e.what()) : refusal;
        return false;
    }
    // The argument true also collects what the subcommand did not recognise, so a mistyped option
    // after generate is refused here too.
    std::vector<std::string> extras = app.remaining(true);
    if (!extras.empty()) {
        error = tr("opcao desconhecida: '") + extras.front() + "'";
        return false;
    }
    const CLI::App* generate = app.get_subcommand("generate");
    if (generate->parsed()) {
        options.generate = true;
        // The app's own option list does not include the subcommand's, so an option counted here
        // belongs to the batch and has no meaning for generate.
        for (const CLI::Option* option : app.get_options()) {
            if (option->count() > 0) {
                error = tr("a opcao ") + option->get_name() + tr(" nao vale com generate");
                return false;
            }
        }
        // A request for the subcommand's help skips the check of its parameters, so it works
        // without them. The function returns here, so for generate no study is written and no
        // output is settled.
        error = options.generator.help ? "" : generator_params_error(options.generator.params);
        return error.empty();
    }
    for (const std::string& path : options.instance_paths) {
        // An empty name can come from "--instance=", which was turned above into the option and an
        // empty value.
        if (path.empty()) {
            error = tr("a opcao --instance precisa de um nome de arquivo");
            return false;
        }
    }
    // Asks whether the options were given, not what they hold, so repeating a default value still
    // counts. CLI11 throws for a name that was never declared, and this is outside the try block,
    // so these names must match declare_instance_options.
    bool two_file_options = app.count("--weights") + app.count("--benefits") +
                                app.count("--items") + app.count("--capacity") >
                            0;
    // A format without a reader of one file is the menu's two files.
    if (!options.instance_paths.empty() && options.format != nullptr && !options.format->read) {
        error = tr("o formato ") + options.format->name +
                tr(" le --weights e --benefits, nao --instance");
        return false;
    }
    if (!options.instance_paths.empty() && two_file_options) {
        error =
            tr("--weights, --benefits, --items e --capacity sao do formato de dois arquivos; "
               "nao valem com --instance");
        return false;
    }
    // The opposite case: the chosen format reads single files but none was named. With neither a
    // format nor an instance the batch goes on with the menu's two files.
    if (options.instance_paths.empty() && options.format != nullptr && options.format->read) {
        error = tr("o formato de --format le os arquivos de --instance; nenhum foi dado");
        return false;
    }
    error = parameter_option_conflict(app, methods);
    if (!error.empty()) {
        return false;
    }
    error = budget_conflict(options.budget_evaluations, options.budget_seconds, options.restarts);
    if (!error.empty()) {
        return false;
    }
    // The runs use the seeds from S to S + R - 1, and the sum is made in long long so that it
    // cannot wrap. With seed 4294967290, 6 runs end exactly at the limit and are accepted, while
    // 10 would end at 4294967299 and are refused.
    long long last_seed = static_cast<long long>(options.seed) + options.runs - 1;
    if (last_seed > max_seed) {
        error = tr("a ultima semente (") + std::to_string(last_seed) + tr(") passa de ") +
                std::to_string(max_seed) + tr("; reduza --seed ou --runs");
        return false;
    }
    // The outputs' settling reads the study: the study file is one of them.
    write_study(app, options, methods, config.reading);
    error = settle_outputs(options.outputs, options);
    return error.empty();
}
