#include "analysis/text_table.h"

#include <sstream>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A table of methods and values of the given widths: its rows read back word
// by word, each part within the width and opening with the method.
struct table_case {
    const char* what;
    std::vector<std::string> titles;
    std::vector<std::size_t> widths;
    std::vector<std::vector<std::string>> rows;
    std::size_t parts;
};

TEST(TextTable, CellsNeverTouchAndEachPartFits) {
    const std::vector<table_case> cases = {
        {"values wider than their columns",
         {"metodo", "aval", "melhor", "media", "desvio", "pior"},
         {14, 6, 7, 8, 7, 7},
         {{"descida1", "1.2M", "-3250805710", "-5781348291.8", "2360903061.8", "-11003361274"},
          {"ag", "5000", "12", "3.0", "0.0", "-1"}},
         1},
        {"two wide negative means side by side",
         {"metodo", "aval. media", "ERT otimo", "taxa"},
         {16, 11, 10, 5},
         {{"ag", "-124834247249.3", "-124834247249.3", "100%"}},
         1},
        {"a table that breaks in two",
         {"metodo", "1", "10", "100", "1000", "10000", "100000", "1000000"},
         {16, 12, 12, 12, 12, 12, 12, 12},
         {{"nao-ascendente", "-124834247249.3", "-124834247249.3", "-98.5", "0.0", "1.0", "2.0", "3.0"},
          {"vns", "1.0", "2.0", "3.0", "4.0", "5.0", "6.0", "-99999999999999.9"}},
         2},
        {"a label wider than its column, in every part",
         {"metodo", "a", "b", "c", "d", "e", "f", "g", "h", "i"},
         {4, 12, 12, 12, 12, 12, 12, 12, 12, 12},
         {{"um-nome-de-metodo-comprido", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
         3},
        {"a short row leaves cells blank", {"metodo", "exec", "aval"}, {6, 4, 4}, {{"tabu", "0"}, {"sa", "3", "9"}}, 1},
    };
    for (const table_case& c : cases) {
        text_table table;
        for (std::size_t k = 0; k < c.titles.size(); ++k) table.columns.push_back({c.titles[k], c.widths[k]});
        table.rows = c.rows;
        const std::string text = format_table(table);
        std::vector<std::vector<std::string>> parts(1);
        for (const std::string& line : lines_of(text)) {
            EXPECT_LE(line.size(), console_width) << c.what << ": " << line;
            EXPECT_EQ(line.find_last_not_of(' ') + 1, line.size()) << c.what << ": a blank at the end";
            if (line.empty())
                parts.emplace_back();
            else
                parts.back().push_back(line);
        }
        ASSERT_EQ(parts.size(), c.parts) << c.what << "\n" << text;
        // The words of each part's rows are the cells of its columns, in order.
        std::vector<std::vector<std::string>> read(c.rows.size());
        for (const std::vector<std::string>& part : parts) {
            ASSERT_EQ(part.size(), c.rows.size() + 1) << c.what;
            EXPECT_EQ(words_of(part[0])[0], "metodo") << c.what;
            const std::size_t columns = words_of(part[0]).size() - 1;
            for (std::size_t r = 0; r < c.rows.size(); ++r) {
                const std::vector<std::string> words = words_of(part[r + 1]);
                ASSERT_FALSE(words.empty()) << c.what;
                EXPECT_EQ(words[0], c.rows[r][0]) << c.what << ": the method opens every part";
                read[r].insert(read[r].end(), words.begin() + 1, words.end());
                // Right-aligned: each row ends where its header does, unless its last cells are blank.
                if (words.size() == columns + 1) {
                    EXPECT_EQ(part[r + 1].size(), part[0].size()) << c.what;
                }
            }
        }
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(read[r], std::vector<std::string>(c.rows[r].begin() + 1, c.rows[r].end())) << c.what;
    }
}

TEST(TextTable, ValuesThatFitKeepTheLeastWidths) {
    text_table table;
    table.columns = {{"metodo", 14}, {"aval", 6}, {"gap%", 5}};
    table.rows = {{"tabu", "120", "0.85"}, {"vns*", "1.2M", "-"}};
    EXPECT_EQ(format_table(table),
              "metodo           aval  gap%\n"
              "tabu              120  0.85\n"
              "vns*             1.2M     -\n");
}

}  // namespace
