// The real mochila-experimentos with --report: the page holds the batch's own
// numbers (those it printed), its links and pictures resolve to files beside
// it, and it is written without gnuplot too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "methods/builtin_methods.h"
#include "report/html_writer.h"
#include "support/experiments_support.h"
#include "support/test_support.h"
#include "mochila/version.h"

namespace {

namespace fs = std::filesystem;

// Two instances of the single-file format, one with the optimum its file gives.
void write_instances(const scratch_dir& dir) {
    dir.write("a.txt", "8 20\n10 5\n7 4\n9 6\n4 2\n12 9\n3 3\n8 5\n6 4\n");
    dir.write("b.txt",
              "10 30\n9 6\n11 8\n5 3\n7 5\n14 10\n6 4\n8 7\n4 2\n10 9\n3 1\n"
              "1 1 1 0 1 0 0 1 0 1\n");
}

// Two instances, three methods and four runs each make 24 runs; the counts of rows and tables
// expected below follow from this command.
const std::vector<std::string> two_instances = {
    "--instance",        "a.txt",     "--instance", "b.txt",    "--runs", "4", "--methods",
    "descida1,grasp,sa", "--threads", "2",          "--report", "pagina"};

// What --stats prints after the tables: each instance's comparison and the one
// across instances, from the first line naming a test to the last.
std::vector<std::string> statistics_lines(const std::string& out) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& line : split_lines(out)) {
        if (line.find("Kruskal-Wallis") != std::string::npos ||
            line.compare(0, 8, "Friedman") == 0) {
            inside = true;
        }
        if (line.empty() || line.compare(0, 8, "metodo  ") == 0 ||
            line.compare(0, 6, "Resumo") == 0 || line.compare(0, 6, "Pagina") == 0) {
            inside = false;
        }
        if (inside) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Splits on any run of blanks, so the padding that aligns the console's columns disappears.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string word;
    while (in >> word) {
        out.push_back(word);
    }
    return out;
}

// The console's tables: from each header line starting "metodo" to the next
// blank line, every line split into its words.
std::vector<std::vector<std::vector<std::string>>> console_tables(const std::string& out) {
    std::vector<std::vector<std::vector<std::string>>> tables;
    bool inside = false;
    for (const std::string& line : split_lines(out)) {
        std::vector<std::string> cells = words(line);
        // Tested only outside a table, so a row inside one cannot start another.
        if (!inside && !cells.empty() && cells[0] == "metodo") {
            tables.emplace_back();
            inside = true;
        } else if (inside && cells.empty()) {
            inside = false;
        }
        if (inside) {
            tables.back().push_back(cells);
        }
    }
    return tables;
}

// The page's tables, each as rows of cell texts (header row first).
std::vector<std::vector<std::vector<std::string>>> page_tables(const std::string& html) {
    std::vector<std::vector<std::vector<std::string>>> tables;
    std::size_t at = 0;
    while ((at = html.find("<table>", at)) != std::string::npos) {
        const std::size_t end = html.find("</table>", at);
        std::vector<std::vector<std::string>> rows;
        std::size_t row = at;
        // The bound at end keeps the scan from running into the rows of the next table.
        while ((row = html.find("<tr>", row)) != std::string::npos && row < end) {
            const std::size_t row_end = html.find("</tr>", row);
            std::vector<std::string> cells;
            std::size_t cell = row;
            // Starting one past the last match skips the row's own tag, which also begins with
            // these two characters.
            while ((cell = html.find("<t", cell + 1)) != std::string::npos && cell < row_end) {
                if (html.compare(cell, 3, "<td") != 0 && html.compare(cell, 3, "<th") != 0) {
                    continue;
                }
                const std::size_t open = html.find('>', cell) + 1;
                // Skipping to the closing bracket allows attributes on the cell's tag.
                cells.push_back(html.substr(open, html.find("</t", open) - open));
            }
            rows.push_back(cells);
            row = row_end;
        }
        tables.push_back(rows);
        // Continues after the table just read.
        at = end;
    }
    return tables;
}

