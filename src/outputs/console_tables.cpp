/*
 * Prints the console's account of a batch: each instance with its optimum before the runs, the
 * table of its methods after them, and at the end a summary over the instances and the cost of an
 * evaluation. One method's runs are reduced to a row of figures, which the table shows and which
 * are also added to totals kept until the end. Results, rows and totals are matched to
 * config.methods by position, so that order must hold through the whole batch.
 */
#include "outputs/console_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/text_table.h"
#include "cli/help_layout.h"
#include "cli/parameter_options.h"
#include "language/language.h"
#include "runtime/io.h"

namespace {

// Decides whether the note on the asterisk is printed; it asks the same question as the table does
// when it marks a method's name, so the two agree.
bool any_on_clock(const batch_config& config) {
    for (const method_descriptor* m : config.methods) {
        if (stops_on_clock(*m, config.values)) {
            return true;
        }
    }
    return false;
}

// With an unproven result the value is only the best one found, so the upper bound is shown beside
// it. The title arrives already translated.
void print_optimum(const char* title, const exact_result& result) {
    if (result.proven) {
        out_printf(tr("%s: %lld\n"), title, static_cast<long long>(result.value));
    } else {
        out_printf(tr("%s: nao provado; melhor %lld, limite %lld\n"), title,
                   static_cast<long long>(result.value),
                   static_cast<long long>(result.upper_bound));
    }
}

// The console writes without accents, as all its other lines: a letter of
// UTF-8's Latin-1 range becomes its bare letter (ç c, ã a, É E); any other
// byte stays as it is.
std::string without_accents(const std::string& text) {
    // From U+00C0 to U+00FF, the second byte of each from 0x80; 0 keeps it.
    static const char bare[] =
        "AAAAAAACEEEEIIIIDNOOOOO\0OUUUUY\0\0aaaaaaaceeeeiiiidnooooo\0ouuuuy\0y";
    std::string out;
    for (std::size_t i = 0; i < text.size(); i++) {
        // At the last byte there is no next one; the 0 fails the range test, so a lone 0xC3 at the
        // end is copied and nothing is read past the text.
        unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // "ç" is 0xC3 0xA7: 0xA7 - 0x80 is 39, where the table holds 'c'. The multiplication sign,
        // 0xC3 0x97, falls on a 0 at 23, so both its bytes are kept.
        if (static_cast<unsigned char>(text[i]) == 0xC3 && next >= 0x80 && next <= 0xBF &&
            bare[next - 0x80] != '\0') {
            out += bare[next - 0x80];
            // The second byte was used up with the first; without this step it would be copied
            // after the bare letter.
            i++;
        } else {
            out += text[i];
        }
    }
    return out;
}

const char* const no_break_space[] = {"\u00a0", " "};
const char* const no_break_hyphen[] = {"\u2011", "-"};

// "  label:  text", the text wrapped to the console's width beside the label,
// never at a no-break space or hyphen, which then become plain ones. The
// colon keeps a method's line from reading as a row of its table.
void print_labelled(const std::string& label, std::size_t label_width, const std::string& text) {
    // Two spaces before the label, then the colon and two spaces after it: a label_width of 14
    // puts the text at column 19, counted from 0.
    const std::size_t indent = 2 + label_width + 3;
    std::string lines = wrap(without_accents(text), console_width - indent);
    for (const char* const* plain : {no_break_space, no_break_hyphen}) {
        const std::string no_break = plain[0];
        // The search starts over after each replacement and ends because the plain character never
        // contains the sequence sought.
        for (std::size_t at; (at = lines.find(no_break)) != std::string::npos;) {
            lines.replace(at, no_break.size(), plain[1]);
        }
    }
    // The label must not be longer than label_width: the difference is unsigned and would wrap to
    // a huge count of spaces. print_evaluation_costs takes the width from the longest label for
    // this reason.
    std::string margin = "  " + label + ":" + std::string(label_width - label.size(), ' ') + "  ";
    std::size_t begin = 0;
    for (;;) {
        std::size_t end = lines.find('\n', begin);
        // On the last line end is npos, and end - begin is still larger than what remains, so
        // substr stops at the end of the text.
        out_printf("%s%s\n", margin.c_str(), lines.substr(begin, end - begin).c_str());
        if (end == std::string::npos) {
            return;
        }
        // Only the first line carries the label; the ones after it get blanks of the same width.
        margin.assign(indent, ' ');
        begin = end + 1;
    }
}

}  // namespace

