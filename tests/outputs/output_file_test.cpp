// Result files written through a temporary and a rename, or as a stream:
// what each kind of destination gets, and what is left behind when writing
// fails or the program is interrupted.
#include "outputs/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <thread>

#include "engine/interrupt_cleanup.h"
#include "support/experiments_support.h"

namespace {

// Both inputs get this same text, so what tells them apart in the tests is the file, not the
// content.
const std::string weights_text = "3\n5\n";
const std::string previous_text = "resultado anterior\n";

// A folder with two inputs and the results of an earlier batch.
struct fixture {
    scratch_dir dir;
    fixture() {
        dir.write("peso.txt", weights_text);
        dir.write("beneficio.txt", weights_text);
        dir.write("anterior.csv", previous_text);
    }
    // The paths handed to open_output as files the run reads, which a destination must not
    // coincide with.
    std::vector<std::string> inputs() const {
        return {dir.file("peso.txt"), dir.file("beneficio.txt")};
    }
    void expect_inputs_unchanged() const {
        EXPECT_EQ(dir.read("peso.txt"), weights_text);
        EXPECT_EQ(dir.read("beneficio.txt"), weights_text);
    }
};

// One destination and what opening it must give. The message is looked up only when the opening is
// refused, and the final folder listing only for a replace destination that was committed.
struct destination_case {
    const char* name;
    // Prepares the destination in the fixture and names it.
    std::function<std::string(const fixture&)> make;
    // In the cases below, 2 means the destination is one of the inputs and 1 that it cannot be
    // opened for another reason.
    int status;  // 0 when it opens
    const char* message;
    // For a refused case this still matters: it decides whether the test may read the destination
    // beforehand.
    output_mode mode;
    // What the folder holds afterwards, when the case opens and commits.
    std::vector<std::string> after;
};

void PrintTo(const destination_case& c, std::ostream* os) {
    *os << c.name;
}

// In alphabetical order, because the comparison with folder_entries is sensitive to order.
const std::vector<std::string> untouched = {"anterior.csv", "beneficio.txt", "peso.txt"};

const destination_case destination_cases[] = {
    {"new_file",
     [](const fixture& f) { return f.dir.file("novo.csv"); },
     0,
     "",
     output_mode::replace,
     {"anterior.csv", "beneficio.txt", "novo.csv", "peso.txt"}},
    {"previous_results", [](const fixture& f) { return f.dir.file("anterior.csv"); }, 0, "",
     output_mode::replace, untouched},
    {"an_input_itself", [](const fixture& f) { return f.dir.file("peso.txt"); }, 2,
     "e o mesmo arquivo que a entrada", output_mode::replace, untouched},
    {"a_hard_link_to_an_input",
     [](const fixture& f) {
         // A second name for the same inode: no comparison of path strings could tell that writing
         // here would destroy the input.
         EXPECT_EQ(link(f.dir.file("beneficio.txt").c_str(), f.dir.file("ligado.csv").c_str()), 0);
         return f.dir.file("ligado.csv");
     },
     2,
     "e o mesmo arquivo que a entrada",
     output_mode::replace,
     {}},
    {"a_symbolic_link_to_an_input",
     [](const fixture& f) {
         // The target is relative to the folder of the link, so it resolves wherever the scratch
         // folder lies.
         EXPECT_EQ(symlink("peso.txt", f.dir.file("atalho.csv").c_str()), 0);
         return f.dir.file("atalho.csv");
     },
     2,
     "e o mesmo arquivo que a entrada",
     output_mode::replace,
     {}},
    {"a_path_through_dot_to_an_input",
     [](const fixture& f) { return f.dir.path() + "/./peso.txt"; }, 2,
     "e o mesmo arquivo que a entrada", output_mode::replace, untouched},
    {"a_symbolic_link_to_previous_results",
     [](const fixture& f) {
         // Unlike a link to an input, this one is accepted: the file behind it gets the new text
         // and the link stays in the listing.
         EXPECT_EQ(symlink("anterior.csv", f.dir.file("atalho.csv").c_str()), 0);
         return f.dir.file("atalho.csv");
     },
     0,
     "",
     output_mode::replace,
     {"anterior.csv", "atalho.csv", "beneficio.txt", "peso.txt"}},
    {"a_directory",
     [](const fixture& f) {
         EXPECT_EQ(mkdir_for_test(f.dir.file("pasta")), 0);
         return f.dir.file("pasta");
     },
     1,
     "e um diretorio",
     output_mode::replace,
     {}},
    {"a_missing_folder", [](const fixture& f) { return f.dir.file("falta/novo.csv"); }, 1,
     "nao pode ser aberto (pasta inexistente)", output_mode::replace, untouched},
    {"a_named_pipe_without_reader",
     [](const fixture& f) {
         // Nobody opens the reading end, and a plain blocking open for writing would wait here
         // forever.
         EXPECT_EQ(mkfifo(f.dir.file("pipe").c_str(), 0644), 0);
         return f.dir.file("pipe");
     },
     1,
     "e um pipe sem leitor",
     output_mode::stream,
     {}},
    {"the_null_device", [](const fixture&) { return std::string("/dev/null"); }, 0, "",
     output_mode::stream, untouched},
};

class OutputDestination : public testing::TestWithParam<destination_case> {};

// Runs one destination through opening, writing and committing, or through its refusal. Both paths
// end in the same checks: inputs intact, earlier results intact unless they were the destination,
// and no temporary still registered.
TEST_P(OutputDestination, OpensOrIsRefusedLeavingInputsAndPreviousResultsAlone) {
    const destination_case& c = GetParam();
    fixture f;
    std::string destination = c.make(f);
    // Taken after make, which may itself have added a link, a folder or a pipe.
    std::vector<std::string> before = folder_entries(f.dir.path());
    // True for the earlier results themselves and for the symbolic link to them; their text is
    // then expected to change, so the last comparison is skipped.
    bool replaces_previous = same_file(destination, f.dir.file("anterior.csv"));
    // Read only for a replace destination: opening a named pipe for reading could block until a
    // writer comes.
    std::string old_text = c.mode == output_mode::replace ? read_text_file(destination) : "";
    output_file file;
    output_error error;
    bool opened = open_output(destination, f.inputs(), file, error);
    EXPECT_EQ(opened, c.status == 0) << error.message;
    EXPECT_EQ(error.status, c.status);
    if (!opened) {
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        // The message must name the path as the user gave it, besides the reason.
        EXPECT_NE(error.message.find(destination), std::string::npos) << error.message;
        EXPECT_EQ(error.message.back(), '.');
        EXPECT_EQ(folder_entries(f.dir.path()), before) << "nothing is created";
    } else {
        EXPECT_EQ(file.mode, c.mode);
        std::fprintf(file.stream, "novo\n");
        if (c.mode == output_mode::replace) {
            // Pushes the text out of the stdio buffer, so that a stream writing straight to the
            // destination would show up in the next check.
            std::fflush(file.stream);
            EXPECT_EQ(read_text_file(destination), old_text) << "untouched until the commit";
        }
        ASSERT_TRUE(commit_output(file, error)) << error.message;
        if (c.mode == output_mode::replace) {
            // The new text stands alone, with nothing of the longer earlier text after it.
            EXPECT_EQ(read_text_file(destination), "novo\n");
            EXPECT_EQ(folder_entries(f.dir.path()), c.after) << "no temporary is left";
        }
    }
    f.expect_inputs_unchanged();
    if (!replaces_previous) {
        EXPECT_EQ(f.dir.read("anterior.csv"), previous_text);
    }
    // The list used for cleaning up on a signal must be empty again; a stale entry could make a
    // later signal remove a name that is no longer a temporary.
    EXPECT_EQ(listed_temporary_count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutputDestination, testing::ValuesIn(destination_cases),
                         [](const testing::TestParamInfo<destination_case>& info) {
                             return std::string(info.param.name);
                         });

// Replacing through a rename creates a new file, which by itself would have default permissions
// and would take the place of a link. The test opens the link and expects the file behind it to
// change, with its mode kept.
TEST(OutputFile, ReplacementKeepsThePermissionsAndTheLink) {
    fixture f;
    // Set explicitly, so that a replacement left with the mode of a newly created file is noticed.
    ASSERT_EQ(chmod(f.dir.file("anterior.csv").c_str(), 0640), 0);
    ASSERT_EQ(symlink("anterior.csv", f.dir.file("atalho.csv").c_str()), 0);
    output_file file;
    output_error error;
    ASSERT_TRUE(open_output(f.dir.file("atalho.csv"), f.inputs(), file, error));
    std::fprintf(file.stream, "novo\n");
    ASSERT_TRUE(commit_output(file, error));
    struct stat link_info {};
    struct stat target_info {};
    // lstat describes the link itself, where stat would follow it; a rename over the link would
    // leave a regular file here.
    ASSERT_EQ(lstat(f.dir.file("atalho.csv").c_str(), &link_info), 0);
    ASSERT_EQ(stat(f.dir.file("anterior.csv").c_str(), &target_info), 0);
    EXPECT_TRUE(S_ISLNK(link_info.st_mode));
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky.
    EXPECT_EQ(target_info.st_mode & 07777, 0640u);
    EXPECT_EQ(f.dir.read("anterior.csv"), "novo\n");
}

// Abandoned by a call, by the end of its scope (an exception on the way), or
// twice: the temporary goes, the previous results stay.
TEST(OutputFile, AbandonedLeavesThePreviousResultsAndNoTemporary) {
    fixture f;
    // The first pass abandons by call, the second leaves it to the destructor. In the first, the
    // destructor also runs on a file already abandoned twice.
    for (int way = 0; way < 2; way++) {
        {
            output_file file;
            output_error error;
            ASSERT_TRUE(open_output(f.dir.file("anterior.csv"), f.inputs(), file, error));
            std::fprintf(file.stream, "pela metade");
            // The three files of the fixture and the temporary, which thus lies in the
            // destination's own folder, where a rename stays within one file system.
            EXPECT_EQ(folder_entries(f.dir.path()).size(), 4u) << "the temporary is there";
            if (way == 0) {
                abandon_output(file);
                abandon_output(file);
            }
        }
        EXPECT_EQ(folder_entries(f.dir.path()), untouched);
        EXPECT_EQ(f.dir.read("anterior.csv"), previous_text);
        EXPECT_EQ(listed_temporary_count(), 0);
    }
}

TEST(OutputFile, NamedPipeWithAReaderIsAStreamOpenedOnce) {
    fixture f;
    std::string pipe_path = f.dir.file("pipe");
    ASSERT_EQ(mkfifo(pipe_path.c_str(), 0644), 0);
    // The reader holds the pipe open before the writer comes, as a shell's
    // "cat pipe &" would.
    int reader = open(pipe_path.c_str(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets the reading end open at once although no writer exists yet.
    ASSERT_GE(reader, 0);
    output_file file;
    output_error error;
    ASSERT_TRUE(open_output(pipe_path, f.inputs(), file, error)) << error.message;
    EXPECT_EQ(file.mode, output_mode::stream);
    std::fprintf(file.stream, "linha 1\nlinha 2\n");
    // The text must have left the stdio buffer by now; it is short enough to wait in the pipe
    // until the read below.
    ASSERT_TRUE(commit_output(file, error)) << error.message;
    char buffer[64] = {};
    ssize_t got = read(reader, buffer, sizeof buffer - 1);
    close(reader);
    // read returns -1 on failure, which must not be converted to a huge length.
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0),
              "linha 1\nlinha 2\n");
    // The pipe is still in the folder and nothing was made beside it: a stream destination is
    // written to, not replaced.
    EXPECT_EQ(folder_entries(f.dir.path()),
              (std::vector<std::string>{"anterior.csv", "beneficio.txt", "peso.txt", "pipe"}));
}

TEST(OutputFile, StandardOutputNamedAsAFileSharesTheProgramsStream) {
    fixture f;
    // In a child, so that its standard output can be a file of the fixture.
    program_result r = run_in_child([&]() {
        int out = open(f.dir.file("saida.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Points descriptor 1 at the file, so both printf and /dev/stdout lead to it.
        dup2(out, STDOUT_FILENO);
        // Likely still in the stdio buffer when the output is opened, as stdout is fully buffered
        // on a file. A second stream over the same file could then write its text ahead of this
        // line.
        std::printf("tabela\n");
        output_file file;
        output_error error;
        // A borrowed stream belongs to the program, so committing must not close it. The return
        // codes 2 and 3 tell the parent which step failed.
        if (!open_output("/dev/stdout", {}, file, error) || !file.borrowed) {
            return 2;
        }
        std::fprintf(file.stream, "csv\n");
        if (!commit_output(file, error)) {
            return 3;
        }
        // Reaches the file only if the commit left stdout open.
        std::printf("fim\n");
        // Flushed here so the last line arrives however the child ends.
        std::fflush(stdout);
        return 0;
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(f.dir.read("saida.txt"), "tabela\ncsv\nfim\n");
}

// A size limit (ulimit -f) with SIGXFSZ ignored, as the programs have it: the
// write fails with its reason, and the previous results and the folder are
// as they were. In a child, since the limit is the process's.
TEST(OutputFile, WriteOverTheSizeLimitFailsWithItsReasonAndRemovesTheTemporary) {
    fixture f;
    program_result r = run_in_child([&]() {
        // By default this signal kills the process; ignored, the write past the limit fails with
        // an error the program can report.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        output_file file;
        output_error error;
        if (!open_output(f.dir.file("anterior.csv"), {}, file, error)) {
            return 2;
        }
        // Close to 249000 bytes against a limit of 4096, so the failure happens during these
        // calls. Their results are not looked at, and the commit has to report it.
        for (int i = 0; i < 10000; i++) {
            std::fprintf(file.stream, "%d;linha de resultados\n", i);
        }
        if (commit_output(file, error)) {
            return 3;
        }
        // The child's error object is out of the parent's reach, so status and message travel
        // through standard error.
        std::fprintf(stderr, "%d %s", error.status, error.message.c_str());
        return 0;
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "1 Erro ao gravar o arquivo " + f.dir.file("anterior.csv") +
                         " (limite de tamanho de arquivo excedido).");
    // The temporary is gone too, although the failure came after part of the text was written.
    EXPECT_EQ(folder_entries(f.dir.path()), untouched);
    EXPECT_EQ(f.dir.read("anterior.csv"), previous_text);
}

struct interrupt_case {
    const char* name;
    int signal;
    // The shell's convention of 128 plus the signal number: 2, 15 and 1 give 130, 143 and 129.
    int status;
    const char* said;
};

void PrintTo(const interrupt_case& c, std::ostream* os) {
    *os << c.name;
}

const interrupt_case interrupt_cases[] = {
    {"sigint", SIGINT, 130, "SIGINT"},
    {"sigterm", SIGTERM, 143, "SIGTERM"},
    {"sighup", SIGHUP, 129, "SIGHUP"},
};

class Interrupted : public testing::TestWithParam<interrupt_case> {};

// The signal comes while two results files are half written, one replacing
// earlier results; a worker thread is busy, as in a batch.
TEST_P(Interrupted, RemovesEveryTemporaryAndSaysSoWithTheSignalsStatus) {
    fixture f;
    program_result r = run_in_child(
        [&]() {
            // Installed before the first temporary exists, so there is no moment when a signal
            // would leave one behind.
            install_interrupt_cleanup("mochila-experimentos");
            output_file table;
            output_file trace;
            output_error error;
            // The second name has no earlier results, so after the signal it must not exist at
            // all.
            if (!open_output(f.dir.file("anterior.csv"), {}, table, error) ||
                !open_output(f.dir.file("traco.txt"), {}, trace, error)) {
                return 2;
            }
            std::fprintf(table.stream, "pela metade");
            // One temporary has bytes in it and the other may still be empty; both have to go.
            std::fflush(table.stream);
            std::thread busy([]() {
                // pause returns when a handler has run in this thread, hence the loop.
                for (;;) {
                    pause();
                }
            });
            // The thread never ends, so it cannot be joined, and destroying a joinable std::thread
            // would terminate the program.
            busy.detach();
            // Comes after both files are open and the thread is started; a signal sent earlier
            // would test a different state.
            tell_parent_ready();
            for (;;) {
                pause();
            }
        },
        {}, [&](int pid) { kill(pid, GetParam().signal); });
    // The child must end by exiting with a status, not by being killed by the signal.
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_EQ(r.err, std::string("mochila-experimentos: interrompido pelo sinal ") +
                         GetParam().said +
                         "; arquivos temporarios removidos, resultados anteriores mantidos\n");
    EXPECT_EQ(folder_entries(f.dir.path()), untouched);
    EXPECT_EQ(f.dir.read("anterior.csv"), previous_text);
    f.expect_inputs_unchanged();
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, testing::ValuesIn(interrupt_cases),
                         [](const testing::TestParamInfo<interrupt_case>& info) {
                             return std::string(info.param.name);
                         });

// Covers existing files, by identity, and names that do not exist yet, which can be compared only
// by where they would be.
TEST(SameFile, ComparesFilesNotNames) {
    fixture f;
    ASSERT_EQ(link(f.dir.file("peso.txt").c_str(), f.dir.file("outro.txt").c_str()), 0);
    EXPECT_TRUE(same_file(f.dir.file("peso.txt"), f.dir.file("outro.txt")));
    // Neither exists, yet both spellings lead to the same place.
    EXPECT_TRUE(same_file(f.dir.file("novo.csv"), f.dir.path() + "/./novo.csv"));
    EXPECT_FALSE(same_file(f.dir.file("novo.csv"), f.dir.file("outro.csv")));
    // A missing file and an existing one are never the same.
    EXPECT_FALSE(same_file(f.dir.file("novo.csv"), f.dir.file("peso.txt")));
    EXPECT_FALSE(same_file(f.dir.file("peso.txt"), f.dir.file("beneficio.txt")));
}

}  // namespace
