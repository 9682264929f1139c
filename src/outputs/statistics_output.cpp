/*
 * Compares the methods statistically on each finished instance and across instances, and sends the
 * results to the console, a CSV and a diagram's data file. The class is a thin layer over free
 * functions that share one statistics_state: opening resets it, each complete instance adds a row
 * of scores, and the final step compares the rows. The order of calls sets the CSV's layout:
 * header, rows per instance, rows across instances. Tests within an instance read the objectives
 * as ranks, while those across instances read a mean or median.
 */
#include "outputs/statistics_output.h"

#include <algorithm>
#include <cstddef>

#include "analysis/comparison_report.h"
#include "language/language.h"
#include "outputs/report_page.h"
#include "runtime/io.h"

namespace {

// A failed write is seen by commit_output, which checks the stream.
void write_text(output_file& file, const std::string& text) {
    // The stream is null for a file that was not asked for, so callers write to state.csv and
    // state.cd without testing the options first.
    if (file.stream != nullptr && !text.empty()) {
        std::fwrite(text.data(), 1, text.size(), file.stream);
    }
}

}  // namespace

// The match is exact, so "Mean" is refused; on a refusal by keeps its earlier value.
std::string parse_stats_by(const std::string& text, stats_summary& by) {
    if (text == "mean") {
        by = stats_summary::mean;
    } else if (text == "median") {
        by = stats_summary::median;
    } else {
        return tr("valor invalido para --stats-by: '") + text + tr("' (esperado mean ou median)");
    }
    return "";
}

// The summary and alpha are not counted here, since alone they produce nothing;
// statistics_options_error handles that case.
bool statistics_wanted(const statistics_options& options) {
    return options.print || !options.csv_path.empty() || !options.cd_path.empty();
}

// With no statistics asked for, optimum_only and sharded are accepted. Otherwise optimum_only is
// tested first, so its message wins when both hold.
std::string statistics_options_error(const statistics_options& options, bool by_or_alpha_given,
                                     bool optimum_only, bool sharded) {
    if (!statistics_wanted(options)) {
        return by_or_alpha_given ? tr("--stats-by e --alpha valem so com --stats, --stats-csv, "
                                      "--cd-data ou --report")
                                 : "";
    }
    if (optimum_only) {
        return tr(
            "--stats, --stats-csv e --cd-data comparam execucoes; nao valem com "
            "--optimum-only");
    }
    // A shard holds a slice of each instance's runs; the tests belong to the whole batch.
    if (sharded) {
        return tr(
            "--stats, --stats-csv e --cd-data comparam o lote inteiro; nao valem com --shard");
    }
    return "";
}

// Works on a copy, so the sort for the median leaves the runs in their own order.
double summarize_runs(const std::vector<run_result>& runs, stats_summary by) {
    std::vector<double> fo;
    for (const run_result& r : runs) {
        fo.push_back(static_cast<double>(r.fo));
    }
    // Without this, the mean would be 0/0 and the median would index middle - 1 below zero.
    if (fo.empty()) {
        return 0.0;
    }
    if (by == stats_summary::mean) {
        double sum = 0.0;
        for (double v : fo) {
            sum += v;
        }
        return sum / static_cast<double>(fo.size());
    }
    std::sort(fo.begin(), fo.end());
    std::size_t middle = fo.size() / 2;
    // Sorted 3, 5, 8 gives middle 1 and the median 5; 3, 5, 8, 10 gives middle 2 and (5 + 8) / 2 =
    // 6.5.
    return fo.size() % 2 == 1 ? fo[middle] : (fo[middle - 1] + fo[middle]) / 2.0;
}

// For results {{50, 70}, {70, 90}} the distinct values are 50, 70, 90 and the answer is {{0, 1},
// {1, 2}}: the two 70s stay tied across methods.
std::vector<std::vector<double>> ranked_objectives(
    const std::vector<std::vector<run_result>>& results) {
    // One list for all the methods, because places taken from separate lists could not be
    // compared. It holds wide_int, so nothing is rounded before the comparison.
    std::vector<wide_int> distinct;
    for (const std::vector<run_result>& runs : results) {
        for (const run_result& r : runs) {
            distinct.push_back(r.fo);
        }
    }
    std::sort(distinct.begin(), distinct.end());
    // unique drops equal neighbours, so it depends on the sort just above; places then run 0, 1, 2
    // without gaps.
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::vector<std::vector<double>> values(results.size());
    for (std::size_t m = 0; m < results.size(); m++) {
        for (const run_result& r : results[m]) {
            // Each r.fo was put in the list above, so the search lands on an equal element and not
            // on end().
            const auto at = std::lower_bound(distinct.begin(), distinct.end(), r.fo);
            values[m].push_back(static_cast<double>(at - distinct.begin()));
        }
    }
    return values;
}