// Places the optimum given by the file against the computed one. A proven result leaves two cases,
// equal or different. Otherwise the limits count as inside: with value 90 and bound 110, a known
// 90, 100 or 110 lies between them and 120 lies outside.
std::string known_optimum_text(long long known, const exact_result& feasible, const char* benefit) {
    long long value = feasible.value;
    long long bound = feasible.upper_bound;
    char text[160];
    if (feasible.proven && known == value) {
        std::snprintf(text, sizeof text, tr("%lld, igual ao melhor %s"), known, benefit);
    } else if (feasible.proven) {
        std::snprintf(text, sizeof text, tr("%lld, DIFERENTE do melhor %s calculado (%lld)"), known,
                      benefit, value);
    } else if (known >= value && known <= bound) {
        std::snprintf(text, sizeof text, tr("%lld, entre os limites calculados (%lld a %lld)"),
                      known, value, bound);
    } else {
        std::snprintf(text, sizeof text, tr("%lld, FORA dos limites calculados (%lld a %lld)"),
                      known, value, bound);
    }
    return text;
}

std::string compact_count(double count) {
    char text[32];
    // The threshold follows the rounding of "%.0f": 999999.4 still prints as the six digits
    // 999999, while 999999.5 would round up to seven and goes on as 1.0M.
    if (count < 999999.5) {
        std::snprintf(text, sizeof text, "%.0f", count);
        return text;
    }
    const char* units = "MGTPE";
    double scaled = count / 1e6;
    int unit = 0;
    // 999.95 is where "%.1f" would round up to 1000.0: a count of 999960000 scales to 999.96 and
    // becomes 1.0G. The limit of 4 keeps unit on the last letter, however large the count.
    while (scaled >= 999.95 && unit < 4) {
        scaled /= 1000.0;
        unit++;
    }
    std::snprintf(text, sizeof text, "%.1f%c", scaled, units[unit]);
    return text;
}

// Reduces one method's runs on one instance to the figures of its row. With no runs it returns
// early with runs at 0, before runs[0] is read or anything is divided; callers test runs before
// they show the rest.
method_summary summarize(const std::vector<run_result>& runs, long long optimum,
                         long long upper_bound) {
    method_summary summary;
    summary.runs = static_cast<int>(runs.size());
    if (runs.empty()) {
        return summary;
    }
    summary.best = runs[0].fo;
    summary.worst = runs[0].fo;
    double sum = 0.0;
    double seconds = 0.0;
    double evaluations = 0.0;
    double distance = 0.0;
    // Starts true and is cleared by the first run with a negative distance. The mean distance is
    // then set to 0 and has_distance tells the table to show "-" instead.
    summary.has_distance = true;
    for (const run_result& r : runs) {
        summary.best = r.fo > summary.best ? r.fo : summary.best;
        summary.worst = r.fo < summary.worst ? r.fo : summary.worst;
        sum += static_cast<double>(r.fo);
        seconds += r.seconds;
        evaluations += static_cast<double>(r.evaluations);
        // An unproven optimum is a value some set reaches; a run may even pass it.
        if (r.fo >= optimum) {
            summary.reached++;
        }
        summary.has_distance = summary.has_distance && r.distance >= 0;
        distance += static_cast<double>(r.distance);
    }
    summary.mean = sum / summary.runs;
    summary.mean_seconds = seconds / summary.runs;
    summary.mean_evaluations = evaluations / summary.runs;
    summary.mean_distance = summary.has_distance ? distance / summary.runs : 0.0;
    // The sample deviation divides by runs - 1, so a single run has to be left out. For 10, 12 and
    // 14 the mean is 12, the squares add up to 8, and the deviation is the root of 8 / 2, which is
    // 2.
    if (summary.runs > 1) {
        double squares = 0.0;
        for (const run_result& r : runs) {
            double d = static_cast<double>(r.fo) - summary.mean;
            squares += d * d;
        }
        summary.stddev = std::sqrt(squares / (summary.runs - 1));
    }
    // Both gaps measure the mean, first against the optimum's value and then against its upper
    // bound. Each flag says whether its figure may be shown.
    summary.has_gap = gap_percent(optimum, summary.mean, summary.gap_percent);
    summary.has_bound_gap = gap_percent(upper_bound, summary.mean, summary.bound_gap_percent);
    return summary;
}