// The page's header as label and value, the value without its markup (still
// HTML-escaped).
std::map<std::string, std::string> header_terms(const std::string& html) {
    std::map<std::string, std::string> terms;
    // Cut at the end of the header, so that other definition lists further down the page do not
    // mix in.
    const std::string header = html.substr(0, html.find("</header>"));
    for (std::size_t at = header.find("<dt"); at != std::string::npos;
         at = header.find("<dt", at + 1)) {
        const std::size_t label = header.find('>', at) + 1;
        const std::size_t value = header.find('>', header.find("<dd", label)) + 1;
        std::string text;
        bool inside_tag = false;
        for (std::size_t i = value; i < header.find("</dd>", value); ++i) {
            if (header[i] == '<' || header[i] == '>') {
                // An opening bracket starts skipping and a closing one ends it, so a value written
                // as <code>a</code> b is read as: a b.
                inside_tag = header[i] == '<';
            } else if (!inside_tag) {
                text += header[i];
            }
        }
        terms[header.substr(label, header.find("</dt>", label) - label)] = text;
    }
    return terms;
}

// The values of an attribute (href="...", src="...") in the page.
std::vector<std::string> attributes(const std::string& html, const std::string& name) {
    std::vector<std::string> values;
    // The leading space keeps a longer attribute name ending in the same letters, such as data-id
    // for id, from matching.
    const std::string key = " " + name + "=\"";
    std::size_t at = 0;
    while ((at = html.find(key, at)) != std::string::npos) {
        // Moves past the key to the first character of the value, which is also where the next
        // search begins.
        at += key.size();
        values.push_back(html.substr(at, html.find('"', at) - at));
    }
    return values;
}

// A column's name as the console writes it: the page's has its accents.
std::string console_name(std::string name) {
    static const char* const accented[][2] = {{"é", "e"}, {"ó", "o"}, {"â", "a"}, {"á", "a"},
                                              {"í", "i"}, {"ã", "a"}, {"ç", "c"}, {"õ", "o"}};
    for (const auto& pair : accented) {
        for (std::size_t at; (at = name.find(pair[0])) != std::string::npos;) {
            // An accented letter takes more than one byte in UTF-8, so the length replaced is that
            // of the whole sequence. The substitute has no accent, so the loop runs out of
            // matches.
            name.replace(at, std::string(pair[0]).size(), pair[1]);
        }
    }
    return name;
}

// The columns of a page's table that the console's has, in its order (the
// page adds some, the runs of each method say); empty when one is missing.
std::vector<std::vector<std::string>> as_console(const std::vector<std::vector<std::string>>& page,
                                                 const std::vector<std::string>& header) {
    std::vector<std::string> names;
    for (const std::string& name : page[0]) {
        names.push_back(console_name(name));
    }
    std::vector<std::size_t> columns;
    for (const std::string& name : header) {
        auto at = std::find(names.begin(), names.end(), name);
        if (at == page[0].end()) {
            return {};
        }
        columns.push_back(static_cast<std::size_t>(at - names.begin()));
    }
    std::vector<std::vector<std::string>> rows;
    for (const std::vector<std::string>& row : page) {
        std::vector<std::string> cells;
        for (std::size_t c : columns) {
            // A row shorter than the header gives empty cells instead of reading past its end.
            cells.push_back(c < row.size() ? row[c] : "");
        }
        rows.push_back(cells);
    }
    // The page's header has accents and would never equal the console's; its names were already
    // matched above.
    rows[0] = header;
    return rows;
}

// Every console table (the two instances' and the summary) is a table of the
// page, cell for cell; the page puts the summary first and has others too.
void expect_console_tables_in_page(const std::string& out, const std::string& html) {
    std::vector<std::vector<std::vector<std::string>>> console = console_tables(out);
    std::vector<std::vector<std::vector<std::string>>> page = page_tables(html);
    // A failure here returns from this function only; the calling test goes on with its other
    // checks.
    ASSERT_EQ(console.size(), 3u) << out;
    for (const auto& table : console) {
        bool found = false;
        for (const auto& candidate : page) {
            // Any position on the page will do. The test for an empty table comes first because
            // as_console reads row 0.
            found = found || (!candidate.empty() && as_console(candidate, table[0]) == table);
        }
        EXPECT_TRUE(found) << "tabela ausente da pagina, comecando por: " << table[1][0] << " "
                           << table[1][1];
    }
}

