#include "report/html_writer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "report/example_report.h"
#include "report/gnuplot.h"
#include "runtime/child_groups.h"
#include "support/test_support.h"
#include "support/text.h"

namespace {

namespace fs = std::filesystem;

// The cells of every table in a page, table by table, as the HTML holds them.
std::vector<std::vector<std::string>> tables_in(const std::string& html) {
    std::vector<std::vector<std::string>> tables;
    std::size_t at = 0;
    while ((at = html.find("<table>", at)) != std::string::npos) {
        const std::size_t end = html.find("</table>", at);
        std::vector<std::string> cells;
        std::size_t cell = at;
        while ((cell = html.find("<t", cell + 1)) != std::string::npos && cell < end) {
            if (html.compare(cell, 3, "<td") != 0 && html.compare(cell, 3, "<th") != 0) continue;
            if (html.compare(cell, 6, "<thead") == 0) continue;
            const std::size_t open = html.find('>', cell) + 1;
            const std::size_t close = html.find("</t", open);
            cells.push_back(html.substr(open, close - open));
        }
        tables.push_back(cells);
        at = end;
    }
    return tables;
}

std::vector<std::string> cells_of(const report_table& table) {
    std::vector<std::string> cells;
    for (const std::string& c : table.columns) cells.push_back(html_escape(c));
    for (const auto& row : table.rows) {
        for (const std::string& c : row) cells.push_back(html_escape(c));
    }
    return cells;
}

// Every table of the page in the order the writer shows them.
std::vector<std::vector<std::string>> tables_of(const report_page& page) {
    std::vector<std::vector<std::string>> tables;
    auto add_section = [&](const report_table& table, const std::vector<report_statistics>& statistics) {
        if (!table.columns.empty()) tables.push_back(cells_of(table));
        for (const report_statistics& s : statistics) {
            if (!s.table.columns.empty()) tables.push_back(cells_of(s.table));
        }
    };
    add_section(page.summary, page.statistics);
    for (const report_instance& inst : page.instances) add_section(inst.table, inst.statistics);
    return tables;
}

// The values of every attribute called name, as written.
std::vector<std::string> attributes(const std::string& html, const std::string& name) {
    std::vector<std::string> values;
    const std::string key = " " + name + "=\"";
    for (std::size_t at = html.find(key); at != std::string::npos; at = html.find(key, at + 1)) {
        const std::size_t start = at + key.size();
        values.push_back(html.substr(start, html.find('"', start) - start));
    }
    return values;
}

std::string percent_decoded(const std::string& url) {
    std::string out;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size()) {
            out += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += url[i];
        }
    }
    return out;
}

std::size_t picture_count(const report_page& page) {
    std::size_t count = page.pictures.size();
    for (const report_instance& inst : page.instances) count += inst.pictures.size();
    return count;
}

class ExamplePage : public ::testing::Test {
  protected:
    report_outcome write(const report_parameters& params) {
        page_ = example_report_page(dir_.path(), MOCHILA_PLOTS_DIR);
        const report_outcome outcome = write_report(dir_.path(), page_, params);
        html_ = dir_.read("index.html");
        return outcome;
    }
    report_parameters without_gnuplot() const {
        report_parameters params;
        params.gnuplot = dir_.file("no-such-gnuplot");
        return params;
    }

    scratch_dir dir_;
    report_page page_;
    std::string html_;
};

TEST_F(ExamplePage, ShowsEveryTableWithItsCellsInOrder) {
    const report_outcome outcome = write(without_gnuplot());
    ASSERT_TRUE(outcome.written) << outcome.error;
    const auto expected = tables_of(page_);
    ASSERT_EQ(expected.size(), 4u);  // the summary, Friedman's, one per instance
    EXPECT_EQ(tables_in(html_), expected);
}

