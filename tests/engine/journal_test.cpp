// The journal read back as written, a line cut by a crash or changed by hand
// seen for what it is, and the header compared with a batch's.
#include "engine/journal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/experiments_support.h"
#include "support/test_support.h"

namespace {

// Each call builds a new header, so a test can change one copy and compare it with an untouched
// one. The names and settings hold spaces, quotes, a colon and a percent sign, characters a line
// format could mistake for its own.
journal_header sample_header() {
    journal_header header;
    header.version = "9.9.9";
    header.settings = {"instance = [\"a b.txt\"]", "runs = 3", "sa-cooling = 0.9"};
    header.trajectories = true;
    header.instances = {{"a b.txt", "00ff00ff00ff00ff"}, {"set.txt:100%", "0123456789abcdef"}};
    return header;
}

TEST(Journal, ReadsBackWhatWasWritten) {
    scratch_dir dir;
    std::string path = dir.file("r.csv.journal");
    journal_failure failure;
    {
        // The block ends the writer's life before the file is read, so the checks below rest on
        // what reached the file and not on anything held in memory.
        run_journal journal;
        ASSERT_TRUE(create_journal(path, sample_header(), journal, failure)) << failure.what;
        reference_optimum optimum;
        // The value 40 stays below its bound 42 and proven is false, so the two figures cannot be
        // swapped unnoticed. The feasible optimum below has an empty solution, the other shape a
        // list can take.
        optimum.penalised = {40, 42, false, {1, 0, 1, 1, 0}, 9, 0.5};
        optimum.feasible = {38, 41, false, {}, 8, 0.25};
        optimum.seconds = 0.75;
        journal_optimum(journal, 1, optimum);
        run_result run;
        run.task = 5;
        // This is the largest 32-bit unsigned value; read through a signed 32-bit type it would
        // come back as -1.
        run.seed = 4294967295u;
        run.fo = -7;
        run.peso = 12;
        run.seconds = 0.125;
        run.evaluations = 1000000000000LL;
        run.distance = 3;
        run.improvements = {{1, 0.001, -20}, {17, 0.002, -7}};
        journal_run(journal, run, "sa");
        // A failed run keeps why, a message of any bytes.
        run_result failed;
        failed.task = 6;
        failed.failure_status = "bad-output";
        // The message holds what an escaping scheme must not confuse: quotes, spaces, a literal
        // %20 that must not turn into a space, and a line end that must not end the record.
        failed.failure_message = "linha 3: 'x y' %20 -\n";
        journal_run(journal, failed, "ext");
        // The count takes in the failed run but not the optimum: three records were added after
        // the header and two of them are runs.
        EXPECT_EQ(journal.runs.load(), 2);
    }
    journal_contents contents;
    ASSERT_TRUE(read_journal(path, contents, failure)) << failure.what;
    const journal_header& header = contents.header;
    // An empty answer means the batch may go on with this journal. It is not full equality, since
    // some differences are accepted, so the settings and an instance name are checked on their own
    // as well.
    EXPECT_EQ(journal_mismatch(header, sample_header()), "");
    EXPECT_EQ(header.settings, sample_header().settings);
    ASSERT_EQ(header.instances.size(), 2u);
    EXPECT_EQ(header.instances[1].csv_name, "set.txt:100%");
    ASSERT_EQ(contents.optima.count(1), 1u);
    const reference_optimum& optimum = contents.optima[1];
    EXPECT_EQ(optimum.penalised.value, 40);
    EXPECT_EQ(optimum.penalised.upper_bound, 42);
    EXPECT_FALSE(optimum.penalised.proven);
    EXPECT_EQ(optimum.penalised.solution, (std::vector<int>{1, 0, 1, 1, 0}));
    EXPECT_EQ(optimum.feasible.value, 38);
    EXPECT_EQ(optimum.feasible.upper_bound, 41);
    EXPECT_DOUBLE_EQ(optimum.seconds, 0.75);
    ASSERT_EQ(contents.runs.count(5), 1u);
    const run_result& run = contents.runs[5];
    EXPECT_EQ(contents.methods[5], "sa");
    EXPECT_EQ(run.seed, 4294967295u);
    EXPECT_EQ(run.fo, -7);
    EXPECT_EQ(run.peso, 12);
    EXPECT_DOUBLE_EQ(run.seconds, 0.125);
    EXPECT_EQ(run.evaluations, 1000000000000LL);
    EXPECT_EQ(run.distance, 3);
    ASSERT_EQ(run.improvements.size(), 2u);
    EXPECT_EQ(run.improvements[1].evaluations, 17);
    EXPECT_EQ(run.improvements[1].fo, -7);
    EXPECT_EQ(run.failure_status, "");
    EXPECT_EQ(contents.runs[6].failure_status, "bad-output");
    EXPECT_EQ(contents.runs[6].failure_message, "linha 3: 'x y' %20 -\n");
    EXPECT_EQ(contents.unreadable, 0);
}

// Objectives past 64 bits, an infeasible run's on a large instance, come
// back exactly.
TEST(Journal, ReadsBackObjectivesPast64Bits) {
    // The values sit at the edges: 2^100 and its neighbour one further, which a double could not
    // tell apart, then 2^63, one above the signed 64-bit maximum, and -2^63 - 1, one below the
    // minimum.
    const wide_int two_to_100 = static_cast<wide_int>(1) << 100;
    const std::vector<wide_int> values = {-two_to_100, -two_to_100 - 1,
                                          static_cast<wide_int>(1) << 63,
                                          -(static_cast<wide_int>(1) << 63) - 1,
                                          -(static_cast<wide_int>(1) << 126)};
    scratch_dir dir;
    std::string path = dir.file("r.csv.journal");
    journal_failure failure;
    {
        run_journal journal;
        ASSERT_TRUE(create_journal(path, sample_header(), journal, failure)) << failure.what;
        for (std::size_t k = 0; k < values.size(); k++) {
            run_result run;
            run.task = static_cast<long long>(k);
            run.fo = values[k];
            noted_improvement point;
            point.evaluations = 3;
            // One less than the run's own objective, so a reader that mixed up the two fields
            // would fail. Even -2^126 - 1 stays within a signed 128-bit range.
            point.fo = values[k] - 1;
            run.improvements = {point};
            journal_run(journal, run, "sa");
        }
    }
    journal_contents contents;
    ASSERT_TRUE(read_journal(path, contents, failure)) << failure.what;
    for (std::size_t k = 0; k < values.size(); k++) {
        const run_result& run = contents.runs[static_cast<long long>(k)];
        EXPECT_TRUE(run.fo == values[k]) << wide_text(run.fo) << " for " << wide_text(values[k]);
        ASSERT_EQ(run.improvements.size(), 1u);
        EXPECT_TRUE(run.improvements[0].fo == values[k] - 1) << wide_text(run.improvements[0].fo);
    }
    EXPECT_EQ(contents.unreadable, 0);
}

// What a crash or a hand leaves: a last line without its end is dropped and
// cut off when the journal goes on; a line whose check fails is not taken.
TEST(Journal, LeavesOutALineCutOrChanged) {
    scratch_dir dir;
    std::string path = dir.file("r.csv.journal");
    journal_failure failure;
    run_result run;
    {
        run_journal journal;
        ASSERT_TRUE(create_journal(path, sample_header(), journal, failure));
        for (long long task : {0, 1, 2}) {
            run.task = task;
            journal_run(journal, run, "sa");
        }
    }
    std::string text = dir.read("r.csv.journal");
    std::size_t second = text.find("execucao 1 ");
    // "execucao " is nine characters long, so the offset 9 lands on the task's digit. The line
    // keeps its length and its end; only its content changes.
    text[second + 9] = '7';  // the task 1 becomes 7, its check no longer holds
    // The added text has no line end, as when a write stops halfway.
    dir.write("r.csv.journal", text + "execucao 3 sa 10");
    journal_contents contents;
    ASSERT_TRUE(read_journal(path, contents, failure)) << failure.what;
    EXPECT_EQ(contents.runs.size(), 2u);
    // Tasks 0 and 2 survive. With the size of 2 above, this also shows that the altered line was
    // not taken as a run of task 7.
    EXPECT_EQ(contents.runs.count(0) + contents.runs.count(2), 2u);
    // Only the altered line counts as unreadable; the unfinished tail does not.
    EXPECT_EQ(contents.unreadable, 1);
    // The length stops after the last whole line. It includes the altered line, which stays in the
    // file, and leaves out the tail.
    EXPECT_EQ(contents.length, static_cast<long long>(text.size()));

    {
        run_journal journal;
        ASSERT_TRUE(reopen_journal(path, contents, journal, failure)) << failure.what;
        // The counter goes on from the two runs read back rather than from zero.
        EXPECT_EQ(journal.runs.load(), 2);
        run.task = 3;
        journal_run(journal, run, "sa");
    }
    // Had the tail stayed, the new record would have been glued to it as "execucao 3 sa 10execucao
    // 3 ..." and lost. Finding task 3 beside tasks 0 and 2 shows that it starts on its own line.
    ASSERT_TRUE(read_journal(path, contents, failure));
    EXPECT_EQ(contents.runs.size(), 3u);
    EXPECT_EQ(contents.runs.count(3), 1u);
}

TEST(Journal, IsMadeOnlyWhereNoneIsAndHeldByOneBatch) {
    scratch_dir dir;
    std::string path = dir.file("r.csv.journal");
    journal_failure failure;
    // This journal must live to the end of the test: its hold on the file is what makes the
    // reopening below fail. Reading needs no such hold and succeeds meanwhile.
    run_journal journal;
    ASSERT_TRUE(create_journal(path, sample_header(), journal, failure));
    run_journal second;
    EXPECT_FALSE(create_journal(path, sample_header(), second, failure));
    EXPECT_EQ(failure.what, "ja existe o diario " + path);
    journal_contents contents;
    ASSERT_TRUE(read_journal(path, contents, failure));
    EXPECT_FALSE(reopen_journal(path, contents, second, failure));
    EXPECT_EQ(failure.what, "o diario " + path + " esta em uso por outro lote");
    // The refused creation must leave nothing behind either, so the folder lists the journal
    // alone.
    EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"r.csv.journal"}))
        << "no temporary left";

    // A plausible first line is still refused if it is not a whole header. The message is searched
    // rather than compared because the path of the scratch folder comes before the file name.
    dir.write("other", "mochila-experimentos diario 1\n");
    EXPECT_FALSE(read_journal(dir.file("other"), contents, failure));
    EXPECT_NE(failure.what.find("other:1: nao e o cabecalho de um diario"), std::string::npos);
}