// Starts the state afresh, so rows of an earlier batch cannot enter the comparison across
// instances.
bool open_statistics(const statistics_options& options, const std::vector<std::string>& methods,
                     const std::vector<std::string>& inputs, statistics_state& state,
                     output_error& error) {
    state.options = options;
    state.methods = methods;
    state.scores.clear();
    if (!options.csv_path.empty()) {
        if (!open_output(options.csv_path, inputs, state.csv, error)) {
            return false;
        }
        write_text(state.csv, comparison_csv_header());
    }
    // When this second file fails, the first is given up too, so the caller has no half-opened set
    // to clean.
    if (!options.cd_path.empty() && !open_output(options.cd_path, inputs, state.cd, error)) {
        abandon_output(state.csv);
        return false;
    }
    return true;
}

// results must follow the order of state.methods, whose names label the outcome. An incomplete
// instance is still tested, printed and written; it just adds no row to the scores.
instance_comparison add_instance_statistics(statistics_state& state, const std::string& label,
                                            const std::string& csv_name,
                                            const std::vector<std::vector<run_result>>& results,
                                            bool complete) {
    std::vector<double> scores;
    for (const std::vector<run_result>& runs : results) {
        scores.push_back(summarize_runs(runs, state.options.by));
    }
    if (complete) {
        state.scores.push_back(scores);
    }
    // The tests get ranks and not the scores above, so --stats-by has no effect on an instance's
    // own comparison.
    instance_comparison c = compare_on_instance(ranked_objectives(results));
    if (state.options.print) {
        out_printf("\n%s", format_instance_comparison(label, state.methods, c,
                                                      state.options.alpha).c_str());
    }
    write_text(state.csv, comparison_csv_instance_rows(csv_name, state.methods, c));
    return c;
}

// Call once, after the last instance and before the commit: a second call would write the final
// rows again.
across_comparison finish_statistics(statistics_state& state) {
    across_comparison c = compare_across_instances(state.scores, state.options.alpha);
    if (state.options.print) {
        std::string text = format_across_comparison(state.methods, c);
        // The cut relies on the reason standing on the text's first line. Without a newline, find
        // gives npos, npos + 1 wraps to 0 and the text becomes empty.
        if (c.instances < 2) {
            // Ranks over one instance repeat its table; only why there is no test is shown.
            text = text.substr(0, text.find('\n') + 1);
        }
        out_printf(
            tr("\nEntre instancias (%s da funcao objetivo de cada metodo por instancia):\n%s"),
            state.options.by == stats_summary::mean ? tr("media") : tr("mediana"), text.c_str());
    }
    // The files get the whole result, even when the console text was cut to one line.
    write_text(state.csv, comparison_csv_across_rows(state.methods, c));
    write_text(state.cd, cd_diagram_data(state.methods, c));
    return c;
}

bool commit_statistics(statistics_state& state, output_error& error) {
    bool ok = true;
    for (output_file* file : {&state.csv, &state.cd}) {
        // A local error, so a failure of the second file does not overwrite the first one's
        // message.
        output_error failed;
        // commit_output stands before ok on purpose: the other way round, short-circuiting would
        // skip the second file after the first failed.
        if (file->stream != nullptr && !commit_output(*file, failed) && ok) {
            error = failed;
            ok = false;
        }
    }
    return ok;
}