TEST_F(ExamplePage, ShowsTheRunAndEachInstanceHeader) {
    ASSERT_TRUE(write(without_gnuplot()).written);
    // The command broken between options, into lines that paste back into a shell.
    EXPECT_NE(html_.find("<pre>mochila-experimentos --instance &#39;dados/gerada n200&#39; --runs 30 \\\n"
                         "    --methods vns,tabu,sa,grasp,descida1,ag --budget-evaluations 20000 \\\n"
                         "    --restarts --start aleatoria --report relatorio</pre>"),
              std::string::npos);
    for (const std::string& part :
         {std::string("<dd>1.1.0</dd>"), std::string("<dd>2026-12-22 08:00:00 UTC</dd>"),
          std::string("<dt>Orçamento por execução</dt><dd>20000 avaliações da função objetivo</dd>"),
          std::string("<dt>Execuções em paralelo</dt><dd>15</dd>"),
          std::string("<dd>15 núcleos (processador de exemplo)</dd>"),
          std::string("<dd>367 (exato, provado)</dd>"),
          std::string("<dd>9145 (exato, não provado; limite superior 9157)</dd>"),
          std::string("<dd>0.002100 s</dd>"), std::string("<dd>30.0 s</dd>"), std::string("<dd>5231</dd>"),
          std::string("<dd>200</dd>")}) {
        EXPECT_NE(html_.find(part), std::string::npos) << part;
    }
    // The second instance's name holds markup, which must come out as text.
    EXPECT_NE(html_.find("gerada-n200-s3 &lt;correlacionada &amp; &quot;dificil&quot;&gt;"), std::string::npos);
    EXPECT_EQ(html_.find("<correlacionada"), std::string::npos);
}

TEST_F(ExamplePage, LinksAndPicturesAreFilesBesideThePageOrItsOwnSections) {
    report_parameters params;
    const bool drawing = !find_program("gnuplot").empty();
    const report_outcome outcome = write(drawing ? params : without_gnuplot());
    ASSERT_TRUE(outcome.written) << outcome.error;
    EXPECT_TRUE(outcome.notes.empty() || !drawing) << outcome.notes.front();

    std::set<std::string> ids;
    for (const std::string& id : attributes(html_, "id")) ids.insert(id);
    std::vector<std::string> targets = attributes(html_, "href");
    const std::vector<std::string> sources = attributes(html_, "src");
    targets.insert(targets.end(), sources.begin(), sources.end());
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        if (target[0] == '#') {
            EXPECT_EQ(ids.count(target.substr(1)), 1u);
            continue;
        }
        EXPECT_EQ(target.find(':'), std::string::npos);  // no scheme: nothing from elsewhere
        EXPECT_NE(target[0], '/');
        const fs::path file = fs::path(dir_.path()) / percent_decoded(target);
        EXPECT_TRUE(fs::is_regular_file(file));
        EXPECT_GT(fs::file_size(file), 0u);
    }
    EXPECT_EQ(sources.size(), drawing ? picture_count(page_) : 0u);
    for (const std::string& svg : sources) {
        EXPECT_NE(dir_.read(percent_decoded(svg)).find("<svg"), std::string::npos) << svg;
    }
    EXPECT_EQ(html_.find("<script"), std::string::npos);
    EXPECT_EQ(html_.find("<link"), std::string::npos);
}

TEST_F(ExamplePage, WithoutGnuplotHasTablesDataAndANoteForEachPicture) {
    const report_outcome outcome = write(without_gnuplot());
    ASSERT_TRUE(outcome.written) << outcome.error;
    EXPECT_EQ(outcome.pictures_drawn, 0);
    ASSERT_EQ(outcome.notes.size(), picture_count(page_));
    EXPECT_NE(outcome.notes[0].find("gnuplot não encontrado"), std::string::npos) << outcome.notes[0];
    EXPECT_EQ(count_of(html_, "<div class=\"missing\">Figura não desenhada: gnuplot não encontrado"),
              static_cast<int>(picture_count(page_)));
    EXPECT_EQ(html_.find("<img"), std::string::npos);
    EXPECT_EQ(tables_in(html_), tables_of(page_));
    // The data is there to draw from later, and linked.
    EXPECT_TRUE(dir_.exists("instancia2_ecdf.dat"));
    EXPECT_TRUE(dir_.exists("ecdf.gp"));
    EXPECT_NE(html_.find("<a href=\"instancia2_ecdf.dat\">"), std::string::npos);
}

TEST(HtmlEscape, MarkupBecomesTextAndOnlyUtf8GoesThrough) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"markup", "<a href=\"x\">O'Neil & co</a>", "&lt;a href=&quot;x&quot;&gt;O&#39;Neil &amp; co&lt;/a&gt;"},
        {"reference kept as text", "&amp;", "&amp;amp;"},
        {"accents in UTF-8", "solu\xC3\xA7\xC3\xA3o \xE2\x82\xAC \xF0\x9F\x98\x80", "solu\xC3\xA7\xC3\xA3o \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"tab and line end", "a\tb\nc\r\n", "a\tb\nc\n"},
        {"control characters", std::string("a\x01" "b\x7F", 4) + std::string(1, '\0'), "a" + fffd + "b" + fffd + fffd},
        {"Latin-1 byte", "caf\xE9", "caf" + fffd},
        {"overlong slash", "\xC0\xAF", fffd + fffd},
        {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"above U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"cut short at the end", "x\xE2\x82", "x" + fffd + fffd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(html_escape(c.in), c.out);
    }
}

