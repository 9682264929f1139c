/*
 * Builds the HTML page of a batch, with its CSV files and plot data, in the folder of --report.
 * instance_done copies each instance's results into record_; commit gathers what other outputs
 * hold, then write_batch_report puts the CSV files in place, has batch_report_page assemble
 * tables, statistics and pictures as plain structures, and hands them to write_report. The page's
 * files are written only in commit, which depends on earlier calls: settle and open store pointers
 * that it reads, and it attaches the trajectories to the record before any section is built.
 */
#include "outputs/report_page.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "analysis/anytime_plots.h"
#include "analysis/comparison.h"
#include "analysis/comparison_report.h"
#include "language/language.h"
#include "mochila/version.h"
#include "outputs/anytime_tables.h"
#include "outputs/console_tables.h"
#include "outputs/output_file.h"
#include "outputs/runs_csv.h"
#include "outputs/statistics_output.h"
#include "report/html_writer.h"
#include "report/plot_data.h"
#include "runtime/io.h"
#include "runtime/printable.h"

namespace fs = std::filesystem;

// The name of the copied CSV, and the one name claimed by the page that page_claims still leaves
// to --csv.
const char* const report_csv_name = "execucoes.csv";

namespace {

// Shared by the writing of the file, the page's link to it and page_claims, so the three cannot
// drift apart.
const char* const comparisons_csv_name = "comparacoes.csv";

// The page's scripts; a folder that lacks one would draw half a page. Every
// script loads the methods' looks from the last one.
const char* const plot_scripts[] = {"final_gaps.gp", "convergence.gp", "ecdf.gp",
                                    "cd_diagram.gp", "runs.gp",        "method_styles.gp"};
// Passed as a helper with every picture, because the script that draws it loads this one; it is
// also in the list above, so a folder without it is refused.
const char* const styles_script = "method_styles.gp";

// Fixed-point text, so that the cells of a column line up: 2.345678 with 2 decimals gives "2.35".
// The buffer bounds the result: a text longer than 63 characters is cut, not overrun.
std::string decimals_text(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A p-value in a cell: "n/d" when undefined, "<0.0001" when it would read 0.
std::string p_cell(double p) {
    // NaN has to be caught first: every comparison with it is false, so it would fall through to
    // the number and print as "nan".
    if (std::isnan(p)) {
        return "n/d";
    }
    // Four decimals match the threshold: 0.03217 gives "0.0322", while 0.00002 would round to
    // "0.0000" and gives "<0.0001" instead.
    return p < 0.0001 ? "<0.0001" : decimals_text(p, 4);
}

// Like p_cell but without a threshold: an undefined value reads "n/d", and 0.8 with 2 decimals
// reads "0.80".
std::string number_cell(double value, int decimals) {
    return std::isnan(value) ? "n/d" : decimals_text(value, decimals);
}

// The folder of the running program, from /proc; empty when unknown.
std::string program_folder() {
    std::error_code error;
    // The error_code form does not throw when /proc is not mounted or the link cannot be read; the
    // caller then skips the installed folder.
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

// Tells whether the file lies directly in the folder and, if so, gives its bare name for the
// page's link. Both paths are made absolute and resolved through symbolic links before they are
// compared, so "out/./a.csv" is found inside "out". Only the parent is compared: a file in a
// subfolder does not count as inside.
bool is_inside_folder(const std::string& file, const std::string& folder, std::string& relative) {
    std::error_code error;
    fs::path dir = fs::weakly_canonical(fs::absolute(folder, error), error);
    fs::path path = fs::weakly_canonical(fs::absolute(file, error), error);
    if (error || path.parent_path() != dir) {
        return false;
    }
    relative = path.filename().string();
    // A hidden name is answered as not inside, so write_batch_report copies such a regular file
    // under the plain name instead of linking the hidden one.
    return !relative.empty() && relative[0] != '.';
}

// The names in the order of config.methods. Tables, statistics and plot data pair a name with its
// results by index alone, so this order must stay that of recorded.results.
std::vector<std::string> method_names(const batch_config& config) {
    std::vector<std::string> names;
    for (const method_descriptor* m : config.methods) {
        names.push_back(m->name);
    }
    return names;
}

// The samples for the rank tests: one value per run, in run order, widened to double.
std::vector<double> final_objectives(const std::vector<run_result>& runs) {
    std::vector<double> values;
    for (const run_result& r : runs) {
        values.push_back(static_cast<double>(r.fo));
    }
    return values;
}

std::vector<double> run_gaps(const std::vector<run_result>& runs, long long optimum) {
    std::vector<double> gaps;
    for (const run_result& r : runs) {
        // Starts as NaN so that a run for which gap_percent sets nothing keeps its place in the
        // list as undefined, rather than passing for a gap of 0, which means the optimum was
        // reached.
        double gap = std::nan("");
        gap_percent(optimum, static_cast<double>(r.fo), gap);
        gaps.push_back(gap);
    }
    return gaps;
}

// Uses the same test that marks a row with "*" in instance_table, so the footnote appears whenever
// a marked row can.
bool any_on_clock(const batch_config& config) {
    for (const method_descriptor* m : config.methods) {
        if (stops_on_clock(*m, config.values)) {
            return true;
        }
    }
    return false;
}

// A proven optimum reads as its value alone; otherwise both ends of the interval are shown, as in
// "não provado; melhor 120, limite 125".
std::string optimum_text(const exact_result& result) {
    if (result.proven) {
        return std::to_string(static_cast<long long>(result.value));
    }
    return tr("não provado; melhor ") + std::to_string(static_cast<long long>(result.value)) +
           tr(", limite ") + std::to_string(static_cast<long long>(result.upper_bound));
}

// What one evaluation is for each method of the batch, and for its start.
report_statistics evaluation_costs(const batch_config& config) {
    report_statistics block;
    block.title = tr("O que conta como uma avaliação");
    block.how_to_read = tr(
        "Os orçamentos, a coluna aval, o ERT e os gráficos contam avaliações da função objetivo, "
        "mas uma avaliação não custa o mesmo a todos os métodos: avaliações iguais não são "
        "trabalho igual. Compare também o tempo por execução (ms/exec). O que conta e o que "
        "não conta está em docs/batch.md, seção \"Evaluations, budgets and trajectories\".");
    block.table.columns = {tr("método"), tr("uma avaliação")};
    bool uses_start = false;
    for (const method_descriptor* m : config.methods) {
        // Collected over all the methods: the row for the initial solution is added once, after
        // them, and only if at least one method starts from it.
        uses_start = uses_start || m->needs_start;
        // The empty text is tested before the translation because gettext answers an empty message
        // with the catalogue's header, which would end up in the cell.
        block.table.rows.push_back({m->name, m->evaluation_cost.empty()
                                                 ? tr("não informado pelo método")
                                                 : tr(m->evaluation_cost.c_str())});
    }
    if (uses_start) {
        block.table.rows.push_back({tr("solução inicial"), start_evaluation_text(config)});
    }
    return block;
}

// The instance's comparison table, with the numbers of the console's.
report_table instance_table(const batch_config& config, const recorded_instance& recorded) {
    // Gaps are taken against the optimum of the penalised objective, not the feasible one, since
    // that is the function the runs' values belong to.
    const exact_result& best = recorded.optimum.penalised;
    report_table table;
    table.caption = tr("Resultados por método");
    // The time beside the evaluations: one evaluation costs each method its own.
    table.columns = {tr("método"), tr("exec"),   tr("aval"), tr("ms/exec"), tr("melhor"),
                     tr("média"),  tr("desvio"), tr("pior"), "gap%",        tr("coluna", "ótimo"),
                     "dist"};
    // The extra column appears only when the optimum is not proven; the same test adds the cell to
    // each row below, and the two must change together.
    if (!best.proven) {
        table.columns.push_back("gap%lim");
    }
    bool clock = any_on_clock(config);
    // Results are paired with methods by position; the double bound keeps the loop inside both
    // lists if they differ in length.
    for (std::size_t i = 0; i < config.methods.size() && i < recorded.results.size(); i++) {
        method_summary row = summarize(recorded.results[i], best.value, best.upper_bound);
        std::string name = config.methods[i]->name;
        if (stops_on_clock(*config.methods[i], config.values)) {
            name += "*";
        }
        // With no runs there is no mean, best or worst to show, so the row stops after the count
        // instead of printing zeros that look like results.
        if (row.runs == 0) {
            table.rows.push_back({name, "0"});
            continue;
        }
        // The cells follow the order of table.columns. The mean time goes from seconds to
        // milliseconds, so 0.01234 s reads "12.34", and a gap or distance that could not be
        // computed reads "-", distinct from a true 0.
        std::vector<std::string> cells = {
            name,
            std::to_string(row.runs),
            compact_count(row.mean_evaluations),
            decimals_text(row.mean_seconds * 1000.0, 2),
            std::to_string(row.best),
            decimals_text(row.mean, 1),
            decimals_text(row.stddev, 1),
            std::to_string(row.worst),
            row.has_gap ? decimals_text(row.gap_percent, 2) : "-",
            std::to_string(row.reached),
            row.has_distance ? decimals_text(row.mean_distance, 1) : "-"};
        if (!best.proven) {
            cells.push_back(row.has_bound_gap ? decimals_text(row.bound_gap_percent, 2) : "-");
        }
        table.rows.push_back(cells);
    }
    // The legend names what gap% was measured from, because without a proof best.value is only the
    // best value known and a gap of 0 does not mean optimal.
    std::string reference = best.proven
                                ? tr("do ótimo ") + std::to_string(best.value)
                                : tr("do melhor valor ") + std::to_string(best.value) +
                                      // xgettext:no-c-format
                                      tr(" (ótimo não provado; gap%lim conta do limite ") +
                                      tr("superior ") + std::to_string(best.upper_bound) + ")";
    table.how_to_read =
        tr("Por método: execuções (exec); média de avaliações da função objetivo por execução "
           "(aval) e tempo médio por execução, em milissegundos (ms/exec): uma avaliação custa a "
           "cada método o seu (veja o que conta como uma avaliação); melhor, média, desvio padrão "
           "amostral e pior função objetivo; gap% é a distância da média ") +
        reference +
        tr(", em porcento; ótimo: execuções que o atingiram; dist: média dos itens em que a "
           "solução "
           "final difere do conjunto ótimo encontrado.");
    if (clock) {
        table.how_to_read +=
            tr(" * parou pelo relogio: seus resultados dependem da velocidade da maquina.");
    }
    return table;
}

// A number in its shortest form: 0.05, 2.5, 1e-06.
std::string short_text(double value) {
    // %g keeps six significant digits and drops trailing zeros, so a large value changes form:
    // 1234567 reads "1.23457e+06".
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Compares the methods on one instance by their final objectives. The table squeezes two
// triangular matrices into one square: adjusted p-values above the diagonal, effect sizes below
// it. The same comparison is also kept as the text that the console shows.
report_statistics instance_statistics(const std::vector<std::string>& names,
                                      const recorded_instance& recorded, double alpha) {
    std::vector<std::vector<double>> values;
    for (const std::vector<run_result>& runs : recorded.results) {
        values.push_back(final_objectives(runs));
    }
    instance_comparison c = compare_on_instance(values);
    report_statistics block;
    block.title = tr("Comparação dos métodos nesta instância");
    block.how_to_read =
        tr("Kruskal-Wallis pergunta se a função objetivo final de algum método tende a ser maior "
           "ou "
           "menor que a dos outros: um p abaixo de alfa = ") +
        short_text(alpha) +
        tr(" diz que sim. Na tabela, acima da diagonal, o p de Mann-Whitney de cada par ajustado "
           "por Holm (abaixo de alfa: o par difere); abaixo dela, o A12 da linha sobre a coluna, a "
           "chance de uma execução da linha "
           "superar uma da coluna (0.5 = empate, perto de 1 = a linha quase sempre melhor, perto "
           "de "
           "0 = quase sempre pior).");
    std::size_t k = names.size();
    block.table.columns.push_back(tr("método"));
    block.table.columns.insert(block.table.columns.end(), names.begin(), names.end());
    std::vector<std::vector<std::string>> cells;
    for (const std::string& name : names) {
        std::vector<std::string> row = {name};
        // One cell for the name and k for the methods, all "-" at first. The diagonal is not
        // written again, so a method against itself stays "-".
        row.resize(k + 1, "-");
        cells.push_back(row);
    }
    // Above the diagonal the pair's p; below it the row's A12 over the
    // column, and a pair holds a's over b.
    for (const pairwise_comparison& pair : c.pairs) {
        std::size_t a = static_cast<std::size_t>(pair.a);
        std::size_t b = static_cast<std::size_t>(pair.b);
        // Column 0 holds the row's name, hence the + 1. For a pair a = 0, b = 2 with A12 = 0.80,
        // the p goes to cells[0][3] and 1 - 0.80 = "0.20" to cells[2][1], the chance seen from
        // method 2.
        if (a < k && b < k) {
            cells[a][b + 1] = p_cell(pair.p_holm);
            cells[b][a + 1] = number_cell(1.0 - pair.a12, 2);
        }
    }
    block.table.rows = cells;
    // What --stats prints under the instance's table.
    block.text = format_instance_comparison(recorded.entry->label, names, c, alpha);
    return block;
}

// The comparison across instances as --stats makes it: of the mean (or
// median) final objective of each method, over the instances where every run
// of every method was done.
across_comparison compare_recorded(const batch_record& record, const batch_config& config,
                                   const statistics_options& stats) {
    std::vector<std::vector<double>> scores;
    for (const recorded_instance& recorded : record.instances) {
        std::vector<double> row;
        // An instance without any results is not complete either, although the loop below would
        // find nothing wrong with it.
        bool complete = !recorded.results.empty();
        for (const std::vector<run_result>& runs : recorded.results) {
            // One missing run is enough to leave the instance out: with 30 runs asked and 29 done
            // by one method, the ranks would rest on samples of different sizes.
            complete = complete && static_cast<int>(runs.size()) == config.runs;
            // The 0.0 only keeps the row's length when a method has no runs; such a row fails the
            // completeness test of a batch with at least one run per method, so it is not ranked
            // as a score.
            row.push_back(runs.empty() ? 0.0 : summarize_runs(runs, stats.by));
        }
        if (complete) {
            scores.push_back(row);
        }
    }
    return compare_across_instances(scores, stats.alpha);
}

// Turns the comparison across instances into a table of average ranks and the text of the console.
// by changes only the wording here; the scores were already summarised by mean or median in
// compare_recorded, so both must come from the same options.
report_statistics across_statistics(const std::vector<std::string>& names,
                                    const across_comparison& c, stats_summary by) {
    report_statistics block;
    block.title = tr("Comparação entre as instâncias (Friedman, Nemenyi, Wilcoxon)");
    block.how_to_read =
        tr("Em cada instância os métodos são ordenados pela ") +
        std::string(by == stats_summary::median ? tr("mediana") : tr("média")) +
        tr(" da sua função objetivo final (posto 1 = o melhor; só as instâncias com todas as "
           "execuções contam) e os postos são medidos sobre as instâncias. Friedman pergunta se os "
           "postos médios diferem mais que o acaso explicaria: um p abaixo de alfa = ") +
        short_text(c.alpha) +
        tr(" diz que sim. Dois métodos cujos postos médios distam menos que a diferença crítica "
           "(DC) "
           "de Nemenyi não se distinguem; a última coluna dá o p de Wilcoxon de cada método contra "
           "o "
           "melhor, ajustado por Holm. Poucas instâncias dão pouco poder: não rejeitar não prova "
           "que os métodos se equivalem.");
    block.table.columns = {tr("método"), tr("posto médio"),
                           tr("p de Wilcoxon contra o melhor (Holm)")};
    for (std::size_t m = 0; m < names.size() && m < c.average_ranks.size(); m++) {
        // The best method is the one the others are tested against, so it has no p-value of its
        // own. The index is checked against average_ranks alone; wilcoxon_p_holm must be as long.
        std::string p = static_cast<int>(m) == c.best ? "(melhor)" : p_cell(c.wilcoxon_p_holm[m]);
        block.table.rows.push_back({names[m], number_cell(c.average_ranks[m], 2), p});
    }
    block.text = format_across_comparison(names, c);
    return block;
}

// A text the script draws, given to it only in another language: the script
// holds the Portuguese one as its default, so Portuguese command lines stay as
// short as they were.
void give_text(report_picture& p, const char* variable, const char* portuguese) {
    const char* shown = tr(portuguese);
    // Compares pointers, not characters: tr hands back its own argument when there is no
    // translation, as gettext does. Passing a copy of the text would make every message look
    // translated.
    if (shown != portuguese)
        p.variables.push_back({variable, shown, true});
}

// The axis labels, legends and titles of each script of plots/.
void add_script_texts(report_picture& p, const std::string& script) {
    // Matches the bare script name, so picture() passes it without the folder. A Portuguese text
    // changed here must be changed in its script too, since in Portuguese nothing is passed and
    // the script's default is what gets drawn.
    if (script == "convergence.gp" || script == "ecdf.gp") {
        give_text(p, "rotulo_x", "avaliações da função objetivo");
    }
    if (script == "convergence.gp") {
        give_text(p, "rotulo_quartis", "quartis");
    } else if (script == "ecdf.gp") {
        give_text(p, "rotulo_y", "fração de (execução, alvo) atingidos");
    } else if (script == "final_gaps.gp") {
        give_text(p, "rotulo_y", "gap final (%)");
    } else if (script == "runs.gp") {
        // The formats go to the script unfilled, %d included; a translation has to keep the same
        // conversions in the same order.
        give_text(p, "formato_titulo", "Função objetivo de cada execução por método (ótimo = %d)");
        give_text(p, "rotulo_y", "função objetivo");
        give_text(p, "rotulo_otimo", "ótimo");
    } else if (script == "cd_diagram.gp") {
        give_text(p, "formato_titulo",
                  "Postos médios em %d instâncias (Friedman); ligados: sem diferença pelo "
                  "Nemenyi, alfa = %g");
        give_text(p, "formato_titulo_sem_dc",
                  "Postos médios em %d instância(s); diferença crítica não definida (requer 2 "
                  "instâncias)");
    }
}

// Bundles one picture's script, data and explanation; nothing is drawn here. Callers add a title
// or a number through variables afterwards, behind the translated texts.
report_picture picture(const std::string& title, const std::string& how_to_read,
                       const std::string& plots_dir, const std::string& script,
                       const std::string& data_file, const std::string& data) {
    report_picture p;
    p.title = title;
    p.how_to_read = how_to_read;
    // Without a scripts folder the bare name is kept, not "/final_gaps.gp", and the picture still
    // joins the page with its explanation and data.
    p.script = plots_dir.empty() ? script : plots_dir + "/" + script;
    p.helpers = {plots_dir.empty() ? styles_script : plots_dir + "/" + styles_script};
    p.data_file = data_file;
    p.data = data;
    add_script_texts(p, script);
    return p;
}

const char* gaps_how_to_read() {
    return tr(
        "Cada ponto é uma execução: seu gap final, em porcento do ótimo (0 = atingiu o ótimo). A "
        "caixa vai do primeiro ao terceiro quartil, com a mediana no meio, e os bigodes até a "
        "última "
        "execução a 1,5 intervalo interquartil. Cada método tem sua cor e seu marcador, os mesmos "
        "em "
        "todas as figuras da página.");
}

// The runs of one instance as the batch's CSV writes them, for plots/runs.gp.
std::string instance_csv(const recorded_instance& recorded, const batch_config& config) {
    // Writes through the CSV functions used for real files into a growing memory buffer, so the
    // plot reads exactly the columns of the batch's CSV.
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    if (memory == nullptr) {
        return "";
    }
    bool ok = write_csv_header(memory, *config.all_methods) &&
              write_csv_rows(memory, *recorded.entry, recorded.optimum, config, recorded.results);
    // The buffer and its size are only sure to be up to date after the stream is closed, so the
    // text is copied after this line. The buffer then belongs to this function and is freed even
    // when a write failed.
    std::fclose(memory);
    std::string text = ok && buffer != nullptr ? std::string(buffer, size) : std::string();
    std::free(buffer);
    return text;
}

// The layout differs with the number of methods: two or more get a joint panel plus one each,
// while a single method gets only its band, so the text must describe the right one.
std::string convergence_how_to_read(std::size_t methods) {
    std::string panels =
        methods >= 2
            ? tr("No alto, as medianas de todos os métodos juntas; embaixo, um painel por método "
                 "com "
                 "a sua faixa do primeiro ao terceiro quartil e a sua mediana, as medianas dos "
                 "outros em cinza ao fundo, nos mesmos eixos. ")
            : tr("A faixa vai do primeiro ao terceiro quartil. ");
    return tr("A mediana, sobre as execuções, do gap do melhor encontrado até cada número de "
              "avaliações da função objetivo. ") +
           panels +
           tr("Os dois eixos são logarítmicos; o gap 0 (o ótimo atingido) fica na linha de baixo, "
              "marcada 0. Mais baixo e mais à esquerda é melhor.");
}
const char* ecdf_how_to_read() {
    return tr(
        // xgettext:no-c-format
        "A fração dos pares (execução, alvo) atingidos até cada número de avaliações, com alvos de "
        "10% "
        "do ótimo até o próprio ótimo. Mais alto e mais à esquerda é melhor; a altura no fim é o "
        "que "
        "foi atingido.");
}

// The convergence curves and the ECDF of these runs, their files named after stem.
void add_anytime_pictures(const std::vector<run_trajectory>& runs,
                          const std::vector<instance_optimum>& optima, const std::string& stem,
                          const std::string& subject, const std::string& plots_dir,
                          std::vector<report_picture>& pictures) {
    std::vector<std::string> methods;
    // Has to run before the picture is built: it fills methods, whose size selects the explanation
    // and whose names label the curves.
    std::vector<std::vector<quartile_point>> curves = convergence_curves(runs, optima, methods);
    report_picture convergence =
        picture(tr("Convergência"), convergence_how_to_read(methods.size()), plots_dir,
                "convergence.gp", stem + "_convergencia.dat", convergence_data(methods, curves));
    convergence.variables.push_back({"titulo", tr("Convergência: ") + subject, true});
    pictures.push_back(convergence);
    // The list is reused as output for the ECDF, so the names from the convergence curves are
    // emptied first and cannot mix with its own.
    methods.clear();
    std::vector<std::vector<ecdf_point>> steps = ecdf_steps(runs, optima, methods);
    report_picture ecdf = picture(tr("Alvos atingidos (ECDF)"), ecdf_how_to_read(), plots_dir,
                                  "ecdf.gp", stem + "_ecdf.dat", ecdf_data(methods, steps));
    ecdf.variables.push_back({"titulo", tr("Alvos atingidos por avaliações: ") + subject, true});
    pictures.push_back(ecdf);
}

report_statistics anytime_statistics(const std::vector<run_trajectory>& runs,
                                     const std::vector<instance_optimum>& optima,
                                     const batch_config& config) {
    report_statistics block;
    block.title = tr("Ao longo das avaliações (ERT e orçamentos fixos)");
    block.how_to_read = tr(
        // xgettext:no-c-format
        "ERT: as avaliações esperadas até atingir o alvo (o ótimo, 1% e 5% dele) se as execuções "
        "fossem recomeçadas até uma conseguir, com a porcentagem das execuções que o atingiram; "
        "inf quando nenhuma o atingiu. Depois, a média da melhor função objetivo após cada número "
        "fixo de avaliações.");
    // The targets 0, 1 and 5 are percentages from the optimum and are spelled out in the
    // explanation above; a change to one needs the other.
    block.text =
        format_anytime(summarise_anytime(runs, optima, {0, 1, 5}, anytime_budgets(config, runs)));
    return block;
}

// Builds one instance's section: header, table, statistics and pictures. record.anytime must
// already be set, since the trajectories are read through it. single adds the picture of every
// run, which is made only for a batch of one instance.
report_instance instance_section(const batch_config& config, const batch_record& record,
                                 std::size_t index, bool single, const std::string& plots_dir,
                                 double alpha) {
    const recorded_instance& recorded = record.instances[index];
    const batch_instance& entry = *recorded.entry;
    const exact_result& best = recorded.optimum.penalised;
    report_instance section;
    report_instance_header& header = section.header;
    header.name = entry.label;
    header.n = entry.inst.n;
    header.capacity = entry.inst.capacity;
    // The header carries both value and bound in either case; the origin tells the page whether
    // the value may be called the optimum.
    header.origin = best.proven ? optimum_origin::exact_proven : optimum_origin::exact_not_proven;
    header.optimum = best.value;
    header.bound = best.upper_bound;
    header.exact_seconds = recorded.optimum.seconds;
    header.extra.push_back({tr("Penalidade"), std::to_string(entry.inst.penalty)});
    header.extra.push_back(
        {tr("Melhor benefício viável"), optimum_text(recorded.optimum.feasible)});
    // Shown only if the instance file gave an optimum; it is set against the feasible result,
    // because it is a benefit and not a penalised objective.
    if (entry.known_optimum) {
        header.extra.push_back(
            {tr("Ótimo dado pelo arquivo"),
             known_optimum_text(static_cast<long long>(*entry.known_optimum),
                                recorded.optimum.feasible, tr("benefício viável"))});
    }
    header.extra.push_back(
        {tr("Gaps medidos contra"), tr("o ótimo da função objetivo penalizada acima")});
    if (!recorded.failed_runs.empty()) {
        header.extra.push_back(
            {tr("Execuções que falharam"),
             recorded.failed_runs +
                 tr("; fora das tabelas, estatísticas e figuras (colunas status e "
                    "message do CSV)")});
    }
    section.table = instance_table(config, recorded);

    std::vector<std::string> names = method_names(config);
    // With a single method there is no pair to compare, so the block is left out.
    if (names.size() >= 2) {
        section.statistics.push_back(instance_statistics(names, recorded, alpha));
    }
    std::vector<std::vector<double>> gaps;
    for (const std::vector<run_result>& runs : recorded.results) {
        gaps.push_back(run_gaps(runs, best.value));
    }
    // Counts from 1, so index 0 gives "instancia1_gaps.dat". The number keeps the files of
    // instances with equal labels apart and needs no cleaning of the label for use as a file name.
    const std::string stem = "instancia" + std::to_string(index + 1);
    report_picture final_gaps =
        picture(tr("Gap final por método"), gaps_how_to_read(), plots_dir, "final_gaps.gp",
                stem + "_gaps.dat", final_gaps_data(names, gaps));
    final_gaps.variables.push_back(
        {"titulo", tr("Gap final de cada execução: ") + entry.label, true});
    section.pictures.push_back(final_gaps);
    // All instances share one list of trajectories; this one's are the run_count entries from
    // first_run on. With first_run 60 and run_count 30 they are entries 60 to 89.
    const std::vector<run_trajectory>& all = record.anytime->runs;
    // Both ends are clamped to the list, so a range beyond it gives fewer runs or none, never an
    // iterator past the end.
    std::size_t first = recorded.first_run < all.size() ? recorded.first_run : all.size();
    std::size_t last =
        first + recorded.run_count < all.size() ? first + recorded.run_count : all.size();
    std::vector<run_trajectory> runs(all.begin() + static_cast<std::ptrdiff_t>(first),
                                     all.begin() + static_cast<std::ptrdiff_t>(last));
    if (!runs.empty()) {
        // Its own optimum alone: a lookup among every instance's would make
        // the page quadratic in the instances.
        const std::vector<instance_optimum> optimum = {
            {entry.csv_name, static_cast<long long>(best.value)}};
        section.statistics.push_back(anytime_statistics(runs, optimum, config));
        add_anytime_pictures(runs, optimum, stem, entry.label, plots_dir, section.pictures);
    }
    if (single) {
        report_picture runs =
            picture(tr("Cada execução"),
                    tr("A função objetivo final de cada execução, por método; a linha horizontal é "
                       "o ótimo."),
                    plots_dir, "runs.gp", stem + "_execucoes.csv", instance_csv(recorded, config));
        // The flag is false because the value is a number the script draws a line at; the
        // variables with texts pass true.
        runs.variables.push_back({"otimo", std::to_string(best.value), false});
        section.pictures.push_back(runs);
    }
    return section;
}

report_table overall_table(const batch_config& config, const batch_record& record) {
    std::vector<overall_summary> totals;
    for (const recorded_instance& recorded : record.instances) {
        // Adds each instance to running sums per method, from which the means are taken only
        // below.
        add_to_overall(recorded.results, recorded.optimum, totals);
    }
    report_table table;
    table.caption = tr("Resumo por método");
    table.how_to_read =
        tr("Por método, sobre as instâncias: quantas (inst), a média dos gaps de cada instância "
           "(gap%; gap%lim contra o limite superior), as execuções que atingiram o ótimo, as "
           "execuções, a distância média ao conjunto ótimo, e por execução a média de avaliações "
           "(aval) e o tempo médio, em milissegundos (ms/exec).");
    table.columns = {tr("método"), tr("inst"), "gap%",     "gap%lim",    tr("coluna", "ótimo"),
                     tr("exec"),   "dist",     tr("aval"), tr("ms/exec")};
    for (std::size_t i = 0; i < config.methods.size() && i < totals.size(); i++) {
        const overall_summary& t = totals[i];
        // Stands in for a count of 0 as divisor, so a method without runs shows zeros instead of
        // dividing by zero.
        double runs = t.runs > 0 ? static_cast<double>(t.runs) : 1.0;
        // The gaps are averaged over the instances that had one, the other means over the runs.
        // Gaps of 1 and 2 on two instances give "1.50" however many runs each had, while 45 items
        // of distance over 30 runs give "1.5".
        table.rows.push_back(
            {config.methods[i]->name, std::to_string(t.instances),
             t.gaps > 0 ? decimals_text(t.gap_sum / t.gaps, 2) : "-",
             t.gaps > 0 ? decimals_text(t.bound_gap_sum / t.gaps, 2) : "-",
             std::to_string(t.reached), std::to_string(t.runs), decimals_text(t.distance / runs, 1),
             compact_count(t.evaluations / runs), decimals_text(t.seconds / runs * 1000.0, 3)});
    }
    return table;
}

// Each method's mean gap on each instance: where one method does well.
report_table gaps_by_instance(const batch_config& config, const batch_record& record) {
    report_table table;
    // xgettext:no-c-format
    table.caption = tr("Gap% da média por instância");
    table.columns = {tr("instância")};
    for (const method_descriptor* m : config.methods) {
        table.columns.push_back(m->name);
    }
    for (const recorded_instance& recorded : record.instances) {
        const exact_result& best = recorded.optimum.penalised;
        std::vector<std::string> row = {recorded.entry->label};
        for (const std::vector<run_result>& runs : recorded.results) {
            method_summary s = summarize(runs, best.value, best.upper_bound);
            // A method without runs or without a defined gap still gets a cell, so later columns
            // stay under their own method.
            row.push_back(s.runs > 0 && s.has_gap ? decimals_text(s.gap_percent, 2) : "-");
        }
        table.rows.push_back(row);
    }
    return table;
}

// Both comparisons in the layout of --stats-csv.
std::string comparisons_csv(const std::vector<std::string>& names, const batch_record& record,
                            const batch_config& config, const statistics_options& stats) {
    std::string csv = comparison_csv_header();
    for (const recorded_instance& recorded : record.instances) {
        std::vector<std::vector<double>> values;
        for (const std::vector<run_result>& runs : recorded.results) {
            values.push_back(final_objectives(runs));
        }
        // Rows carry csv_name rather than the label on the page, so that they can be joined with
        // the CSV of the runs.
        csv += comparison_csv_instance_rows(recorded.entry->csv_name, names,
                                            compare_on_instance(values));
    }
    // Ranks across instances need at least two of them; a batch of one leaves these rows out.
    if (record.instances.size() >= 2) {
        csv += comparison_csv_across_rows(names, compare_recorded(record, config, stats));
    }
    return csv;
}

// The start as the page names it; grasp and ag make their own solutions.
std::string start_text(start_kind start, bool used) {
    // The last branch takes any kind that is neither greedy nor partially greedy as random, so a
    // new start_kind would be shown as random until it is added here.
    std::string name = start == start_kind::greedy             ? tr("gulosa")
                       : start == start_kind::partially_greedy ? tr("parcialmente gulosa")
                                                               : tr("aleatória");
    name += std::string(tr(" (--start ")) + start_row(start).cli_name + ")";
    // The start is shown even when unused, with a remark, because the option still appears in the
    // command line but shaped no run.
    return used ? name : name + tr("; nenhum método do lote parte dela");
}

// A negative limit means it was not set, and 0 counts as set. Both texts are built up front, but
// the one for an unset limit is not returned: 10000 evaluations with seconds at -1 gives only the
// evaluations.
std::string budget_text(const run_limits& limits) {
    std::string evaluations =
        std::to_string(limits.evaluations) + tr(" avaliações da função objetivo");
    std::string seconds = short_text(limits.seconds) +
                          tr(" s (o resultado passa a depender da velocidade da máquina)");
    if (limits.evaluations >= 0 && limits.seconds >= 0) {
        return evaluations + tr(" ou ") + seconds + tr(", o que vier antes");
    }
    if (limits.evaluations >= 0) {
        return evaluations;
    }
    if (limits.seconds >= 0) {
        return seconds;
    }
    return tr("nenhum: cada método para pela sua própria regra");
}

std::string restarts_text(const run_limits& limits) {
    if (!limits.restarts) {
        return tr("não");
    }
    return tr(
        "sim: o método que termina antes do orçamento recomeça de uma nova solução inicial do "
        "mesmo tipo, até gastá-lo; vale a melhor das rodadas");
}

// Seeds are consecutive, one per run, and the range shown includes both ends: first seed 1 with 30
// runs reads "1 a 30", hence the - 1.
std::string run_summary(const batch_config& config) {
    return std::to_string(config.runs) + tr(" por método, sementes ") +
           std::to_string(config.first_seed) + tr(" a ") +
           std::to_string(config.first_seed + static_cast<std::uint32_t>(config.runs - 1));
}

// Writes a file of the page through output_file: a temporary renamed into
// place, removed on an interrupt.
bool write_page_file(const std::string& path, const std::string& contents,
                     const std::vector<std::string>& inputs, std::string& error) {
    output_file file;
    output_error failure;
    // Only the message is passed on to the caller; the status in output_error is dropped here and
    // commit sets its own.
    if (!open_output(path, inputs, file, failure)) {
        error = failure.message;
        return false;
    }
    // Empty contents skip the write but still go through the commit, so an empty file is created.
    if (!contents.empty()) {
        std::fwrite(contents.data(), 1, contents.size(), file.stream);
    }
    if (!commit_output(file, failure)) {
        error = failure.message;
        return false;
    }
    return true;
}

// Appends to text, so the caller passes it empty. On a read error the part already read stays in
// text and must not be used.
bool read_file(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // and it has to be asked before the file is closed.
    bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

}  // namespace

// Copies what the page needs from an instance that has just ended, since the page is built only at
// the end of the batch.
void record_instance(batch_record& record, const instance_view& view) {
    recorded_instance recorded;
    recorded.first_run = view.first_run;
    // Everything from first_run to the present end of the list belongs to this instance, so this
    // must be called after its runs were added and before those of the next one.
    recorded.run_count = view.trajectories.runs.size() - view.first_run;
    // A pointer, not a copy: the instance has to stay alive and in place until the page has been
    // written.
    recorded.entry = &view.entry;
    recorded.optimum = view.optimum;
    // The item sets and improvement lists are emptied in the copies, here and in the loop below,
    // so that a long batch keeps only the numbers of each run. Nothing computed later from the
    // record can use them.
    recorded.optimum.penalised.solution = {};
    recorded.optimum.feasible.solution = {};
    recorded.results = view.results;
    // Without the list of every run the text stays empty, and the instance's header then has no
    // line about failures.
    if (view.every_run != nullptr) {
        recorded.failed_runs = failed_run_counts(view.config, *view.every_run);
    }
    for (std::vector<run_result>& runs : recorded.results) {
        for (run_result& r : runs) {
            r.solution = {};
            r.improvements = {};
        }
    }
    record.instances.push_back(std::move(recorded));
}

// All the scripts or nothing: one missing name refuses the folder. stat follows symbolic links, so
// a link to a regular file counts.
bool holds_plot_scripts(const std::string& folder) {
    for (const char* script : plot_scripts) {
        struct stat info {};
        std::string path = folder + "/" + script;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return false;
        }
    }
    return true;
}

plots_folder find_plots_dir(const std::string& given) {
    // A folder given by the user is used or reported as not found; the search does not go on to
    // the installed scripts, which would hide a wrong option.
    if (!given.empty()) {
        return holds_plot_scripts(given)
                   ? plots_folder{given, given + tr(" (--plots-dir)")}
                   : plots_folder{"", tr("não encontrados (veja --plots-dir)")};
    }
    std::string bin = program_folder();
    // Resolved from the program's own place, so a moved installation still works: a program in
    // /usr/local/bin looks in /usr/local/share/mochila/plots.
    if (!bin.empty() && holds_plot_scripts(bin + "/../share/mochila/plots")) {
        return {fs::path(bin + "/../share/mochila/plots").lexically_normal().string(),
                tr("share/mochila/plots da instalação do programa")};
    }
#ifdef MOCHILA_SOURCE_PLOTS_DIR
    // Tried last, so that an installed program prefers its own scripts over a source tree that
    // happens to be on the same machine.
    if (holds_plot_scripts(MOCHILA_SOURCE_PLOTS_DIR)) {
        return {MOCHILA_SOURCE_PLOTS_DIR, tr("plots/ das fontes de que o programa foi compilado")};
    }
#endif
    return {"", tr("não encontrados (veja --plots-dir)")};
}

// Assembles the whole page in memory and draws nothing. Batches of two or more instances get a
// summary, statistics across instances and pooled pictures ahead of the sections; a batch of one
// has only its section. An empty csv_link means the folder holds no CSV of the runs to link.
report_page batch_report_page(const page_settings& settings, const batch_config& config,
                              const batch_record& record, const report_context& context,
                              const plots_folder& plots, const std::string& csv_link) {
    const std::string& plots_dir = plots.path;
    report_page page;
    std::size_t count = record.instances.size();
    bool single = count == 1;
    page.title = single
                     ? tr("Comparação de métodos: ") + record.instances[0].entry->label
                     : tr("Comparação de métodos em ") + std::to_string(count) + tr(" instâncias");
    page.run.arguments = {"mochila-experimentos"};
    page.run.arguments.insert(page.run.arguments.end(), context.args.begin(), context.args.end());
    page.run.version = mochila_version;
    page.run.date = report_date_now();
    page.run.machine = machine_summary();
    // What shapes the results comes first (extra), the rest after the date (more).
    std::vector<std::pair<std::string, std::string>>& extra = page.run.settings;
    std::vector<std::pair<std::string, std::string>>& more = page.run.extra;
    std::vector<std::string> names = method_names(config);
    std::string methods;
    bool needs_start = false;
    for (const method_descriptor* m : config.methods) {
        methods += (methods.empty() ? "" : ", ") + m->name;
        needs_start = needs_start || m->needs_start;
    }
    extra.push_back({tr("Métodos"), methods});
    extra.push_back({tr("Execuções"), run_summary(config)});
    extra.push_back({tr("Solução inicial"), start_text(config.start, needs_start)});
    extra.push_back({tr("Orçamento por execução"), budget_text(config.limits)});
    extra.push_back({tr("Reinícios"), restarts_text(config.limits)});
    for (const method_descriptor* m : config.methods) {
        // run_length is optional; a method that does not provide it simply has no line here.
        if (m->run_length) {
            extra.push_back({m->display_name, m->run_length(config.values)});
        }
    }
    std::string changed = changed_parameters(config);
    extra.push_back(
        {tr("Parâmetros fora do padrão do menu"), changed.empty() ? tr("nenhum") : changed});
    // Every one the methods read: the page holds all that shaped the runs.
    std::string every = parameter_options(config, false);
    extra.push_back({tr("Parâmetros dos métodos"), every.empty() ? tr("nenhum") : every});
    extra.push_back(
        {tr("Parâmetros fora do padrão do menu"), changed.empty() ? tr("nenhum") : changed});
    extra.push_back({tr("Limite do ótimo exato"),
                     decimals_text(settings.exact_seconds, 1) + tr(" s por instância")});
    if (!context.incomplete.empty()) {
        extra.push_back({tr("Lote incompleto"), context.incomplete});
    }
    // After a merge the runs were done by other processes, so this one's thread count says nothing
    // about them and the number of shards is shown instead.
    if (settings.merged_shards > 0) {
        more.push_back({tr("Fatias juntadas por merge"), std::to_string(settings.merged_shards)});
    } else {
        more.push_back({tr("Execuções em paralelo"), std::to_string(config.threads)});
    }
    more.push_back({tr("Scripts dos gráficos"), plots.shown});

    page.notes.push_back(evaluation_costs(config));

    std::vector<report_link> links;
    if (!csv_link.empty()) {
        links.push_back({tr("Uma linha por execução"), csv_link});
    } else {
        // A pipe or a device took it; nothing of it is left to copy.
        more.push_back({tr("CSV das execuções"),
                        tr("gravado em ") + settings.csv_given + tr(", fora da pasta")});
    }
    // Must agree with the condition under which write_batch_report writes this file, or the page
    // would link a file that is not there.
    if (names.size() >= 2) {
        links.push_back({tr("Os testes estatísticos, um resultado por linha (como --stats-csv)"),
                         comparisons_csv_name});
    }
    if (count >= 2) {
        page.summary = overall_table(config, record);
        page.links = links;
        // Computed once and used by both the statistics block and the diagram, so the two cannot
        // show different ranks.
        across_comparison across = compare_recorded(record, config, settings.stats);
        if (names.size() >= 2) {
            page.statistics.push_back(across_statistics(names, across, settings.stats.by));
        }
        report_statistics by_instance;
        // xgettext:no-c-format
        by_instance.title = tr("Gap% de cada método em cada instância");
        by_instance.how_to_read =
            tr("A distância da média de cada método ao ótimo da instância, em porcento: onde cada "
               "método vai bem ou mal.");
        by_instance.table = gaps_by_instance(config, record);
        page.statistics.push_back(by_instance);
        // Incomplete instances were left out of the comparison, so its own count is tested here
        // and not that of the batch: with 3 instances of which 1 is complete, no diagram is added.
        if (names.size() >= 2 && across.instances >= 2) {
            page.pictures.push_back(picture(
                tr("Diagrama de diferença crítica"),
                tr("Os métodos sobre o eixo do posto médio nas instâncias (1 = o melhor, à "
                   "esquerda). A barra no alto tem o comprimento da diferença crítica de Nemenyi; "
                   "métodos ligados por uma barra grossa não se distinguem por este teste."),
                plots_dir, "cd_diagram.gp", "cd_diagram.dat", cd_diagram_data(names, across)));
        }
        // One list per method joining the gaps of all instances; 2 instances of 30 runs give 60
        // points each. Gaps are percentages of each instance's own optimum, which is what lets
        // them share an axis.
        std::vector<std::vector<double>> pooled(names.size());
        for (const recorded_instance& recorded : record.instances) {
            for (std::size_t m = 0; m < names.size() && m < recorded.results.size(); m++) {
                std::vector<double> gaps =
                    run_gaps(recorded.results[m], recorded.optimum.penalised.value);
                pooled[m].insert(pooled[m].end(), gaps.begin(), gaps.end());
            }
        }
        report_picture all_gaps =
            picture(tr("Gap final por método, todas as instâncias"),
                    std::string(gaps_how_to_read()) +
                        tr(" Aqui as execuções de todas as instâncias juntas."),
                    plots_dir, "final_gaps.gp", "todas_gaps.dat", final_gaps_data(names, pooled));
        all_gaps.variables.push_back(
            {"titulo",
             tr("Gap final de cada execução, ") + std::to_string(count) + tr(" instâncias"), true});
        page.pictures.push_back(all_gaps);
        // Here the whole list of trajectories goes with the optima of all the instances, unlike in
        // instance_section, where each part goes with its own optimum.
        if (!record.anytime->runs.empty()) {
            add_anytime_pictures(record.anytime->runs, record.anytime->optima, "todas",
                                 std::to_string(count) + tr(" instâncias"), plots_dir,
                                 page.pictures);
        }
    }
    for (std::size_t i = 0; i < count; i++) {
        page.instances.push_back(
            instance_section(config, record, i, single, plots_dir, settings.stats.alpha));
    }
    // A batch of one has no summary for the links to stand under, so they go to its only section,
    // which exists by now.
    if (single) {
        page.instances[0].links = links;
    }
    return page;
}

// Writes the CSV files first and the page last, so index.html does not appear before the tables it
// links. It stops at the first failure with the reason in error, which has to arrive empty.
bool write_batch_report(const page_settings& settings, const batch_config& config,
                        const batch_record& record, const report_context& context,
                        std::string& error) {
    const std::string& dir = settings.folder;
    // The one way files are written here, also handed to write_report. It holds a reference to
    // context, so it must not outlive this call.
    auto write = [&context](const std::string& path, const std::string& contents,
                            std::string& failure) {
        return write_page_file(path, contents, context.inputs, failure);
    };
    // The batch's CSV beside the page: written there, or copied from --csv.
    std::string csv_link;
    const std::string& csv_path = settings.csv_path;
    struct stat info {};
    // The check has already set csv_link to the file's name in the folder, so there is nothing to
    // copy.
    if (is_inside_folder(csv_path, dir, csv_link)) {
        // Already there.
    } else if (stat(csv_path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        std::string text;
        csv_link = report_csv_name;
        if (!read_file(csv_path, text) ||
            !write((fs::path(dir) / report_csv_name).string(), text, error)) {
            // read_file gives no message, so an empty error means that the reading failed; a
            // failed write has left its own message, which is kept.
            error = error.empty()
                        ? tr("O arquivo ") + printable_name(csv_path) + tr(" nao pode ser lido.")
                        : error;
            return false;
        }
    }
    std::vector<std::string> names = method_names(config);
    if (names.size() >= 2 && !write((fs::path(dir) / comparisons_csv_name).string(),
                                    comparisons_csv(names, record, config, settings.stats), error)) {
        return false;
    }
    // The page is built after csv_link is settled, since its value decides between a link and the
    // line that says the CSV went elsewhere.
    report_page page = batch_report_page(settings, config, record, context,
                                         find_plots_dir(settings.plots_dir), csv_link);
    report_parameters params;
    params.write_file = write;
    report_outcome outcome = write_report(dir, page, params);
    if (!outcome.written) {
        error = outcome.error;
        return false;
    }
    // Notes do not make the report fail: the page is written, and the warning on stderr gives
    // their number and the first one.
    if (!outcome.notes.empty()) {
        std::fprintf(stderr,
                     tr("mochila-experimentos: aviso: %zu nota(s) na pagina; a primeira: %s\n"),
                     outcome.notes.size(), outcome.notes[0].c_str());
    }
    std::string index = (fs::path(dir) / "index.html").string();
    out_printf(tr("\nPagina do lote: %s (%d figuras)\n"), index.c_str(), outcome.pictures_drawn);
    return true;
}

void report_page_output::declare(option_set& options, const method_list&) {
    options.add_folder("--report",
                       tr("grava nesta pasta (criada se preciso) a pagina do lote, index.html, que "
                          "abre sem rede: comando, versao, maquina, cada instancia com seu otimo e "
                          "sua tabela, o resumo, as comparacoes estatisticas e os graficos em SVG "
                          "(com o gnuplot), e ao lado os CSV (o das execucoes em execucoes.csv, "
                          "copia do arquivo de --csv quando este fica fora da pasta)"),
                       tr("Saida"), folder_);
    options.add_folder(
        "--plots-dir",
        tr("pasta dos scripts do gnuplot da pagina (padrao: ../share/mochila/plots a "
           "partir da pasta do programa, como instalado, depois a pasta plots das "
           "fontes de que foi compilado); sem gnuplot ou sem os scripts, a pagina sai "
           "sem os graficos, com uma nota no lugar de cada um"),
        tr("Saida"), plots_dir_);
}

// Checks the option against the rest of the command line; an empty answer means it is accepted.
// The pointer to the outputs is kept for commit, so the set has to live until then.
std::string report_page_output::settle(const batch_settings& settings, const output_set& outputs) {
    outputs_ = &outputs;
    exact_seconds_ = settings.exact_seconds;
    merged_shards_ = settings.merged_shards;
    if (wanted() && settings.optimum_only) {
        return tr("--report mostra as execucoes; nao vale com --optimum-only");
    }
    if (wanted() && settings.shard_count > 1) {
        return tr("--report mostra o lote inteiro; com --shard, junte as fatias com merge");
    }
    // Refused rather than ignored, because the folder of scripts has no effect without a page.
    if (!plots_dir_.empty() && !wanted()) {
        return tr("--plots-dir so vale com --report");
    }
    return "";
}

namespace {

// The names the page writes in its folder: another output may put any other
// file there (the CSV of --csv, which the page then links).
bool page_claims(const std::string& name, const std::string& option) {
    auto ends_with = [&name](const std::string& end) {
        // The length is compared first: for a name shorter than the ending the subtraction would
        // wrap around and compare would throw.
        return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    if (name == report_csv_name) {
        return option != "--csv";
    }
    // The ending "_execucoes.csv" takes names such as "instancia1_execucoes.csv"; "execucoes.csv"
    // has no underscore in front and was decided above. "comparacoes.csv" is claimed even against
    // --csv, since the page writes it itself.
    return name == "index.html" || name == comparisons_csv_name || ends_with(".svg") ||
           ends_with(".dat") || ends_with(".gp") || ends_with("_execucoes.csv");
}

}  // namespace

std::vector<output_destination> report_page_output::destinations() const {
    return {{folder_, output_destination::kind::folder, "--report", page_claims}};
}

// Runs the checks on folders before anything is created. The status is set to 1 at once so that
// each refusal only has to fill in the message, and it goes back to 0 at the end.
bool report_page_output::check(const batch_plan& plan, output_error& error) {
    error.status = 1;
    // Only a folder named by the user is checked here; with none given, missing scripts do not
    // stop the batch.
    if (!plots_dir_.empty() && !holds_plot_scripts(plots_dir_)) {
        std::string names;
        for (const char* script : plot_scripts) {
            names += std::string(names.empty() ? "" : ", ") + script;
        }
        error.message = tr("A pasta ") + printable_name(plots_dir_) +
                        tr(" (--plots-dir) nao tem os scripts do gnuplot (") + names + ").";
        return false;
    }
    // Its files would be read as instances by the next batch over the folder.
    for (const std::string& path : plan.settings.instance_paths) {
        if (same_file(path, folder_)) {
            error.message =
                tr("A pasta ") + printable_name(folder_) + tr(" (--report) e lida por --instance.");
            return false;
        }
    }
    struct stat info {};
    // A path that does not exist passes, because open creates the folder; only something else
    // already under that name is refused.
    if (stat(folder_.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        error.message =
            tr("A pasta ") + printable_name(folder_) + tr(" (--report) existe e nao e uma pasta.");
        return false;
    }
    error.status = 0;
    return true;
}

bool report_page_output::open(const batch_plan& plan, output_error& error) {
    // Pointers into the plan, read again in commit to show the command and to write the files, so
    // the plan must outlive this output.
    args_ = &plan.args;
    inputs_ = &plan.inputs;
    return open_output_folder(folder_, "--report", written_, error);
}

void report_page_output::abandon() {
    abandon_output_folder(written_);
}

void report_page_output::instance_done(const instance_view& view) {
    record_instance(record_, view);
}

// Writes everything at the end of the batch. A failure returns before close_output_folder, so the
// folder's lock is still held when the caller sees the error.
bool report_page_output::commit(const batch_end& end, output_error& error) {
    // With no instance recorded there is no page to build, and this is a success: the folder is
    // kept and its lock let go.
    if (record_.instances.empty()) {
        close_output_folder(written_);
        return true;
    }
    page_settings settings;
    settings.folder = folder_;
    settings.plots_dir = plots_dir_;
    settings.exact_seconds = exact_seconds_;
    settings.merged_shards = merged_shards_;
    // The CSV and the statistics belong to other outputs of the batch and are looked up by type;
    // when one is not there, its settings keep their defaults.
    if (const runs_csv* csv = find_output<runs_csv>(*outputs_)) {
        settings.csv_path = csv->path();
        settings.csv_given = csv->given_path();
    }
    if (const statistics_output* stats = find_output<statistics_output>(*outputs_)) {
        settings.stats = stats->options();
    }
    // Sections read the trajectories through this pointer, so it has to be set before
    // write_batch_report. It points into end, which is valid only during this call.
    record_.anytime = &end.trajectories;
    report_context context{*args_, end.incomplete_mark, *inputs_};
    std::string failure;
    // Once the CSV it links is complete (commit goes backwards through the list).
    if (!write_batch_report(settings, end.config, record_, context, failure)) {
        // write_batch_report gives back only a text, so the exit status is chosen here.
        error.status = 1;
        error.message = failure;
        return false;
    }
    out_flush();
    close_output_folder(written_);
    return true;
}

std::unique_ptr<batch_output> make_report_page() {
    return std::make_unique<report_page_output>();
}