void print_instance(const batch_instance& entry, const reference_optimum& optimum) {
    const instance& inst = entry.inst;
    out_printf(tr("Instancia: %s, %d itens, capacidade %lld, penalidade %lld\n"),
               entry.label.c_str(), inst.n, inst.capacity, inst.penalty);
    print_optimum(tr("Otimo da funcao objetivo"), optimum.penalised);
    print_optimum(tr("Melhor beneficio viavel"), optimum.feasible);
    // The remark holds only for two proven values; a difference between unproven ones could come
    // from the search having stopped early.
    if (optimum.penalised.proven && optimum.feasible.proven &&
        optimum.penalised.value != optimum.feasible.value) {
        out_printf(
            tr("Os dois otimos diferem: um conjunto acima da capacidade vale mais que a penalidade "
               "do seu excesso.\n"));
    }
    // The file's optimum is compared with the best feasible benefit, not with the penalised
    // objective, which a set over the capacity may raise.
    if (entry.known_optimum) {
        out_printf(
            tr("Otimo dado pelo arquivo: %s\n"),
            known_optimum_text(static_cast<long long>(*entry.known_optimum), optimum.feasible)
                .c_str());
    }
    out_printf(tr("Tempo do otimo exato: %.6f s\n"), optimum.seconds);
}

// Builds the parameters as command-line text, option and value separated by spaces. With
// only_changed, those still at their default are left out.
std::string parameter_options(const batch_config& config, bool only_changed) {
    std::string text;
    for (const parameter_setting& p : parameter_settings(*config.all_methods, config.values)) {
        // A parameter counts when at least one method of this batch uses it, so options of methods
        // that do not run are not shown.
        bool runs = false;
        for (const method_descriptor* m : config.methods) {
            runs = runs || uses_parameter(*m, p.column);
        }
        // A limit set to nothing gave way to the one excluding it, shown itself.
        if (runs && (!only_changed || !p.is_default) && !p.value.empty()) {
            text += std::string(text.empty() ? "" : " ") + p.option + " " + p.value;
        }
    }
    return text;
}

std::string changed_parameters(const batch_config& config) {
    return parameter_options(config, true);
}

void print_runs(const batch_config& config) {
    bool uses_start = false;
    for (const method_descriptor* m : config.methods) {
        uses_start = uses_start || m->needs_start;
    }
    // The last seed is counted inclusively: 30 runs from seed 1 use the seeds 1 to 30.
    out_printf(tr("Execucoes: %d por metodo, sementes %u a %u"), config.runs, config.first_seed,
               config.first_seed + static_cast<std::uint32_t>(config.runs - 1));
    // grasp and ag make their own solutions.
    if (uses_start) {
        out_printf(tr(", solucao inicial %s"), tr(start_row(config.start).display_name));
    }
    out_printf("\n");
    for (const method_descriptor* m : config.methods) {
        // run_length is optional; a method without one gets no line.
        if (m->run_length) {
            out_printf("%s: %s\n", m->display_name.c_str(), m->run_length(config.values).c_str());
        }
    }
    std::string changed = changed_parameters(config);
    if (!changed.empty()) {
        out_printf(tr("Parametros fora do padrao do menu: %s\n"), changed.c_str());
    }
    // A shard runs only part of the grid, so its own number of runs is given beside the full count
    // per method above.
    if (config.shard_count > 1) {
        out_printf(tr("Fatia %d de %d da grade: %lld execucoes desta instancia\n"),
                   config.shard_index, config.shard_count, shard_task_count(config));
    }
}

