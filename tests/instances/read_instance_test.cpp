#include "instances/read_instance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "support/test_support.h"

namespace {

const std::string single_text = "2 10\n5 3\n4 2\n";
const std::string collection_text = "k\nn 1\nc 5\nz 4\ntime 0\n1,4,2,1\n---\n";

// A row of the built-in table by name; nullptr for "" (detected by content).
const instance_format* builtin(const std::string& name) {
    return name.empty() ? nullptr : find_format(builtin_formats(), name);
}

struct detect_case {
    const char* name;
    std::string contents;
    std::string expected;  // the format's name; "" for none
};

// The case's name in the test log, in place of its bytes.
void PrintTo(const detect_case& c, std::ostream* os) {
    *os << c.name;
}

const detect_case detect_cases[] = {
    {"single", single_text, "single"},
    {"single_after_mark_and_blank_lines", "\xEF\xBB\xBF\n\n" + single_text,
     "single"},
    {"single_with_negative_n", "-2 10\n", "single"},
    {"collection", collection_text, "collection"},
    {"collection_with_a_numeric_name", "1\r\n\r\nn 1\r\n", "collection"},
    // A weights file of the two-file format looks like the start of a single file.
    {"two_file_weights", "3\n4\n5\n", "single"},
    {"text", "pesos:\n1 2\n", ""},
    {"empty", "", ""},
    {"blank", " \r\n\t\n", ""},
};

class DetectFormat : public testing::TestWithParam<detect_case> {};

TEST_P(DetectFormat, ByTheFirstLines) {
    const instance_format* found = detect_format(builtin_formats(), GetParam().contents);
    EXPECT_EQ(found == nullptr ? "" : found->name, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, DetectFormat, testing::ValuesIn(detect_cases),
                         [](const testing::TestParamInfo<detect_case>& info) {
                             return std::string(info.param.name);
                         });

TEST(ReadInstance, AutomaticReadsEitherFormat) {
    std::vector<instance_data> out;
    std::string error;
    ASSERT_TRUE(read_instance_bytes(single_text, "s.txt", builtin_formats(), nullptr, out, error));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].weights, (std::vector<int>{3, 2}));
    ASSERT_TRUE(
        read_instance_bytes(collection_text, "c.txt", builtin_formats(), nullptr, out, error));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "k");
    EXPECT_EQ(out[0].known_optimum, 4);
}

TEST(ReadInstance, RefusesWhatNoFormatOrTheFormatGivenFits) {
    struct refused {
        std::string contents;
        std::string format;  // "": detected
        std::string expected;
    };
    const refused cases[] = {
        {"", "", "f.txt:1: arquivo vazio"},
        {"\n\npesos:\n", "",
         "f.txt:3: formato nao reconhecido: nem arquivo unico (\"n C\" e linhas \"beneficio "
         "peso\") "
         "nem colecao (nome e \"n N\", \"c C\", ...)"},
        {collection_text, "single",
         "f.txt:1: n: esperado um inteiro, encontrado \"k\""},
        {single_text, "collection", "f.txt:2: esperada a linha \"n <inteiro>\""},
        {single_text, "two-files", "f.txt: o formato two-files nao se le de um arquivo so"},
    };
    for (const refused& c : cases) {
        std::vector<instance_data> out(2);
        std::string error;
        EXPECT_FALSE(read_instance_bytes(c.contents, "f.txt", builtin_formats(), builtin(c.format),
                                         out, error));
        EXPECT_EQ(error, c.expected);
        EXPECT_TRUE(out.empty());
    }
}

TEST(ReadInstance, FromAFileNamedAsGiven) {
    scratch_dir dir;
    dir.write("inst.txt", single_text + "1 1\n");
    std::vector<instance_data> out;
    std::string error;
    ASSERT_TRUE(read_instance_file(dir.file("inst.txt"), builtin_formats(), nullptr, out, error))
        << error;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "inst.txt");
    EXPECT_EQ(out[0].known_optimum, 9);

    dir.write("bad.txt", "2 10\n5 3\n");
    EXPECT_FALSE(read_instance_file(dir.file("bad.txt"), builtin_formats(), builtin("single"), out,
                                    error));
    EXPECT_EQ(error, dir.file("bad.txt") + ":2: fim do arquivo apos 1 de 2 itens");

    for (const char* name : {"missing.txt", "."}) {
        EXPECT_FALSE(read_instance_file(dir.file(name), builtin_formats(), nullptr, out, error));
        EXPECT_EQ(error, dir.file(name) + ": o arquivo nao pode ser aberto");
    }
}

// A file is read up to its bound and no further: a regular file over it is
// refused by its size, a stream (a pipe, /dev/zero) as it comes.
TEST(ReadFileBytes, StopsAtItsBoundWithAClearRefusal) {
    const std::size_t limit = 200000;  // past a pipe's buffer, so that a stream comes in pieces
    scratch_dir dir;
    dir.write("at.txt", std::string(limit, '7'));
    dir.write("over.txt", std::string(limit + 1, '7'));
    struct bound_case {
        const char* name;
        std::string path;
        std::size_t piped;  // bytes sent through a pipe instead; 0 for none
        bool read;
    } cases[] = {
        {"regular_file_at_the_bound", dir.file("at.txt"), 0, true},
        {"regular_file_over_it", dir.file("over.txt"), 0, false},
        {"pipe_at_the_bound", "", limit, true},
        {"pipe_over_it", "", limit + 1, false},
        {"endless_device", "/dev/zero", 0, false},
    };
    for (const bound_case& c : cases) {
        SCOPED_TRACE(c.name);
        int ends[2] = {-1, -1};
        std::thread writer;
        std::string path = c.path;
        if (c.piped > 0) {
            ASSERT_EQ(pipe(ends), 0);
            path = "/proc/self/fd/" + std::to_string(ends[0]);
            writer = std::thread([&]() {
                std::string bytes(c.piped, '7');
                for (std::size_t done = 0; done < bytes.size();) {
                    ssize_t n = write(ends[1], bytes.data() + done, bytes.size() - done);
                    if (n <= 0) break;  // the reader stopped at the bound
                    done += static_cast<std::size_t>(n);
                }
                close(ends[1]);
            });
        }
        std::string bytes;
        std::string error;
        bool read = read_file_bytes(path, bytes, error, limit);
        if (c.piped > 0) {
            close(ends[0]);
            writer.join();
        }
        EXPECT_EQ(read, c.read) << error;
        if (c.read) {
            EXPECT_EQ(bytes, std::string(limit, '7'));
        } else {
            EXPECT_EQ(error, path + ": o arquivo passa de 200000 bytes, o maximo de um arquivo de "
                                    "instancia");
            EXPECT_TRUE(bytes.empty());
        }
    }
}

}  // namespace