// Runs the program twice into the same folder, the second time with the statistics options. The
// page of the first run is kept in html, while the checks on files further down see the folder as
// the second run left it.
TEST(ReportPage, TwoInstancesHoldTheBatchsTablesLinksAndPictures) {
    scratch_dir dir;
    write_instances(dir);
    program_result r = run_experiments_binary(dir, two_instances);
    ASSERT_EQ(r.status, 0) << r.err;
    // A picture that could not be drawn is announced on standard error, so this test needs gnuplot
    // where the program can find it.
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Pagina do lote: pagina/index.html ("), std::string::npos);
    const std::string html = dir.read("pagina/index.html");
    expect_console_tables_in_page(r.out, html);

    // The run and both instances' headers.
    for (const std::string& part :
         {std::string("mochila-experimentos --instance a.txt --instance b.txt --runs 4"),
          std::string("<dd>") + mochila_version + "</dd>", std::string("Instância a.txt"),
          std::string("Instância b.txt"), std::string("(exato, provado)"),
          std::string("46, igual ao melhor benefício viável"), std::string("Kruskal-Wallis"),
          std::string("Friedman sobre 2 instancias"), std::string("Tempo do solver exato")}) {
        // The benefit of 46 is the optimum b.txt states, and it matches the best feasible one
        // found in the batch.
        EXPECT_NE(html.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(html.find("Figura não desenhada"), std::string::npos);
    // No path of this machine in the page or beside it: not the sources the
    // program was built from, nor the folder it ran in.
    const std::string sources = fs::path(MOCHILA_DATA_DIR).parent_path().string();
    for (const std::string& name : folder_entries(dir.file("pagina"))) {
        const std::string text = dir.read("pagina/" + name);
        EXPECT_EQ(text.find(sources), std::string::npos) << name << " holds " << sources;
        EXPECT_EQ(text.find(dir.path()), std::string::npos) << name << " holds " << dir.path();
    }
    // With the built-in scripts the header describes where they come from instead of giving their
    // path.
    EXPECT_EQ(header_terms(html)["Scripts dos gráficos"],
              "plots/ das fontes de que o programa foi compilado");

    // The comparisons are those --stats prints, with --stats-by and --alpha.
    std::vector<std::string> with_stats = two_instances;
    with_stats.insert(with_stats.end(), {"--stats", "--stats-by", "median", "--alpha", "0.1"});
    program_result stats = run_experiments_binary(dir, with_stats);
    ASSERT_EQ(stats.status, 0) << stats.err;
    const std::string stats_html = dir.read("pagina/index.html");
    std::vector<std::string> printed = statistics_lines(stats.out);
    // Guards the loop below, which would pass without checking anything if no statistics line were
    // recognized.
    EXPECT_GE(printed.size(), 12u) << stats.out;
    for (const std::string& line : printed) {
        // Escaped first, because a printed comparison may hold characters such as < that the page
        // writes as entities.
        EXPECT_NE(stats_html.find(html_escape(line)), std::string::npos) << line;
    }

    // Every link and picture is a file beside the page, or a place in it.
    std::set<std::string> ids;
    // Gathered first, so that links within the page can be checked against them.
    for (const std::string& id : attributes(html, "id")) {
        ids.insert(id);
    }
    std::vector<std::string> targets = attributes(html, "href");
    std::vector<std::string> pictures = attributes(html, "src");
    EXPECT_GE(pictures.size(), 10u);  // per instance 3, across instances 4
    targets.insert(targets.end(), pictures.begin(), pictures.end());
    for (const std::string& target : targets) {
        if (target[0] == '#') {
            // The part after the # must be the id of an element on the page.
            EXPECT_EQ(ids.count(target.substr(1)), 1u) << target;
        } else {
            // Files are named without a folder, which lets the report folder be moved or copied as
            // a whole.
            EXPECT_EQ(target.find('/'), std::string::npos) << target;
            EXPECT_TRUE(dir.exists("pagina/" + target)) << target;
        }
    }
    for (const char* file : {"execucoes.csv", "comparacoes.csv", "cd_diagram.svg",
                             "instancia2_gaps.svg", "todas_ecdf.svg"}) {
        // Either a link or a picture is enough; the files listed are of both kinds, for one
        // instance and for the whole batch.
        EXPECT_TRUE(html.find(std::string("href=\"") + file + "\"") != std::string::npos ||
                    html.find(std::string("src=\"") + file + "\"") != std::string::npos)
            << file;
        EXPECT_TRUE(dir.exists(std::string("pagina/") + file)) << file;
    }
    // The CSV beside the page is the batch's: a header and a row per run.
    EXPECT_EQ(split_lines(dir.read("pagina/execucoes.csv")).size(), 1u + 2 * 3 * 4);
    // Nothing half-written is left.
    for (const std::string& name : folder_entries(dir.file("pagina"))) {
        EXPECT_NE(name[0], '.') << name;
    }
}

// Equal counts are not equal work: the page says what one evaluation is for
// each method of the batch, in its descriptor's words, and puts the time per
// run beside the evaluations in every table that has them.
TEST(ReportPage, SaysWhatOneEvaluationIsAndShowsTheTimeBesideTheEvaluations) {
    scratch_dir dir;
    write_instances(dir);
    program_result r = run_experiments_binary(dir, two_instances);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string html = dir.read("pagina/index.html");
    std::vector<std::vector<std::vector<std::string>>> tables = page_tables(html);
    std::vector<std::vector<std::string>> costs;
    int beside = 0;
    for (const auto& table : tables) {
        if (table[0] == std::vector<std::string>{"método", "uma avaliação"}) {
            costs = table;
        }
        auto aval = std::find(table[0].begin(), table[0].end(), "aval");
        if (aval != table[0].end()) {
            // The time must be the very next column, not merely somewhere in the table.
            EXPECT_EQ(*(aval + 1), "ms/exec");
            beside++;
        }
    }
    EXPECT_EQ(beside, 3);  // each instance's table and the summary
    std::vector<std::vector<std::string>> expected = {{"método", "uma avaliação"}};
    for (const char* name : {"descida1", "grasp", "sa"}) {
        // The expected words come from the method's own descriptor, so changing a description
        // there needs no change here; a page with a wording of its own would fail.
        expected.push_back({name, html_escape(find_method(builtin_methods(), name)->evaluation_cost)});
    }
    // The header, three methods and the row for the start. Asserted because pop_back on an empty
    // vector would be undefined.
    ASSERT_EQ(costs.size(), 5u) << html;
    costs.pop_back();  // the start's, after the methods'
    // The rows follow the order given to --methods.
    EXPECT_EQ(costs, expected);
    EXPECT_NE(html.find("<a href=\"#nota-1\">O que conta como uma avaliação</a>"), std::string::npos);
    // The console closes its tables with the same words, without accents.
    EXPECT_NE(r.out.find("\n  grasp:            uma construcao inteira: ordena"), std::string::npos)
        << r.out;
}

// Covers the options the two-instance batch leaves out: scripts from a folder of the user's and a
// CSV written outside the report folder.
TEST(ReportPage, OneInstanceDrawsEachRunWithTheScriptsGivenAndLinksACsvGivenElsewhere) {
    scratch_dir dir;
    write_instances(dir);
    ASSERT_EQ(mkdir_for_test(dir.file("meus")), 0);
    for (const char* script : {"final_gaps.gp", "convergence.gp", "ecdf.gp", "cd_diagram.gp",
                               "runs.gp", "method_styles.gp"}) {
        // The scripts are copies of the real ones, so the pictures can be drawn, but under a
        // folder name that only --plots-dir can lead to.
        std::ifstream in(std::string(MOCHILA_DATA_DIR) + "/../plots/" + script);
        std::stringstream text;
        text << in.rdbuf();
        dir.write(std::string("meus/") + script, text.str());
    }
    program_result r = run_experiments_binary(
        dir, {"--instance", "a.txt", "--runs", "3", "--methods", "descida1,grasp", "--csv",
              "runs.csv", "--report", "p", "--plots-dir", "meus"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string html = dir.read("p/index.html");
    // A folder given by the user is named just as it was typed, with the option it came from.
    EXPECT_EQ(header_terms(html)["Scripts dos gráficos"], "meus (--plots-dir)");
    // The picture of the individual runs is expected under the instance's number.
    EXPECT_NE(html.find("src=\"instancia1_execucoes.svg\""), std::string::npos);
    // A single instance leaves nothing to compare across instances, so that section is absent.
    EXPECT_EQ(html.find("Todas as instâncias"), std::string::npos);
    // Beside the page, the scripts redraw its pictures on their own.
    EXPECT_EQ(dir.read("p/method_styles.gp"), dir.read("meus/method_styles.gp"));
    // The page links its own copy, which must hold exactly what --csv wrote.
    EXPECT_EQ(dir.read("p/execucoes.csv"), dir.read("runs.csv"));
    EXPECT_NE(html.find("href=\"execucoes.csv\""), std::string::npos);
}

// Missing pictures are not a failure: the program still ends with status 0 and writes its tables,
// and the gaps are told both on standard error and on the page.
TEST(ReportPage, WithoutGnuplotThePageHasItsTablesAndANoteForEachPicture) {
    scratch_dir dir;
    write_instances(dir);
    // A PATH where no gnuplot is, for the program started below.
    run_options without_gnuplot;
    // The scratch folder holds just the two instances, so a search for gnuplot along this path
    // finds nothing.
    without_gnuplot.environment = {{"PATH", dir.path()}};
    program_result r = run_experiments_binary(dir, two_instances, without_gnuplot);
    ASSERT_EQ(r.status, 0) << r.err;
    // The same ten pictures the complete page has: three for each of the two instances and four
    // across them.
    EXPECT_NE(r.err.find("aviso: 10 nota(s) na pagina; a primeira: figura"), std::string::npos)
        << r.err;
    const std::string html = dir.read("pagina/index.html");
    expect_console_tables_in_page(r.out, html);
    EXPECT_EQ(count_of(html, "Figura não desenhada: gnuplot não encontrado"), 10);
    // A note takes the place of the picture, so no broken image is left on the page.
    EXPECT_EQ(count_of(html, "<img "), 0);
}

// Options added to a common command and the header entries they must lead to. Entries that are not
// listed are not checked, so a case names only what it is about.
struct header_case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> settings;  // label, value
};

void PrintTo(const header_case& c, std::ostream* os) {
    *os << c.name;
}

class ReportPageHeader : public testing::TestWithParam<header_case> {};

// The header names every setting that shapes the results, not only the
// command line that holds them.
TEST_P(ReportPageHeader, NamesEverySettingThatShapesTheResults) {
    scratch_dir dir;
    write_instances(dir);
    std::vector<std::string> args = {"--instance", "a.txt", "--runs",   "2",
                                     "--threads",  "2",     "--report", "p"};
    // The options of the case go after the common ones.
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    program_result r = run_experiments_binary(dir, args);
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> terms = header_terms(dir.read("p/index.html"));
    for (const auto& [label, value] : GetParam().settings) {
        // Indexing the map gives an empty text for a label the page lacks, so a missing entry
        // fails the comparison like a wrong one. The expected value is escaped because
        // header_terms leaves entities as they are.
        EXPECT_EQ(terms[label], html_escape(value)) << label;
    }
    EXPECT_EQ(terms["Versão"], mochila_version);
}

// Kept apart from the table of cases for its length; the page must hold this sentence word for
// word.
const char* const restarting =
    "sim: o método que termina antes do orçamento recomeça de uma nova solução inicial do mesmo "
    "tipo, até gastá-lo; vale a melhor das rodadas";
// Follows the number of seconds in both cases that have a time budget, since such a run is not
// repeatable across machines.
const char* const on_the_clock = " s (o resultado passa a depender da velocidade da máquina)";

// The seeds shown run from the first to first + runs - 1: two runs give 1000 to 1001 by default
// and 7 to 8 with --seed 7. NoBudget sets just the methods and so fixes the defaults; the others
// cover restarts, a start none of the methods uses, and two budgets at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportPageHeader,
    testing::Values(
        header_case{"NoBudget",
                    {"--methods", "descida1,grasp"},
                    {{"Métodos", "descida1, grasp"},
                     {"Execuções", "2 por método, sementes 1000 a 1001"},
                     {"Solução inicial", "gulosa (--start gulosa)"},
                     {"Orçamento por execução", "nenhum: cada método para pela sua própria regra"},
                     {"Reinícios", "não"},
                     {"Parâmetros fora do padrão do menu", "nenhum"}}},
        header_case{"EvaluationsWithRestarts",
                    {"--methods", "tabu,descida1", "--budget-evaluations", "300", "--restarts",
                     "--start", "parcial", "--tabu-size", "3", "--seed", "7"},
                    {{"Métodos", "tabu, descida1"},
                     {"Execuções", "2 por método, sementes 7 a 8"},
                     {"Solução inicial", "parcialmente gulosa (--start parcial)"},
                     {"Orçamento por execução", "300 avaliações da função objetivo"},
                     {"Reinícios", restarting},
                     {"Parâmetros fora do padrão do menu", "--tabu-size 3"}}},
        header_case{
            "SecondsForMethodsWithoutAStart",
            {"--methods", "grasp,ag", "--budget-seconds", "0.05", "--start", "aleatoria"},
            {{"Solução inicial", "aleatória (--start aleatoria); nenhum método do lote parte dela"},
             {"Orçamento por execução", std::string("0.05") + on_the_clock},
             {"Reinícios", "não"}}},
        header_case{
            "BothBudgets",
            {"--methods", "sa", "--budget-evaluations", "200", "--budget-seconds", "5"},
            {{"Orçamento por execução", std::string("200 avaliações da função objetivo ou 5") +
                                            on_the_clock + ", o que vier antes"}}}),
    [](const testing::TestParamInfo<header_case>& info) { return std::string(info.param.name); });

// One command the program must turn down. The text is a fragment of the message, not the whole of
// it.
struct refusal_case {
    const char* name;
    std::vector<std::string> args;
    // Among the cases below, 1 is for a folder that cannot serve and 2 for options that are wrong
    // by themselves or together.
    int status;
    const char* err;
};

void PrintTo(const refusal_case& c, std::ostream* os) {
    *os << c.name;
}

class ReportPageRefusal : public testing::TestWithParam<refusal_case> {};

// Refused before any run: nothing is written.
TEST_P(ReportPageRefusal, NamesTheProblemAndWritesNothing) {
    scratch_dir dir;
    write_instances(dir);
    // A regular file, to stand where a folder is asked for or above it.
    dir.write("arquivo", "x\n");
    ASSERT_EQ(mkdir_for_test(dir.file("scripts")), 0);
    // One script alone, so the folder exists but is incomplete as a source of scripts.
    dir.write("scripts/runs.gp", "\n");
    // Valid by itself, so the refusal can come only from the options the case adds.
    std::vector<std::string> args = {"--instance", "a.txt", "--runs", "2", "--methods", "descida1"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    program_result r = run_experiments_binary(dir, args);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_NE(r.err.find(GetParam().err), std::string::npos) << r.err;
    // This word heads the result tables; its absence shows that no results were printed.
    EXPECT_EQ(r.out.find("metodo"), std::string::npos);
    // Exactly the entries set up above: no report folder and no temporary beside them.
    EXPECT_EQ(folder_entries(dir.path()),
              (std::vector<std::string>{"a.txt", "arquivo", "b.txt", "scripts"}));
}

// In FolderUnderAFile the expected text stops at the opening parenthesis, so the reason that
// follows it is not compared. AnInstance is refused for being an input, though a.txt is also a
// plain file like the one in FolderIsAFile, which fixes which of the two messages wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportPageRefusal,
    testing::Values(
        refusal_case{"FolderIsAFile",
                     {"--report", "arquivo"},
                     1,
                     "A pasta arquivo (--report) existe e nao e uma pasta."},
        refusal_case{"FolderUnderAFile",
                     {"--report", "arquivo/p"},
                     1,
                     "A pasta arquivo/p (--report) nao pode ser criada ("},
        refusal_case{"PlotsDirLacksScripts",
                     {"--report", "scripts/p", "--plots-dir", "scripts"},
                     1,
                     "A pasta scripts (--plots-dir) nao tem os scripts do gnuplot"},
        refusal_case{"AnInstance",
                     {"--report", "a.txt"},
                     1,
                     "A pasta a.txt (--report) e lida por --instance."},
        refusal_case{"OptimumOnly",
                     {"--report", "p", "--optimum-only"},
                     2,
                     "--report mostra as execucoes; nao vale com --optimum-only"},
        refusal_case{"Shard",
                     {"--report", "p", "--shard", "1/2"},
                     2,
                     "--report mostra o lote inteiro; com --shard, junte as fatias com merge"},
        refusal_case{
            "PlotsDirAlone", {"--plots-dir", "scripts"}, 2, "--plots-dir so vale com --report"},
        refusal_case{
            "EmptyFolder", {"--report="}, 2, "a opcao --report precisa de um nome de pasta"}),
    [](const testing::TestParamInfo<refusal_case>& info) { return std::string(info.param.name); });

}  // namespace
