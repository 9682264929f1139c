// The real binary against bad input and failing surroundings: instance files
// that are directories or have odd line ends, a tabu trace file that cannot be
// opened, standard output that cannot be written, and a long stream of random
// replies.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <random>

#include "runtime/io.h"
#include "runtime/run_context.h"
#include "support/menu_text.h"
#include "support/reports.h"
#include "support/test_support.h"
#include "support/text.h"
#include "support/tiny_instances.h"

namespace {

const std::string output_failure = "mochila: erro ao escrever na saida padrao\n";

std::vector<int> pattern(int modulus, int first) {
    std::vector<int> v(50);
    for (int i = 0; i < 50; i++) {
        v[i] = first + i % modulus;
    }
    return v;
}

// The tabu trace file made unusable: a directory of its name cannot be opened;
// a name that leads to a full device opens but loses every line written; a
// file size limit (ulimit -f) stops the lines past it; a named pipe that no
// one reads is refused rather than waited on.
enum class trace_fault { directory, full_device, size_limit, unread_pipe };

struct trace_case {
    const char* name;
    trace_fault fault;
};

void PrintTo(const trace_case& c, std::ostream* os) {
    *os << c.name;
}

const trace_case trace_cases[] = {{"is_a_directory", trace_fault::directory},
                                  {"cannot_be_written", trace_fault::full_device},
                                  {"over_the_size_limit", trace_fault::size_limit},
                                  {"a_pipe_without_reader", trace_fault::unread_pipe}};

class TabuTraceFile : public testing::TestWithParam<trace_case> {};

TEST_P(TabuTraceFile, ThatCannotBeUsedEndsTheRunWithItsMessageAndStatusOne) {
    std::vector<int> weights = pattern(7, 1);
    std::vector<int> benefits = pattern(5, 2);
    scratch_dir dir;
    dir.write_instance(weights, benefits);
    run_options options;
    switch (GetParam().fault) {
        case trace_fault::directory:
            ASSERT_EQ(mkdir_for_test(dir.file("valordefoBT.out")), 0);
            break;
        case trace_fault::full_device:
            ASSERT_EQ(symlink("/dev/full", dir.file("valordefoBT.out").c_str()), 0);
            break;
        case trace_fault::size_limit:
            // Standard output is a pipe, which the limit does not bound.
            options.file_size_limit = 0;
            break;
        case trace_fault::unread_pipe:
            ASSERT_EQ(mkfifo(dir.file("valordefoBT.out").c_str(), 0644), 0);
            options.watchdog_seconds = 60;
            break;
    }
    run_state start = expected_random_start(weights, benefits);
    ASSERT_NE(start.fo, 0);
    program_result r = run_mochila(dir, "1\n3\n5\n0\n", options);
    EXPECT_EQ(r.out, main_menu + initial_menu + random_start_report(start) + main_menu +
                         format("\nIniciando a Busca Tabu com fo = %lld\n", static_cast<long long>(start.fo)) +
                         format("peso dos objetos = %2lld inviabilidade = %lld \n", start.peso,
                                start.inviabilidade) +
                         "O arquivo valordefoBT.out nao pode ser aberto");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Files, TabuTraceFile, testing::ValuesIn(trace_cases),
                         [](const testing::TestParamInfo<trace_case>& info) {
                             return std::string(info.param.name);
                         });

// Where the console's text stood in a whole search's output when its trace
// line k was written: line 0 after the search's two opening lines, line i
// after iteration i's tabu list (before a new best's line), the last one
// after the loop.
std::size_t traced_at(const std::string& out, std::size_t k, std::size_t lines) {
    std::size_t opening = out.find("\nIniciando a Busca Tabu");
    std::size_t at = out.find('\n', out.find("peso dos objetos", opening)) + 1;
    if (k == 0) {
        return at;
    }
    if (k + 1 == lines) {
        return out.find("********** Melhor Solucao Obtida", at);
    }
    for (std::size_t i = 0; i < k; i++) {
        at = out.find("\ndelta do melhor vizinho", at) + 1;
    }
    std::size_t next_deltas = out.find("\ndelta = ", at);
    return std::min({out.find("\n****** fo_star", at),
                     next_deltas == std::string::npos ? next_deltas : next_deltas + 1,
                     out.find("********** Melhor Solucao Obtida", at)});
}

// Where two long texts first differ, for a failure message that fits a screen.
std::size_t first_difference(const std::string& a, const std::string& b) {
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()),
                                                  b.begin())
                                        .first -
                                    a.begin());
}

