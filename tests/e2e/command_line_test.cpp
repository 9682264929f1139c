// The menu program's command line: --help and --version answer and exit, one
// instance file is the menu on it, any other argument is refused before a file
// is read, and no argument at all is the menu as ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/text.h"
#include "mochila/version.h"

namespace {

struct argument_case {
    std::vector<std::string> args;
    int status;
    const char* out_start;  // what standard output starts with
    const char* err;        // all of standard error
};

void PrintTo(const argument_case& c, std::ostream* os) {
    *os << quoted_arguments(c.args);
}

class ConsoleArguments : public ::testing::TestWithParam<argument_case> {};

// The instance files are present, so a refusal cannot be a file's failure and
// an answer shows that the menu did not start.
TEST_P(ConsoleArguments, AreAnsweredWithoutTheMenu) {
    const argument_case& c = GetParam();
    scratch_dir dir;
    dir.write_instance({1, 2}, {3, 4});
    program_result r = run_binary(MOCHILA_BINARY, c.args, dir, "1\n1\n0\n");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out.substr(0, std::string(c.out_start).size()), c.out_start) << r.out;
    if (c.status != 0) {
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(r.out.find("Escolha"), std::string::npos);
    EXPECT_EQ(r.err, c.err);
}

const std::string version_line = std::string("mochila ") + mochila_version + "\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleArguments,
    ::testing::Values(
        argument_case{{"--help"}, 0, "Uso: mochila [ARQUIVO]\n", ""},
        argument_case{{"-h"}, 0, "Uso: mochila [ARQUIVO]\n", ""},
        argument_case{{"--version"}, 0, version_line.c_str(), ""},
        argument_case{{"-V"}, 0, version_line.c_str(), ""},
        argument_case{{"--bogus"},
                      2,
                      "",
                      "mochila: argumento invalido: '--bogus'\nUse mochila --help para ver o uso.\n"},
        argument_case{{"a.txt", "b.txt"},
                      2,
                      "",
                      "mochila: argumento invalido: 'a.txt'\n"
                      "Use mochila --help para ver o uso.\n"},
        argument_case{{"--help", "extra"},
                      2,
                      "",
                      "mochila: argumento invalido: 'extra'\nUse mochila --help para ver o uso.\n"},
        argument_case{{""},
                      2,
                      "",
                      "mochila: argumento invalido: ''\nUse mochila --help para ver o uso.\n"}),
    [](const ::testing::TestParamInfo<argument_case>& info) {
        return arguments_test_name(info.index, info.param.args);
    });

TEST(ConsoleHelp, SaysWhereTheFilesAreReadAndHowToScriptTheMenu) {
    scratch_dir dir;
    program_result r = run_binary(MOCHILA_BINARY, {"--help"}, dir, "");
    for (const char* part : {"peso50.txt", "beneficio50.txt", "diretorio",
                             "printf '1\\n1\\n5\\n0\\n' | mochila", "--version"}) {
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    }
}

// Without arguments a missing file is reported as ever: on standard output,
// after which the program waits for one key and ends with status 1.
TEST(ConsoleHelp, WithoutArgumentsAMissingFileKeepsItsMessage) {
    scratch_dir dir;
    program_result r = run_binary(MOCHILA_BINARY, {}, dir, "\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "O Arquivo peso50.txt nao pode ser aberto.\n");
    EXPECT_EQ(r.err, "");
}

// The menu on an instance file: its own n and capacity, and on a failure the
// reader's message, one pause and status 1, as for the two files.
TEST(ConsoleInstanceFile, IsTheMenusInstanceOrItsFailure) {
    struct file_case {
        const char* contents;
        const char* out;  // the whole output when it fails, its start otherwise
        int status;
    };
    const file_case cases[] = {
        // Greedy start: 2 items, capacity 3; both fit, benefit 9.
        {"2 3\n4 1\n5 2\n", "", 0},
        {"one\nn 1\nc 1\nz 1\ntime 0\n1,1,1,1\n---\ntwo\nn 1\nc 1\nz 1\ntime 0\n1,1,1,1\n---\n",
         "i.txt: a colecao tem 2 instancias; o menu le uma so.\n", 1},
        {"2 3\n4 1\n5 x\n", "i.txt:3: peso: esperado um inteiro, encontrado \"x\"\n", 1},
        {"1 3\n4 1\n", "i.txt: a instancia tem 1 item; os metodos precisam de ao menos 2.\n", 1},
        {"2 9223372036854775807\n4 2147483647\n5 2147483647\n", "", 0},
        // Past 64 bits the menu runs in 128.
        {"2 0\n2147483647 2147483647\n2147483647 2147483647\n", "", 0},
        // W * W + B exactly 2^63 - 1, then one more.
        {"3 0\n2147483647 2147483647\n2147483647 889516852\n1633559512 0\n", "", 0},
        {"3 0\n2147483647 2147483647\n2147483647 889516852\n1633559513 0\n", "", 0},
    };
    for (const file_case& c : cases) {
        scratch_dir dir;
        dir.write("i.txt", c.contents);
        // The failure's pause takes the first line end; the menu takes the rest.
        program_result r = run_binary(MOCHILA_BINARY, {"i.txt"}, dir, "\n1\n1\n0\n");
        EXPECT_EQ(r.status, c.status) << c.contents;
        EXPECT_EQ(r.err, "");
        if (c.status != 0) {
            EXPECT_EQ(r.out, c.out);
        } else {
            EXPECT_NE(r.out.find("Escolha"), std::string::npos) << r.out;
        }
    }
    scratch_dir dir;
    dir.write("i.txt", cases[0].contents);
    program_result r = run_binary(MOCHILA_BINARY, {"i.txt"}, dir, "1\n1\n0\n");
    EXPECT_NE(r.out.find("funcao objetivo =   9"), std::string::npos) << r.out;
}

}  // namespace