// Lines of at most 40 characters here; an option is never split from its values.
TEST(CommandLineLines, BreaksBetweenOptionsOnly) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> lines;
    } cases[] = {
        {"fits on one line", {"prog", "--runs", "4"}, {"prog --runs 4"}},
        {"packs options and breaks before the one that would not fit",
         {"prog", "--runs", "4", "--methods", "descida1,tabu", "--report", "pagina"},
         {"prog --runs 4 --methods descida1,tabu \\", "    --report pagina"}},
        {"a value that looks like an option stays with its option",
         {"prog", "--seed", "-5", "--alpha", "0.1", "--instance", "-", "--restarts"},
         {"prog --seed -5 --alpha 0.1 \\", "    --instance - --restarts"}},
        {"an option longer than a line gets a line of its own",
         {"prog", "--runs", "4", "--methods", "descida1,descida2,randomica,nao-ascendente,tabu",
          "--restarts"},
         {"prog --runs 4 \\", "    --methods descida1,descida2,randomica,nao-ascendente,tabu \\",
          "    --restarts"}},
        {"an option=value is one word",
         {"prog", "--report=uma pasta", "--runs=3"},
         {"prog '--report=uma pasta' --runs=3"}},
        {"a subcommand stays with the program",
         {"prog", "generate", "--items", "40"},
         {"prog generate --items 40"}},
        {"quotes what a shell would read otherwise",
         {"prog", "--instance", "it's here", "--csv", ""},
         {"prog --instance 'it'\\''s here' \\", "    --csv ''"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(command_line_lines(c.arguments, 40), c.lines);
    }
}

TEST(GnuplotDefinitions, QuotesTextAndRefusesWhatIsNotANumber) {
    EXPECT_EQ(gnuplot_definitions({{"dados", "it's.dat", true}, {"otimo", "-367", false}}),
              "dados='it''s.dat'; otimo=-367");
    for (const char* number : {"0", "-3", "+2.5", ".5", "1e5", "2.5E-3"}) EXPECT_TRUE(is_gnuplot_number(number)) << number;
    for (const char* other : {"", "-", ".", "1e", "1;system('x')", "0x10", "1 2", "nan"}) {
        EXPECT_FALSE(is_gnuplot_number(other)) << other;
    }
    for (const char* name : {"dados", "_x", "a1"}) EXPECT_TRUE(is_gnuplot_name(name)) << name;
    for (const char* name : {"", "1a", "a-b", "a b", "a;b"}) EXPECT_FALSE(is_gnuplot_name(name)) << name;
}

// A page with one picture, for what can go wrong with it.
report_page one_picture(const report_picture& picture) {
    report_page page;
    page.instances.emplace_back();
    page.instances[0].header.name = "x";
    page.instances[0].pictures.push_back(picture);
    return page;
}

// Each script in a file of its own, since the cases are all made first.
report_picture scripted(const scratch_dir& dir, const std::string& script) {
    static int count = 0;
    const std::string name = "script" + std::to_string(++count) + ".gp";
    dir.write(name, script);
    report_picture picture;
    picture.title = "Figura";
    picture.script = dir.file(name);
    picture.data_file = "d.dat";
    picture.data = "1 2\n";
    return picture;
}

TEST(ReportPicture, WhatIsNotDrawnIsNotedAndThePageStillWritten) {
    if (find_program("gnuplot").empty()) GTEST_SKIP() << "gnuplot nao encontrado";
    scratch_dir dir;
    const std::string draws = "set terminal svg; set output saida; plot dados using 1:2\n";
    report_picture bad_name = scripted(dir, draws);
    bad_name.data_file = "../fora.dat";
    report_picture bad_number = scripted(dir, draws);
    bad_number.variables.push_back({"otimo", "1; system('touch pwned')", false});
    report_picture no_data = scripted(dir, draws);
    no_data.data.clear();
    no_data.data_file = "ausente.dat";
    report_picture no_script = scripted(dir, draws);
    no_script.script = dir.file("no-such.gp");
    report_picture no_helper = scripted(dir, draws);
    no_helper.helpers = {dir.file("no-such-helper.gp")};
    const struct {
        const char* name;
        report_picture picture;
        int seconds;
        const char* note;
    } cases[] = {
        {"script error", scripted(dir, "set terminal svg; set output saida; plot nonsense(\n"), 60,
         "o gnuplot falhou (saída 1)"},
        {"script draws nothing", scripted(dir, "print 'nada'\n"), 60, "o gnuplot falhou (saída 0): nada"},
        {"script hangs", scripted(dir, "pause 30\n"), 1, "o gnuplot passou de 1 s e foi parado"},
        {"data file outside the page", bad_name, 60, "nome de arquivo inválido"},
        {"number that is a command", bad_number, 60, "variável inválida para o gnuplot"},
        {"data file missing", no_data, 60, "arquivo de dados ausente: ausente.dat"},
        // Named without the folder: the page shows no path of the machine.
        {"script missing", no_script, 60, "script do gnuplot não encontrado: no-such.gp"},
        {"script's helper missing", no_helper, 60, "script do gnuplot não encontrado: no-such-helper.gp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scratch_dir out;
        report_parameters params;
        params.gnuplot_seconds = c.seconds;
        const report_outcome outcome = write_report(out.path(), one_picture(c.picture), params);
        ASSERT_TRUE(outcome.written) << outcome.error;
        EXPECT_EQ(outcome.pictures_drawn, 0);
        ASSERT_EQ(outcome.notes.size(), 1u);
        EXPECT_NE(outcome.notes[0].find(c.note), std::string::npos) << outcome.notes[0];
        const std::string html = out.read("index.html");
        EXPECT_NE(html.find("Figura não desenhada: " + html_escape(c.note)), std::string::npos);
        EXPECT_EQ(html.find(dir.path()), std::string::npos);
        EXPECT_FALSE(out.exists("d.svg"));
        EXPECT_FALSE(out.exists("pwned"));
        EXPECT_FALSE(fs::exists(fs::path(out.path()).parent_path() / "fora.dat"));
    }
}

TEST(ReportPicture, DrawsWithTheVariablesGivenAndSizesTheImage) {
    if (find_program("gnuplot").empty()) GTEST_SKIP() << "gnuplot nao encontrado";
    scratch_dir dir;
    report_picture picture = scripted(
        dir, "set terminal svg size 640,480 dynamic; set output saida; set title rotulo; plot dados using 1:(otimo)\n");
    picture.variables = {{"rotulo", "O'Neil <3", true}, {"otimo", "2.5", false}};
    picture.svg_file = "figura com espaco.svg";
    scratch_dir out;
    const report_outcome outcome = write_report(out.path(), one_picture(picture));
    ASSERT_TRUE(outcome.written) << outcome.error;
    ASSERT_EQ(outcome.pictures_drawn, 1) << outcome.notes.front();
    const std::string svg = out.read("figura com espaco.svg");
    EXPECT_NE(svg.find("O'Neil &lt;3"), std::string::npos);
    const std::string html = out.read("index.html");
    EXPECT_NE(html.find("<img src=\"figura%20com%20espaco.svg\" alt=\"Figura\" width=\"640\" height=\"480\">"),
              std::string::npos);
}

TEST(ReportLinks, AFileThatIsNotBesideThePageIsMarkedAbsent) {
    scratch_dir out;
    ASSERT_EQ(mkdir_for_test(out.file("pagina")), 0);
    out.write("pagina/runs.csv", "method\n");
    out.write("runs.csv", "method\n");  // there, but not beside the page
    report_page page;
    page.links = {{"Execucoes", "runs.csv"}, {"Perdido", "nao-existe.csv"}, {"Fora", "../runs.csv"}};
    const report_outcome outcome = write_report(out.file("pagina"), page);
    ASSERT_TRUE(outcome.written) << outcome.error;
    const std::string html = out.read("pagina/index.html");
    EXPECT_NE(html.find("<a href=\"runs.csv\">Execucoes</a>"), std::string::npos);
    EXPECT_NE(html.find("Perdido <span class=\"absent\">(arquivo ausente: <code>nao-existe.csv</code>)"),
              std::string::npos);
    EXPECT_EQ(html.find("href=\"nao-existe.csv\""), std::string::npos);
    EXPECT_EQ(html.find("href=\"../runs.csv\""), std::string::npos);
    EXPECT_EQ(outcome.notes.size(), 2u);
}

TEST(ReportTable, RaggedRowsKeepEveryCellAndNumbersAlignRight) {
    scratch_dir out;
    report_page page;
    page.summary.columns = {"metodo", "gap"};
    page.summary.rows = {{"vns", "0.5"}, {"tabu", "n/d", "extra"}, {"sa"}};
    ASSERT_TRUE(write_report(out.path(), page).written);
    const std::string html = out.read("index.html");
    EXPECT_EQ(tables_in(html), (std::vector<std::vector<std::string>>{
                                   {"metodo", "gap", "", "vns", "0.5", "", "tabu", "n/d", "extra", "sa", "", ""}}));
    EXPECT_NE(html.find("<tr><td>vns</td><td class=\"num\">0.5</td><td></td></tr>"), std::string::npos);
}

// Counts in millions and an ERT never reached are numbers too: their columns,
// headers included, align right like the others.
TEST(ReportTable, CompactCountsAndInfAlignRight) {
    scratch_dir out;
    report_page page;
    page.summary.columns = {"metodo", "aval", "ERT", "nome"};
    page.summary.rows = {{"vns", "2.4M", "inf", "a1"}, {"tabu", "120", "3.5", "b"}, {"ag", "1.0G", "-", "c"}};
    ASSERT_TRUE(write_report(out.path(), page).written);
    const std::string html = out.read("index.html");
    EXPECT_NE(html.find("<tr><th scope=\"col\">metodo</th><th scope=\"col\" class=\"num\">aval</th>"
                        "<th scope=\"col\" class=\"num\">ERT</th><th scope=\"col\">nome</th></tr>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<tr><td>vns</td><td class=\"num\">2.4M</td><td class=\"num\">inf</td><td>a1</td></tr>"),
              std::string::npos);
}

TEST(WriteReport, RewritesAPageInOnePieceAndNamesWhatItCannotWrite) {
    scratch_dir out;
    report_page page;
    page.title = "Primeira";
    ASSERT_TRUE(write_report(out.path() + "/novo/dir", page).written);
    page.title = "Segunda";
    ASSERT_TRUE(write_report(out.path() + "/novo/dir", page).written);
    EXPECT_NE(out.read("novo/dir/index.html").find("<h1>Segunda</h1>"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(out.file("novo/dir")), fs::directory_iterator()), 1);

    out.write("arquivo", "x");
    const report_outcome outcome = write_report(out.file("arquivo"), page);
    EXPECT_FALSE(outcome.written);
    EXPECT_NE(outcome.error.find(out.file("arquivo")), std::string::npos) << outcome.error;
}

// A program's own writer gets every file the page writes, and its refusal of
// index.html leaves no page and its message.
TEST_F(ExamplePage, EveryFileGoesThroughTheWriterGiven) {
    std::set<std::string> written;
    report_parameters params = without_gnuplot();
    params.write_file = [&written](const std::string& path, const std::string& contents,
                                   std::string& error) {
        written.insert(fs::path(path).filename().string());
        if (fs::path(path).filename() == "index.html") {
            error = path + ": recusado";
            return false;
        }
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(contents.data(), 1, contents.size(), file);
        return std::fclose(file) == 0;
    };
    const report_outcome outcome = write(params);
    EXPECT_FALSE(outcome.written);
    EXPECT_NE(outcome.error.find("index.html: recusado"), std::string::npos) << outcome.error;
    EXPECT_FALSE(dir_.exists("index.html"));
    // The pictures' data and scripts; the CSVs are the example's own.
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        const fs::path name = entry.path().filename();
        if (name.extension() == ".dat" || name.extension() == ".gp") {
            EXPECT_EQ(written.count(name.string()), 1u) << name;
        }
    }
    EXPECT_EQ(written.count("instancia1_gaps.dat"), 1u);
    EXPECT_EQ(written.count("final_gaps.gp"), 1u);
}

}  // namespace