// A trace line that meets the file size limit: the run ends with the console's
// text as it was when that line was traced, then the message, as when each
// line was written at once, however late the line actually reaches the file;
// also when a second search, with all replies given at once, would have
// emptied the file before anyone could look.
TEST(TabuTraceFile, ALineThatFailsMidSearchEndsTheRunWhereItWasTraced) {
    std::vector<int> weights = pattern(7, 1);
    std::vector<int> benefits = pattern(5, 2);
    scratch_dir dir;
    dir.write_instance(weights, benefits);
    const std::string input = "1\n3\n5\n0\n";
    program_result whole = run_mochila(dir, input);
    ASSERT_EQ(whole.status, 0);
    const std::string trace = dir.read("valordefoBT.out");
    std::vector<std::size_t> starts = {0};
    for (std::size_t p = trace.find('\n'); p + 1 < trace.size(); p = trace.find('\n', p + 1)) {
        starts.push_back(p + 1);
    }
    const std::size_t lines = starts.size();
    ASSERT_GT(lines, 8u);
    ASSERT_NE(whole.out.find("****** fo_star"), std::string::npos) << "a search that improves";
    // Lines failing part-way and at their first byte; early, in the middle, last of the loop
    // and after it.
    for (std::size_t k : {std::size_t{1}, lines / 2, lines - 2, lines - 1}) {
        for (std::size_t into : {std::size_t{0}, std::size_t{3}}) {
            SCOPED_TRACE("line " + std::to_string(k) + ", " + std::to_string(into) + " bytes in");
            run_options limited;
            limited.file_size_limit = static_cast<long long>(starts[k] + into);
            std::string expected = whole.out.substr(0, traced_at(whole.out, k, lines)) +
                                   "O arquivo valordefoBT.out nao pode ser aberto";
            for (const std::string& replies : {input, std::string("1\n3\n5\n5\n0\n")}) {
                program_result r = run_mochila(dir, replies, limited);
                EXPECT_EQ(r.status, 1);
                EXPECT_TRUE(r.out == expected)
                    << r.out.size() << " bytes against " << expected.size()
                    << ", apart from byte " << first_difference(r.out, expected);
                EXPECT_EQ(dir.read("valordefoBT.out").size(), starts[k] + into);
            }
        }
    }
}

// A named pipe with a reader is written as a stream, opened once: the reader
// gets the lines a regular file would hold, and the session is the same.
TEST(TabuTracePipe, WithAReaderGetsTheTraceAsAStream) {
    std::vector<int> weights = pattern(7, 1);
    std::vector<int> benefits = pattern(5, 2);
    scratch_dir regular;
    regular.write_instance(weights, benefits);
    program_result to_file = run_mochila(regular, "1\n3\n5\n0\n");
    ASSERT_EQ(to_file.status, 0);
    std::size_t trace_lines = split_lines(regular.read("valordefoBT.out")).size();
    ASSERT_GT(trace_lines, 2u);

    scratch_dir dir;
    dir.write_instance(weights, benefits);
    ASSERT_EQ(mkfifo(dir.file("valordefoBT.out").c_str(), 0644), 0);
    // Open before the writer comes, as "cat valordefoBT.out &" would be; the
    // trace fits the pipe's buffer, so it is read once the run is over.
    int reader = open(dir.file("valordefoBT.out").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    run_options watched;
    watched.watchdog_seconds = 60;
    program_result r = run_mochila(dir, "1\n3\n5\n0\n", watched);
    std::string trace;
    char buffer[4096];
    for (ssize_t got = read(reader, buffer, sizeof buffer); got > 0;
         got = read(reader, buffer, sizeof buffer)) {
        trace.append(buffer, static_cast<std::size_t>(got));
    }
    close(reader);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, to_file.out);
    EXPECT_EQ(split_lines(trace).size(), trace_lines) << trace;
}

struct directory_case {
    const char* name;
    const char* directory;
    std::string message;
};

void PrintTo(const directory_case& c, std::ostream* os) {
    *os << c.name;
}

const directory_case directory_cases[] = {
    {"weights", "peso50.txt", "O Arquivo peso50.txt nao pode ser aberto.\n"},
    {"benefits", "beneficio50.txt", "O Arquivo beneficio50.txt nao pode ser aberto.\n"},
};

class InstancePathIsADirectory : public testing::TestWithParam<directory_case> {};

TEST_P(InstancePathIsADirectory, CannotBeOpened) {
    scratch_dir dir;
    dir.write_instance(pattern(7, 1), pattern(5, 2));
    std::remove(dir.file(GetParam().directory).c_str());
    ASSERT_EQ(mkdir_for_test(dir.file(GetParam().directory)), 0);
    program_result r = run_mochila(dir, "\n0\n");
    EXPECT_EQ(r.out, GetParam().message);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Files, InstancePathIsADirectory, testing::ValuesIn(directory_cases),
                         [](const testing::TestParamInfo<directory_case>& info) {
                             return std::string(info.param.name);
                         });

struct unwritable_case {
    const char* name;
    std::string input;
    bool with_instance;
};

void PrintTo(const unwritable_case& c, std::ostream* os) {
    *os << c.name;
}