// The callbacks capture this, so the object must stay in place until the command line has been
// read.
void statistics_output::declare(option_set& options, const method_list&) {
    const std::string group = tr("Comparacao estatistica");
    options.add_flag(
        "--stats",
        tr("apos a tabela de cada instancia, Kruskal-Wallis e a matriz de Mann-Whitney "
           "(p ajustado por Holm) e A12 da funcao objetivo final das execucoes; com "
           "mais de uma instancia, apos o resumo, Friedman, postos medios, diferenca "
           "critica de Nemenyi e Wilcoxon contra o melhor (p ajustado por Holm)"),
        group, options_.print);
    options.add_valued("--stats-by", tr("RESUMO"),
                       tr("o que se compara entre instancias: mean (media das execucoes de cada "
                          "metodo) ou median (mediana) (padrao: mean)"),
                       group, [this](const std::string& value) {
                           // Noted even when the value equals the default, since settle must tell
                           // an option that was given from one left alone.
                           by_or_alpha_given_ = true;
                           return parse_stats_by(value, options_.by);
                       });
    // The default in the help comes from a fresh statistics_options, so it follows the struct when
    // that changes.
    options.add_valued(
        "--alpha", "A",
        tr("nivel de significancia dos testes, maior que 0 e menor que 1 (padrao: ") +
            number_text(statistics_options().alpha) + ")",
        group, [this](const std::string& value) {
            by_or_alpha_given_ = true;
            double alpha = 0.0;
            // The range is tested in the positive and then negated so that a NaN, which fails both
            // comparisons, is refused along with 0 and 1.
            if (!parse_number(value, alpha) || !(alpha > 0.0 && alpha < 1.0)) {
                return tr("valor invalido para --alpha: '") + value +
                       tr("' (esperado um numero maior que 0 e menor que 1)");
            }
            options_.alpha = alpha;
            return std::string();
        });
    options.add_file(
        "--stats-csv",
        tr("grava os testes, uma linha por resultado: kind (kruskal, pair, friedman ou "
           "rank), instance, method_a, method_b, statistic (H; U de method_a; chi2), p, "
           "p_holm (em rank, o Wilcoxon contra method_b, o melhor), a12 (de method_a "
           "sobre method_b), average_rank, cd; vazio onde nao se aplica"),
        group, options_.csv_path);
    options.add_file("--cd-data",
                     tr("grava os postos medios e a diferenca critica no formato que "
                        "plots/cd_diagram.gp desenha"),
                     group, options_.cd_path);
}

std::string statistics_output::settle(const batch_settings& settings, const output_set& outputs) {
    // The page holds the comparisons too, with --stats-by and --alpha.
    const report_page_output* page = find_output<report_page_output>(outputs);
    // With --alpha 0.01 and a wanted page this is false and nothing is refused; without the page
    // it is true, and the refusal follows unless a statistics output was asked for.
    bool unused = by_or_alpha_given_ && (page == nullptr || !page->wanted());
    // A shard count of 1 is the whole batch, so it is accepted.
    return statistics_options_error(options_, unused, settings.optimum_only,
                                    settings.shard_count > 1);
}

// --stats alone yields an empty list, since it writes to the console.
std::vector<output_destination> statistics_output::destinations() const {
    std::vector<output_destination> places;
    if (!options_.csv_path.empty()) {
        places.push_back({options_.csv_path, output_destination::kind::file, "--stats-csv"});
    }
    if (!options_.cd_path.empty()) {
        places.push_back({options_.cd_path, output_destination::kind::file, "--cd-data"});
    }
    return places;
}

// The plan's order of methods becomes the order of the names, which the results of each instance
// must match.
bool statistics_output::open(const batch_plan& plan, output_error& error) {
    std::vector<std::string> names;
    for (const method_descriptor* m : plan.config.methods) {
        names.push_back(m->name);
    }
    return open_statistics(options_, names, plan.inputs, state_, error);
}

void statistics_output::instance_done(const instance_view& view) {
    add_instance_statistics(state_, view.entry.label, view.entry.csv_name, view.results,
                            view.complete);
}

// Returns true regardless, because a failed write surfaces at commit.
bool statistics_output::finish(const batch_end&, output_error&) {
    finish_statistics(state_);
    return true;
}

bool statistics_output::commit(const batch_end&, output_error& error) {
    return commit_statistics(state_, error);
}

// Both files are passed without asking which was opened, as open_statistics also does with
// state.csv.
void statistics_output::abandon() {
    abandon_output(state_.csv);
    abandon_output(state_.cd);
}

std::unique_ptr<batch_output> make_statistics_output() {
    return std::make_unique<statistics_output>();
}