// One edit made to the batch's header and the answer expected; an empty message means that the
// journal still serves the batch. The edits capture nothing, so they convert to plain function
// pointers.
struct mismatch_case {
    const char* name;
    void (*change)(journal_header& batch);
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const mismatch_case& c, std::ostream* os) {
    *os << c.name;
}

// In the messages "nele" is the journal's side and "agora" the batch's. Dropping the last setting
// therefore leaves sa-cooling present only in the journal, while adding one leaves restarts
// present only in the batch. Instances are numbered from 1, so instances[0] is reported as "a
// instancia 1".
const mismatch_case mismatch_cases[] = {
    {"the_same", [](journal_header&) {}, ""},
    {"another_version", [](journal_header& b) { b.version = "1.0.0"; },
     "foi gravado pela versao 9.9.9; esta e a 1.0.0"},
    {"a_setting", [](journal_header& b) { b.settings[1] = "runs = 4"; },
     "runs = 3 nele, runs = 4 agora"},
    {"a_setting_dropped", [](journal_header& b) { b.settings.pop_back(); },
     "sa-cooling = 0.9 nele, ausente agora"},
    {"a_setting_added", [](journal_header& b) { b.settings.push_back("restarts = true"); },
     "restarts = true agora, ausente nele"},
    {"trajectories_kept_serve_a_batch_without", [](journal_header& b) { b.trajectories = false; },
     ""},
    {"another_instance", [](journal_header& b) { b.instances[0].csv_name = "c.txt"; },
     "a instancia 1 e a b.txt nele, c.txt agora"},
    {"a_changed_instance", [](journal_header& b) { b.instances[1].fingerprint = "1"; },
     "a instancia set.txt:100% mudou desde que ele foi gravado"},
    {"an_instance_more",
     [](journal_header& b) {
         b.instances.push_back({"d.txt", "2"});
     },
     "2 instancias nele, 3 agora"},
};

class JournalMismatch : public ::testing::TestWithParam<mismatch_case> {};

TEST_P(JournalMismatch, NamesTheFirstDifference) {
    journal_header batch = sample_header();
    GetParam().change(batch);
    EXPECT_EQ(journal_mismatch(sample_header(), batch), GetParam().message);
}

// The reverse of the accepted case in the table: trajectories that were never recorded cannot be
// supplied later. rfind with position 0 can match only at the start, so it tests for a prefix.
TEST(JournalMismatch, ABatchThatKeepsTrajectoriesNeedsThemInTheJournal) {
    journal_header journal = sample_header();
    journal.trajectories = false;
    EXPECT_EQ(journal_mismatch(journal, sample_header()).rfind("nao tem as trajetorias", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalMismatch, ::testing::ValuesIn(mismatch_cases),
                         [](const ::testing::TestParamInfo<mismatch_case>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