// Prints one row per method, then the notes that row needs to be read correctly. results must hold
// an entry for each of config.methods, in the same order, even when that entry is empty.
void print_table(const batch_config& config, const reference_optimum& optimum,
                 const std::vector<std::vector<run_result>>& results) {
    long long value = optimum.penalised.value;
    long long bound = optimum.penalised.upper_bound;
    // The runs per method are the header's "Execucoes" line; only when some
    // method has another count (a shard, a batch cut short) are they listed
    // under the table.
    text_table table;
    table.columns = {
        {tr("metodo"), 14}, {tr("aval"), 6},   {tr("melhor"), 7}, {tr("media"), 8},
        {tr("desvio"), 7},  {tr("pior"), 7},   {"gap%", 5},       {tr("coluna", "otimo"), 5},
        {"dist", 5},        {tr("ms/exec"), 7}};
    std::vector<method_summary> rows;
    for (std::size_t i = 0; i < config.methods.size(); i++) {
        const method_descriptor& method = *config.methods[i];
        method_summary row = summarize(results[i], value, bound);
        // Stored before the test for no runs, so that rows[i] stays the row of methods[i] in the
        // loops below.
        rows.push_back(row);
        std::string name = method.name;
        if (stops_on_clock(method, config.values)) {
            name += "*";
        }
        if (row.runs == 0) {
            // Every run of it failed (print_failed_runs says why) or none ran.
            table.rows.push_back({name, "-", "-", "-", "-", "-", "-", "-", "-", "-"});
            continue;
        }
        // Figures without a meaning here, such as a gap that could not be computed or a distance
        // unknown for some run, appear as "-" rather than as a 0 that reads like a result.
        table.rows.push_back({name, compact_count(row.mean_evaluations), wide_text(row.best),
                              fixed_decimals(row.mean, 1), fixed_decimals(row.stddev, 1),
                              wide_text(row.worst),
                              row.has_gap ? fixed_decimals(row.gap_percent, 2) : "-",
                              std::to_string(row.reached),
                              row.has_distance ? fixed_decimals(row.mean_distance, 1) : "-",
                              fixed_decimals(row.mean_seconds * 1000.0, 2)});
    }
    out_printf("\n%s", format_table(table).c_str());
    bool full = true;
    // One method with a different count is enough to list the counts of all of them.
    for (const method_summary& row : rows) {
        full = full && row.runs == config.runs;
    }
    if (!full) {
        out_printf(tr("Execucoes por metodo:"));
        for (std::size_t i = 0; i < config.methods.size(); i++) {
            out_printf(" %s %d", config.methods[i]->name.c_str(), rows[i].runs);
        }
        out_printf("\n");
    }
    if (any_on_clock(config)) {
        out_printf(
            tr("* parou pelo relogio: seus resultados dependem da velocidade da maquina.\n"));
    }
    // Without a proof the gaps in the table are taken from the best value found and may look
    // better than they are. The list by method adds the gap to the upper bound, which the true
    // optimum cannot exceed.
    if (!optimum.penalised.proven) {
        out_printf(tr("Otimo nao provado: gap%%, otimo e dist contam do melhor valor %lld.\n"),
                   value);
        out_printf(tr("Gap%% da media ao limite superior %lld:\n"), bound);
        for (std::size_t i = 0; i < config.methods.size(); i++) {
            std::string gap =
                rows[i].has_bound_gap ? fixed_decimals(rows[i].bound_gap_percent, 2) : "-";
            out_printf("  %-14s %8s\n", config.methods[i]->name.c_str(), gap.c_str());
        }
    }
}