// Output that fails at the first menu, in the middle of a trace larger than
// the buffer, and on the way out after a failure of its own.
const unwritable_case unwritable_cases[] = {
    {"at_the_first_menu", "0\n", true},
    {"inside_a_long_trace", "1\n1\n7\n7\n0\n", true},
    {"after_a_missing_file", "\n", false},
};

class UnwritableOutput : public testing::TestWithParam<unwritable_case> {};

TEST_P(UnwritableOutput, FullDeviceIsReportedOnStandardErrorWithStatusOne) {
    scratch_dir dir;
    if (GetParam().with_instance) {
        dir.write_instance(pattern(7, 1), pattern(5, 2));
    }
    run_options to_full_device;
    to_full_device.stdout_path = "/dev/full";
    program_result r = run_mochila(dir, GetParam().input, to_full_device);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, output_failure);
}

TEST_P(UnwritableOutput, SizeLimitIsReportedOnStandardErrorWithStatusOne) {
    scratch_dir dir;
    if (GetParam().with_instance) {
        dir.write_instance(pattern(7, 1), pattern(5, 2));
    }
    run_options limited;
    limited.stdout_path = dir.file("saida.txt");
    limited.file_size_limit = 0;
    program_result r = run_mochila(dir, GetParam().input, limited);
    EXPECT_EQ(r.status, 1) << "a run killed by SIGXFSZ shows as -1";
    EXPECT_EQ(r.err, output_failure);
}

TEST_P(UnwritableOutput, ClosedPipeIsReportedOnStandardErrorWithStatusOne) {
    scratch_dir dir;
    if (GetParam().with_instance) {
        dir.write_instance(pattern(7, 1), pattern(5, 2));
    }
    run_options reader_gone;
    reader_gone.reader_gone = true;
    reader_gone.watchdog_seconds = 60;
    program_result r = run_mochila(dir, GetParam().input, reader_gone);
    EXPECT_EQ(r.status, 1) << "a run killed by SIGPIPE shows as -1";
    EXPECT_EQ(r.err, output_failure);
}

// Closed at start: still a failure, and no file the menu opens takes its place.
TEST_P(UnwritableOutput, ClosedOutputIsReportedOnStandardErrorWithStatusOne) {
    scratch_dir dir;
    if (GetParam().with_instance) {
        dir.write_instance(pattern(7, 1), pattern(5, 2));
    }
    run_options closed;
    closed.closed = {STDOUT_FILENO};
    program_result r = run_mochila(dir, GetParam().input, closed);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, output_failure);
}

INSTANTIATE_TEST_SUITE_P(Sessions, UnwritableOutput, testing::ValuesIn(unwritable_cases),
                         [](const testing::TestParamInfo<unwritable_case>& info) {
                             return std::string(info.param.name);
                         });

TEST(OutputStream, AWriteThatFailsEndsTheRunThereAndThen) {
    // Not at the next flush: a long method would otherwise compute on for
    // nothing, its output lost.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    int status = -1;
    int written = 0;
    {
        run_context context(run_settings::console(output_sink::to_stream(full), nullptr));
        status = run_to_status([&]() {
            for (; written < 100000; written++) {
                out_printf("%s\n", "a line of the trace");
            }
        });
    }
    std::fclose(full);
    EXPECT_EQ(status, 1);
    EXPECT_LT(written, 100000);
}

std::string join(const std::vector<int>& values, const std::string& separator,
                 bool final_separator) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); i++) {
        text += std::to_string(values[i]);
        if (i + 1 < values.size() || final_separator) {
            text += separator;
        }
    }
    return text;
}

struct format_case {
    const char* name;
    std::string weights_text;
    std::string benefits_text;
    std::vector<int> weights;  // what the files must yield, zero-padded to 50
    std::vector<int> benefits;
};

