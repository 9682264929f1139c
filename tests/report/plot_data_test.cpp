#include "report/plot_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "methods/builtin_methods.h"
#include "report/gnuplot.h"
#include "report/page.h"
#include "support/test_support.h"

namespace {

const double undefined = std::nan("");

// Odd names, a method with nothing to draw and undefined values, for every script.
const std::vector<std::string> methods = {"vns", "com espaco", "aspas\"dentro", "descida_1", "vazio"};

TEST(PlotData, AMethodWithoutPointsKeepsItsBlockAndNamesStayOneField) {
    const std::string gaps = final_gaps_data(methods, {{0.0, 1.5}, {undefined}, {2.0}, {0.25}, {}});
    EXPECT_EQ(gaps,
              "# metodo gap_final_percentual\n"
              "\"vns\" 0\n\"vns\" 1.5\n\n\n"
              "\"com espaco\" NaN\n\n\n"
              "\"aspas dentro\" 2\n\n\n"
              "\"descida_1\" 0.25\n\n\n"
              "\"vazio\" NaN\n\n\n");
    EXPECT_EQ(plot_name("a\nb\tc\x7F"), "\"a b c \"");
}

TEST(PlotData, EachScriptDrawsItsFileAsSvgAndPng) {
    const std::string gnuplot = find_program("gnuplot");
    if (gnuplot.empty()) GTEST_SKIP() << "gnuplot nao encontrado";
    const std::vector<std::vector<quartile_point>> curves = {
        {{1, 20, 30, 40}, {10, 5, 8, 12}, {1000, 0, 0.5, 1}},
        {{0, 50, 50, 50}, {1, 25, 30, 35}, {100, 1, 2, 3}},
        {{1, undefined, undefined, undefined}, {50, 3, 4, 5}},
        {{1, 10, 10, 10}, {20000, 2, 2, 2}},
        {}};
    const std::vector<std::vector<ecdf_point>> steps = {
        {{1, 0}, {10, 0.5}, {1000, 1}}, {{1, 0.1}, {1000, 0.2}}, {{3, 0.3}, {1000, 0.3}}, {{1, 0}, {1000, 0.9}}, {}};
    const struct {
        const char* script;
        std::string data;
    } cases[] = {
        {"final_gaps.gp", final_gaps_data(methods, {{0.0, 1.5, 2.5}, {undefined, 3}, {0.5}, {4, 4, 4}, {}})},
        {"convergence.gp", convergence_data(methods, curves)},
        {"ecdf.gp", ecdf_data(methods, steps)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        scratch_dir dir;
        dir.write("dados.dat", c.data);
        for (const char* format : {"svg", "png"}) {
            const std::string out = std::string("figura.") + format;
            const std::vector<gnuplot_variable> variables = {
                {"dados", "dados.dat", true}, {"formato", format, true}, {"saida", out, true}};
            const program_run run = run_program(
                gnuplot, {"-e", gnuplot_definitions(variables), std::string(MOCHILA_PLOTS_DIR) + "/" + c.script},
                dir.path(), 60);
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_GT(dir.read(out).size(), 1000u) << format;
        }
        const std::string svg = dir.read("figura.svg");
        for (const char* name : {"vns", "com espaco", "aspas dentro", "descida_1"}) {
            EXPECT_NE(svg.find(std::string(">") + name + "<"), std::string::npos) << name;
        }
        EXPECT_EQ(dir.read("figura.png").compare(1, 3, "PNG"), 0);
    }
}

// How a method looks in a picture: its line's colour and dashes, its marker.
struct look {
    std::string colour;
    std::string dashes;  // empty for a solid line
    std::string marker;  // the SVG's point symbol
    bool operator==(const look& o) const {
        return colour == o.colour && dashes == o.dashes && marker == o.marker;
    }
};

// The text of the first attribute name='...' in text from at on, before limit.
std::string attribute_in(const std::string& text, const std::string& name, std::size_t at,
                         std::size_t limit) {
    const std::size_t found = text.find(name + "='", at);
    if (found == std::string::npos || found >= limit) return "";
    const std::size_t start = found + name.size() + 2;
    return text.substr(start, text.find('\'', start) - start);
}

// Each key entry of an SVG that gnuplot drew: its title and the look of its sample.
std::map<std::string, look> looks_in_key(const std::string& svg) {
    std::map<std::string, look> looks;
    const std::string group = "<g id=\"gnuplot_plot_";
    for (std::size_t at = svg.find(group); at != std::string::npos;) {
        const std::size_t next = svg.find(group, at + 1);
        const std::size_t limit = next == std::string::npos ? svg.size() : next;
        const std::size_t title = svg.find("<title>", at) + 7;
        const std::string name = svg.substr(title, svg.find("</title>", title) - title);
        const std::size_t path = svg.find("<path ", title);
        if (name.compare(0, 13, "gnuplot_plot_") != 0 && path < limit) {
            const std::size_t path_end = svg.find("/>", path);
            looks[name] = {attribute_in(svg, "stroke", path, path_end),
                           attribute_in(svg, "stroke-dasharray", path, path_end),
                           attribute_in(svg, "xlink:href", path, limit)};
        }
        at = next;
    }
    return looks;
}

// Every marker drawn, as its symbol and colour (after the symbols' definitions).
std::set<std::pair<std::string, std::string>> markers_drawn(const std::string& svg) {
    std::set<std::pair<std::string, std::string>> markers;
    for (std::size_t at = svg.find("<use xlink:href='#gpPt", svg.find("</defs>")); at != std::string::npos;
         at = svg.find("<use xlink:href='#gpPt", at + 1)) {
        const std::size_t end = svg.find("/>", at);
        markers.insert({attribute_in(svg, "xlink:href", at, end), attribute_in(svg, "color", at, end)});
    }
    return markers;
}

// The five pictures of these methods, each as SVG, keyed by script.
std::map<std::string, std::string> draw_all(const std::string& gnuplot,
                                            const std::vector<std::string>& names) {
    std::vector<std::vector<double>> gaps;
    std::vector<std::vector<quartile_point>> curves;
    std::vector<std::vector<ecdf_point>> steps;
    std::string cd = std::to_string(names.size()) + " 4 2.5 0.05 0\n\n\n";
    std::string runs = "method,seed,start,fo\n";
    for (std::size_t m = 0; m < names.size(); ++m) {
        const double d = static_cast<double>(m);
        gaps.push_back({d, d + 0.5, d + 1});
        curves.push_back({{1, 50, 60, 70}, {100, 5 + d, 6 + d, 7 + d}, {10000, d, d + 1, d + 2}});
        // All alike: every method's markers must still show.
        steps.push_back({{1, 0}, {100, 0.3}, {10000, 0.5}});
        cd += plot_name(names[m]) + " " + std::to_string(1.0 + d / 2) + "\n";
        for (int r = 0; r < 3; ++r) {
            runs += names[m] + "," + std::to_string(r) + ",gulosa," + std::to_string(100 + r) + "\n";
        }
    }
    const std::map<std::string, std::string> data = {{"final_gaps.gp", final_gaps_data(names, gaps)},
                                                     {"convergence.gp", convergence_data(names, curves)},
                                                     {"ecdf.gp", ecdf_data(names, steps)},
                                                     {"cd_diagram.gp", cd},
                                                     {"runs.gp", runs}};
    std::map<std::string, std::string> svgs;
    for (const auto& [script, text] : data) {
        scratch_dir dir;
        dir.write("dados.dat", text);
        std::vector<gnuplot_variable> variables = {
            {"dados", "dados.dat", true}, {"formato", "svg", true}, {"saida", "figura.svg", true}};
        if (script == "runs.gp") variables.push_back({"otimo", "103", false});
        const program_run run = run_program(
            gnuplot, {"-e", gnuplot_definitions(variables), std::string(MOCHILA_PLOTS_DIR) + "/" + script},
            dir.path(), 60);
        EXPECT_EQ(run.status, 0) << script << ": " << run.output;
        svgs[script] = dir.read("figura.svg");
    }
    return svgs;
}

// A method's look comes from its place among the known methods, not from its
// place in the batch: ten methods in ten looks that differ in colour, dashes
// and marker, the same in every picture and in a batch of some of them in
// another order; a method the list does not know gets a look of its own.
TEST(PlotData, EachMethodKeepsOneLookOfItsOwnInEveryPicture) {
    const std::string gnuplot = find_program("gnuplot");
    if (gnuplot.empty()) GTEST_SKIP() << "gnuplot não encontrado";
    // The scripts' list holds the table's methods at their places (one added
    // to the table since may be missing from it, and then looks like no other).
    const std::string styles = read_text_file(std::string(MOCHILA_PLOTS_DIR) + "/method_styles.gp");
    const std::size_t quote = styles.find("conhecidos = '") + 14;
    std::istringstream listed(styles.substr(quote, styles.find('\'', quote) - quote));
    std::vector<std::string> all;
    for (std::string name; listed >> name;) all.push_back(name);
    ASSERT_EQ(all.size(), 10u);
    ASSERT_LE(all.size(), builtin_methods().size());
    for (std::size_t m = 0; m < all.size(); ++m) EXPECT_EQ(all[m], builtin_methods()[m].name);

    std::map<std::string, look> known = looks_in_key(draw_all(gnuplot, all)["ecdf.gp"]);
    ASSERT_EQ(known.size(), all.size());
    std::set<std::string> colours, dashes, markers;
    for (const auto& [name, l] : known) {
        colours.insert(l.colour);
        dashes.insert(l.dashes);
        markers.insert(l.marker);
    }
    EXPECT_EQ(colours.size(), all.size());
    EXPECT_EQ(dashes.size(), all.size());
    EXPECT_EQ(markers.size(), all.size());

    const std::vector<std::vector<std::string>> batches = {
        all, {"vns", "tabu", "descida1", "ag"}, {"sa"}, {"grasp", "novo", "vnd", "outro"}};
    for (const std::vector<std::string>& batch : batches) {
        SCOPED_TRACE(batch.size() == 1 ? batch[0] : batch[0] + ", " + batch[1] + ", ...");
        std::map<std::string, std::string> svgs = draw_all(gnuplot, batch);
        std::set<std::pair<std::string, std::string>> expected;
        std::map<std::string, look> unknown;
        for (const std::string& name : batch) {
            if (known.count(name) != 0) expected.insert({known[name].marker, known[name].colour});
        }
        for (const char* script : {"convergence.gp", "ecdf.gp"}) {
            SCOPED_TRACE(script);
            std::map<std::string, look> drawn = looks_in_key(svgs[script]);
            for (const std::string& name : batch) {
                ASSERT_EQ(drawn.count(name), 1u) << name;
                if (known.count(name) != 0) {
                    EXPECT_EQ(drawn[name], known[name]) << name;
                } else {
                    EXPECT_EQ(colours.count(drawn[name].colour), 0u) << name;
                    unknown[name] = drawn[name];
                    expected.insert({drawn[name].marker, drawn[name].colour});
                }
            }
        }
        if (unknown.size() == 2) {
            EXPECT_NE(unknown["novo"].colour, unknown["outro"].colour);
        }
        // Where no key says which is which, the markers drawn are those of
        // the batch's methods and no other.
        for (const auto& [script, svg] : svgs) {
            EXPECT_EQ(markers_drawn(svg), expected) << script;
        }
    }
}

}  // namespace