std::string start_evaluation_text(const batch_config& config) {
    // Merge knows no --restarts from the CSV: the text is the same either way.
    return std::string(tr(start_row(config.start).evaluation_cost)) +
           tr("; uma por execução e, com --restarts, uma a cada reinício");
}

// Explains what one evaluation stands for in each method, since the counts in the table are not
// alike in cost. The start solution gets a line of its own only when some method needs one.
void print_evaluation_costs(const batch_config& config) {
    const std::string start_label = tr("solucao inicial");
    bool uses_start = false;
    std::size_t width = 0;
    for (const method_descriptor* m : config.methods) {
        uses_start = uses_start || m->needs_start;
        width = std::max(width, m->name.size());
    }
    if (uses_start) {
        // The start's label widens the column only when it is printed; all labels share the one
        // width so that their texts line up.
        width = std::max(width, start_label.size());
    }
    out_printf(tr("\nUma avaliacao (aval) e, em cada metodo (o custo difere; veja ms/exec):\n"));
    for (const method_descriptor* m : config.methods) {
        print_labelled(m->name, width,
                       m->evaluation_cost.empty() ? tr("nao informado pelo metodo")
                                                  : tr(m->evaluation_cost.c_str()));
    }
    if (uses_start) {
        print_labelled(start_label, width, start_evaluation_text(config));
    }
}

// Adds one instance to the running totals, one entry per method. The first call sizes totals;
// later calls must bring the same methods in the same order, or figures of different methods would
// mix.
void add_to_overall(const std::vector<std::vector<run_result>>& results,
                    const reference_optimum& optimum, std::vector<overall_summary>& totals) {
    totals.resize(results.size());
    for (std::size_t i = 0; i < results.size(); i++) {
        method_summary row =
            summarize(results[i], optimum.penalised.value, optimum.penalised.upper_bound);
        overall_summary& total = totals[i];
        total.instances++;
        // Both gaps are added or neither, so that the single count in gaps is the right divisor
        // for both sums.
        if (row.has_gap && row.has_bound_gap) {
            total.gaps++;
            total.gap_sum += row.gap_percent;
            total.bound_gap_sum += row.bound_gap_percent;
        }
        total.reached += row.reached;
        total.runs += row.runs;
        // The mean times the runs gives back the sum, so the closing means weigh each run alike:
        // 10 runs of 2 s and 30 of 4 s give 140 / 40 = 3.5 s, not 3. The gaps above instead weigh
        // each instance alike.
        total.seconds += row.mean_seconds * row.runs;
        total.evaluations += row.mean_evaluations * row.runs;
        total.distance += row.mean_distance * row.runs;
    }
}

void print_overall(const batch_config& config, const std::vector<overall_summary>& totals) {
    // instances rises by one in every entry at each call of add_to_overall, so the first entry
    // speaks for all.
    int instances = totals.empty() ? 0 : totals[0].instances;
    out_printf(tr("\nResumo de %d instancias, por metodo:\n"), instances);
    text_table table;
    table.columns = {{tr("metodo"), 14},         {tr("inst"), 4}, {"gap%", 8}, {"gap%lim", 8},
                     {tr("coluna", "otimo"), 8}, {tr("exec"), 9}, {"dist", 8}, {tr("ms/exec"), 8}};
    for (std::size_t i = 0; i < config.methods.size() && i < totals.size(); i++) {
        const overall_summary& t = totals[i];
        const bool gaps = t.gaps > 0;
        // A method with no runs at all has sums of 0; dividing by 1 shows them as 0 instead of
        // dividing by zero.
        double runs = t.runs > 0 ? static_cast<double>(t.runs) : 1.0;
        table.rows.push_back({config.methods[i]->name, std::to_string(t.instances),
                              gaps ? fixed_decimals(t.gap_sum / t.gaps, 2) : "-",
                              gaps ? fixed_decimals(t.bound_gap_sum / t.gaps, 2) : "-",
                              std::to_string(t.reached), std::to_string(t.runs),
                              fixed_decimals(t.distance / runs, 1),
                              fixed_decimals(t.seconds / runs * 1000.0, 3)});
    }
    out_printf("%s", format_table(table).c_str());
}