void PrintTo(const format_case& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<int> w7 = pattern(7, 1);
const std::vector<int> b5 = pattern(5, 2);
const std::vector<int> zeros(50, 0);

const format_case format_cases[] = {
    {"crlf_line_ends", join(w7, "\r\n", true), join(b5, "\r\n", true), w7, b5},
    {"no_final_line_end", join(w7, "\n", false), join(b5, "\n", false), w7, b5},
    {"crlf_without_final_line_end", join(w7, "\r\n", false), join(b5, "\r\n", false), w7, b5},
    {"lone_carriage_returns", join(w7, "\r", true), join(b5, "\r", false), w7, b5},
    {"empty_weights_file", "", join(b5, "\n", true), zeros, b5},
    {"weights_file_of_line_ends_only", "\r\n\r\n\n", join(b5, "\n", true), zeros, b5},
    {"short_files_without_final_line_end",
     "30 40\r\n50",
     "7\r\n8\r\n9",
     {30, 40, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0,  0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

class InstanceFileFormats : public testing::TestWithParam<format_case> {};

TEST_P(InstanceFileFormats, YieldTheIntegersPresent) {
    const format_case& c = GetParam();
    scratch_dir dir;
    dir.write("peso50.txt", c.weights_text);
    dir.write("beneficio50.txt", c.benefits_text);
    run_state start = expected_random_start(c.weights, c.benefits);
    program_result r = run_mochila(dir, "1\n3\n0\n");
    EXPECT_EQ(r.out, main_menu + initial_menu + random_start_report(start) + main_menu);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Files, InstanceFileFormats, testing::ValuesIn(format_cases),
                         [](const testing::TestParamInfo<format_case>& info) {
                             return std::string(info.param.name);
                         });

TEST(InstanceFileFormats, EmptyBenefitsFileLeavesNoSolutionToImprove) {
    // Every benefit is 0 and the start cannot exceed the capacity, so its
    // objective is 0 and the guard answers as if no solution existed.
    scratch_dir dir;
    dir.write("peso50.txt", "1\n");
    dir.write("beneficio50.txt", "");
    std::vector<int> weights = zeros;
    weights[0] = 1;
    run_state start = expected_random_start(weights, zeros);
    ASSERT_EQ(start.fo, 0);
    program_result r = run_mochila(dir, "1\n3\n9\n0\n");
    EXPECT_EQ(r.out, main_menu + initial_menu + random_start_report(start) + main_menu + guard_6 +
                         main_menu);
    EXPECT_EQ(r.status, 0);
}

// One random reply: mostly menu choices, the rest junk of every kind. No
// reply contains the digit 0, so that no reply (nor what a pause leaves of
// one) can end the run before its input does, and none is 10, the VNS, whose
// 20 s run belongs elsewhere.
std::string random_reply(std::mt19937& engine) {
    static const char* const junk[] = {
        "abc",         "x",          "+",
        "-",           "+-3",        "--4",
        "3abc",        "4.5",        "99999999999999999999999",
        "-2147483649", "2147483649", "-3",
        "11",          "-11",        "7777",
        "\t",          " ",          "",
        "\r",          "\xff\xfe",
    };
    static const char* const separators[] = {"\n", "\n", "\n", " ", "\t", "\r\n", "\n\n"};
    std::uniform_int_distribution<int> kind(0, 9);
    std::string reply;
    if (kind(engine) < 6) {
        reply = std::to_string(std::uniform_int_distribution<int>(1, 9)(engine));
    } else {
        reply = junk[std::uniform_int_distribution<int>(
            0, static_cast<int>(std::size(junk)) - 1)(engine)];
    }
    return reply + separators[std::uniform_int_distribution<int>(
                       0, static_cast<int>(std::size(separators)) - 1)(engine)];
}

struct soak_case {
    const char* name;
    std::vector<int> weights;
    std::vector<int> benefits;
};

void PrintTo(const soak_case& c, std::ostream* os) {
    *os << c.name;
}

// Weightless items, items too heavy to ever fit, and items worth nothing.
std::vector<int> odd_weights() {
    std::vector<int> v(50);
    for (int i = 0; i < 50; i++) {
        v[i] = i % 5 == 0 ? 0 : (i % 7 == 0 ? 150 : 1 + i % 30);
    }
    return v;
}

std::vector<int> odd_benefits() {
    std::vector<int> v(50);
    for (int i = 0; i < 50; i++) {
        v[i] = i % 3 == 0 ? 0 : 1 + (i * 13) % 40;
    }
    return v;
}

class Soak : public testing::TestWithParam<soak_case> {};

TEST_P(Soak, ThousandsOfRandomRepliesEndCleanly) {
    scratch_dir dir;
    dir.write_instance(GetParam().weights, GetParam().benefits);
    std::mt19937 engine(20261222);
    std::string input;
    for (int i = 0; i < 3000; i++) {
        input += random_reply(engine);
    }
    run_options drained;
    drained.keep_last = 4096;
    // The watchdog only catches a hang: a sound run takes a small fraction of it.
    drained.watchdog_seconds = 600;
    program_result r = run_mochila(dir, input, drained);
    EXPECT_EQ(r.status, 0) << "-1 means a crash or a hang";
    EXPECT_EQ(r.err, "");
    // The run ended at the end of its input, at a menu that was waiting.
    EXPECT_TRUE(ends_with(r.out, "         Escolha: \n") ||
                ends_with(r.out, "                  escolha: \n"))
        << r.out;
}

INSTANTIATE_TEST_SUITE_P(Instances, Soak,
                         testing::Values(soak_case{"example", shipped_values("peso50.txt"),
                                                   shipped_values("beneficio50.txt")},
                                         soak_case{"odd_items", odd_weights(), odd_benefits()}),
                         [](const testing::TestParamInfo<soak_case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
