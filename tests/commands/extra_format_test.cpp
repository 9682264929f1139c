// A format added from outside: its row given to the batch program's entry
// after the built-in ones. --format's values and help and --instance's help
// take it, a file of it is told by its content and runs like any other, and
// a wrong one is refused with its reader's message.
#include "commands/extra_format.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "methods/builtin_methods.h"
#include "outputs/builtin_outputs.h"
#include "support/experiments_support.h"
#include "support/text.h"

namespace {

// The help's words on one line, as wrapping leaves them.
std::string words(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    std::string joined;
    while (in >> word) {
        joined += (joined.empty() ? "" : " ") + word;
    }
    return joined;
}

// Each test gets its own folder holding one valid pair file, and a program whose format table has
// the extra row. Tests that need the plain program pass builtin_methods() in place of parts.
class ExtraFormat : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("items.txt", "# mochila pairs\ncapacity 20\n10:9\n7:5\n3:8\n12:11\n6:4\n");
    }

    scratch_dir dir;
    // Must stay declared above parts: members are initialised in declaration order, and parts is
    // built from this list.
    const format_list formats = with_pairs();
    const program_parts parts{builtin_methods(), formats, builtin_outputs()};
};

TEST_F(ExtraFormat, IsInTheHelpOfFormatAndOfInstance) {
    program_result help = run_batch_program(parts, dir, {"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    const std::string text = words(help.out);
    EXPECT_NE(text.find("collection (colecao), two-files (os dois arquivos de --weights e "
                        "--benefits) ou pairs (pares beneficio:peso) (padrao: detectado pelo "
                        "conteudo)"),
              std::string::npos)
        << help.out;
    EXPECT_NE(text.find("no formato de arquivo unico, de colecao ou de pares beneficio:peso, ou "
                        "uma pasta"),
              std::string::npos);
    // The control: without the added row the help must not mention the name, which shows that the
    // matches above come from the table.
    EXPECT_EQ(run_batch_program(builtin_methods(), dir, {"--help"}).out.find("pairs"),
              std::string::npos);
}

TEST_F(ExtraFormat, IsToldByItsContentAndRunsAsGiven) {
    const std::vector<std::string> batch = {"--instance", "items.txt", "--methods", "descida1",
                                            "--runs",     "3",         "--csv",     "out.csv"};
    program_result detected = run_batch_program(parts, dir, batch);
    ASSERT_EQ(detected.status, 0) << detected.err;
    // The expected penalty equals the sum of the weights, the numbers after each colon: 9 + 5 + 8
    // + 11 + 4 = 37. The benefits before the colons add up to 38.
    EXPECT_EQ(split_lines(detected.out).at(0),
              "Instancia: items.txt, 5 itens, capacidade 20, penalidade 37");
    // One method and three runs give three rows, each with the name read_pairs took from the file.
    EXPECT_EQ(csv_column(dir.read("out.csv"), "instance"),
              (std::vector<std::string>{"items.txt", "items.txt", "items.txt"}));

    std::vector<std::string> named = batch;
    named.insert(named.end(), {"--format", "pairs"});
    program_result given = run_batch_program(parts, dir, named);
    ASSERT_EQ(given.status, 0) << given.err;
    // Times vary between runs, so they are left out; the rest must match whether the format was
    // detected or named.
    EXPECT_EQ(table_without_times(given.out), table_without_times(detected.out));

    // The same arguments fail without the row, and the message lists just the built-in names. A
    // bad option value ends with status 2, a bad file with 1.
    program_result unknown = run_batch_program(builtin_methods(), dir, named);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("valor invalido para --format: 'pairs' (esperado single, "
                               "collection ou two-files)"),
              std::string::npos)
        << unknown.err;
}

TEST_F(ExtraFormat, AWrongFileIsRefusedWithItsReadersMessage) {
    struct refused {
        std::vector<std::string> args;
        std::string message;
    };
    // The fourth line has no colon, so parse_field is not called for it and the reader's general
    // message is expected.
    dir.write("bad.txt", "# mochila pairs\ncapacity 20\n10:9\n7-5\n");
    dir.write("single.txt", "2 10\n5 3\n4 2\n");
    const refused cases[] = {
        {{"--instance", "bad.txt"}, "bad.txt:4: esperado \"beneficio:peso\""},
        {{"--instance", "single.txt", "--format", "pairs"},
         "single.txt:1: esperada a linha \"# mochila pairs\""},
    };
    for (const refused& c : cases) {
        program_result r = run_batch_program(parts, dir, c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "mochila-experimentos: " + c.message + "\n");
    }
}

}  // namespace