std::string console_tables::settle(const batch_settings& settings, const output_set&) {
    optimum_only_ = settings.optimum_only;
    return "";
}

void console_tables::begin_instance(const instance_view& view) {
    // The blank line goes between instances, so the first one has none above it.
    if (shown_ > 0) {
        out_printf("\n");
    }
    shown_++;
    // What is known before the runs is shown at once: a long batch starts
    // with its instance and optimum on the screen.
    print_instance(view.entry, view.optimum);
    if (!optimum_only_) {
        print_runs(view.config);
    }
}

// Lists the methods that had failures, as in "grasp 2 de 30; ag 1 de 30", where the second number
// counts all the method's runs, failed ones included. Returns "" when nothing failed. A run counts
// as failed when its failure_status is not empty.
std::string failed_run_counts(const batch_config& config,
                              const std::vector<std::vector<run_result>>& every_run) {
    std::string counts;
    for (std::size_t i = 0; i < config.methods.size() && i < every_run.size(); i++) {
        long long failed = 0;
        for (const run_result& r : every_run[i]) {
            failed += r.failure_status.empty() ? 0 : 1;
        }
        if (failed > 0) {
            counts += (counts.empty() ? "" : "; ") + config.methods[i]->name + " " +
                      std::to_string(failed) + tr(" de ") + std::to_string(every_run[i].size());
        }
    }
    return counts;
}

void print_failed_runs(const batch_config& config,
                       const std::vector<std::vector<run_result>>& every_run) {
    const std::string counts = failed_run_counts(config, every_run);
    if (counts.empty()) {
        return;
    }
    out_printf(tr("Execucoes que falharam, fora da tabela e das estatisticas: %s\n"),
               counts.c_str());
    // Shows one failure per method, the first in run order, with the seed that produced it; the
    // counts above already tell how many there were.
    for (std::size_t i = 0; i < config.methods.size() && i < every_run.size(); i++) {
        for (const run_result& r : every_run[i]) {
            if (!r.failure_status.empty()) {
                out_printf(tr("  %s, semente %u: %s: %s\n"), config.methods[i]->name.c_str(),
                           r.seed, r.failure_status.c_str(), r.failure_message.c_str());
                break;
            }
        }
    }
}

// The table and the totals take results, which leaves failed runs out; the failures come from
// every_run, which is null when there were none.
void console_tables::instance_done(const instance_view& view) {
    print_table(view.config, view.optimum, view.results);
    if (view.every_run != nullptr) {
        print_failed_runs(view.config, *view.every_run);
    }
    add_to_overall(view.results, view.optimum, totals_);
}

// Relies on two counters that move at different times: shown_ rises when an instance begins,
// totals_ fills when one is done. The summary needs more than one instance begun and at least one
// done; the evaluation costs need only the latter.
bool console_tables::finish(const batch_end& end, output_error&) {
    // Over the instances that ran, when the deadline stopped the batch too.
    if (!optimum_only_ && shown_ > 1 && !totals_.empty()) {
        print_overall(end.config, totals_);
    }
    // Once, after the tables: the same for every instance.
    if (!optimum_only_ && !totals_.empty()) {
        print_evaluation_costs(end.config);
    }
    return true;
}

std::unique_ptr<batch_output> make_console_tables() {
    return std::make_unique<console_tables>();
}