namespace {

TEST(RunProgram, ReturnsStatusAndOutputAndNeverWaitsPastItsLimit) {
    scratch_dir dir;
    const std::string sh = find_program("sh");
    ASSERT_FALSE(sh.empty());
    const struct {
        const char* name;
        std::string script;
        int limit;
        bool ignore_children;
        int status;
        bool timed_out;
        const char* output;
    } cases[] = {
        {"status and standard error", "echo erro >&2; exit 3", 30, false, 3, false, "erro"},
        {"runs too long", "sleep 30", 1, false, -1, true, ""},
        {"leaves a child holding the output", "sleep 30 & echo pronto", 30, false, 0, false, "pronto"},
        {"with SIGCHLD ignored", "echo fim", 30, true, -1, false, "fim"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void (*previous)(int) = c.ignore_children ? std::signal(SIGCHLD, SIG_IGN) : nullptr;
        // A run that waited for the wrong thing would end on the limit instead.
        const program_run run = run_program(sh, {"-c", c.script}, dir.path(), c.limit);
        if (c.ignore_children) std::signal(SIGCHLD, previous);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.timed_out, c.timed_out);
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
        EXPECT_EQ(listed_child_group_count(), 0) << "an ended program stays listed for the interrupt";
    }
    EXPECT_NE(run_program(sh, {"-c", "pwd"}, dir.path(), 30).output.find(dir.path()), std::string::npos);
}

}  // namespace
