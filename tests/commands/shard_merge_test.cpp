// --shard, merge and run-one through the real binary: the shards partition
// the grid, merge gives back the unsharded batch, run-one the batch's gap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/experiments_support.h"
#include "support/test_support.h"
#include "support/text.h"

namespace {

// Runs the experiments binary on small generated instances and checks that a batch split into
// shards and merged gives what the unsplit batch gives. The fixture generates two instances and
// runs the whole batch before each test, so a test has whole.csv and the table in memory to
// compare against. Tests then run shards into the same scratch folder, change or drop some of
// their files, and hand the rest to merge. Refusals are judged by exit status, an empty standard
// output and a fragment of the error text. Results are compared with their times removed, since
// two runs of the same work take different times.
class Grid : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test compares against a
    // batch that did not run.
    void SetUp() override {
        // The first letter of the name picks the size and seed: a.txt gets 20 items from seed 3,
        // b.txt 25 items from seed 4. The seeds are fixed because later tests rely on exact values
        // of a.txt, such as its optimum of 19.
        for (const char* name : {"a.txt", "b.txt"}) {
            program_result made = run_experiments_binary(
                dir, {"generate", "--items", name[0] == 'a' ? "20" : "25", "--range", "50",
                      "--seed", name[0] == 'a' ? "3" : "4", "--output", name});
            ASSERT_EQ(made.status, 0) << made.err;
        }
        whole = run_experiments_binary(dir, with(batch, {"--csv", "whole.csv"}));
        ASSERT_EQ(whole.status, 0) << whole.err;
    }

    // Takes args by value, so the shared batch options stay unchanged and calls can be nested to
    // append several groups of options.
    static std::vector<std::string> with(std::vector<std::string> args,
                                         const std::vector<std::string>& more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // Runs the N shards of the batch; their CSVs are shard-1.csv ... shard-N.csv.
    std::vector<std::string> run_shards(int n) {
        std::vector<std::string> files;
        for (int i = 1; i <= n; i++) {
            std::string file = "shard-" + std::to_string(i) + ".csv";
            program_result r = run_experiments_binary(
                dir, with(batch, {"--shard", std::to_string(i) + "/" + std::to_string(n), "--csv",
                                  file}));
            // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only
            // in functions returning void. After a failure the remaining shards still run.
            EXPECT_EQ(r.status, 0) << r.err;
            files.push_back(file);
        }
        return files;
    }

    // Commands run against this folder, and names such as whole.csv in their arguments are the
    // same ones the tests read back through it.
    scratch_dir dir;
    // 2 instances x 3 methods x 4 seeds: 24 runs.
    const std::vector<std::string> batch = {"--instance", "a.txt", "--instance", "b.txt",
                                            "--methods", "sa,ag,tabu", "--runs", "4",
                                            "--sa-cooling", "0.9", "--threads", "2"};
    // Outcome of the unsharded batch, kept for its printed table, which a merge must reproduce.
    program_result whole;
};

// The counts cover one shard holding everything, an even split, a count that does not divide 24 (5
// shards get 5, 5, 5, 5 and 4 runs), one run per shard, and 31 shards, of which 7 are empty.
TEST_F(Grid, ShardsRunEveryTaskOnceAndMergeGivesTheUnshardedBatch) {
    for (int n : {1, 2, 5, 24, 31}) {
        SCOPED_TRACE(std::to_string(n) + " shards");
        std::vector<std::string> files = run_shards(n);
        // Task numbers gathered from all the shards, in file order and with any repeats kept.
        std::vector<std::string> tasks;
        for (const std::string& file : files) {
            std::vector<std::string> mine = csv_column(dir.read(file), "task");
            tasks.insert(tasks.end(), mine.begin(), mine.end());
        }
        // Sorted as numbers, because as text "10" would come before "2".
        std::vector<long long> sorted;
        for (const std::string& t : tasks) {
            sorted.push_back(std::stoll(t));
        }
        std::sort(sorted.begin(), sorted.end());
        std::vector<long long> every(24);
        for (int t = 0; t < 24; t++) {
            every[t] = t;
        }
        // Comparing whole vectors catches both errors of a bad partition: a task left out shortens
        // the list, and a task run twice lengthens it or displaces another.
        EXPECT_EQ(sorted, every);

        // Empty shards are passed too, so merge has to accept CSVs that hold only a header.
        program_result merged =
            run_experiments_binary(dir, with({"merge", "--csv", "merged.csv"}, files));
        ASSERT_EQ(merged.status, 0) << merged.err;
        EXPECT_EQ(merged.err, "");
        EXPECT_EQ(table_without_times(merged.out), table_without_times(whole.out));
        EXPECT_EQ(csv_without_times(dir.read("merged.csv")),
                  csv_without_times(dir.read("whole.csv")));
    }
    // The table's header names the parameter away from the menu's.
    EXPECT_NE(whole.out.find("Parametros fora do padrao do menu: --sa-cooling 0.9\n"),
              std::string::npos);
}

// With 24 runs and 30 shards, the last shard gets no run. That counts as success: status 0, no
// table printed, and a CSV that merge can still read.
TEST_F(Grid, AnEmptyShardWritesTheHeaderAlone) {
    program_result r = run_experiments_binary(dir, with(batch, {"--shard", "30/30", "--csv",
                                                                "empty.csv"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(split_lines(dir.read("empty.csv")).size(), 1u);
}

// Every column of every row of a CSV set to value.
std::string with_column(const std::string& csv, const std::string& column,
                        const std::string& value) {
    std::string text = csv;
    // Row 0 is the header and stays as it is. The bound comes from the untouched csv, which works
    // because replacing a field does not change the number of rows.
    for (std::size_t row = 1; row < split_lines(csv).size(); row++) {
        text = with_csv_field(text, row, column, value);
    }
    return text;
}

// One way of spoiling a shard's CSV, with the complaint merge must then make.
struct merge_refusal {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Shard 1's CSV as given to merge, from the one the batch wrote.
    std::string (*tamper)(const std::string& csv);
    // Sought as a substring of the error output, so a case may give just the part that matters,
    // without the file and row.
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be shown as raw bytes. It must stay in the namespace of merge_refusal.
void PrintTo(const merge_refusal& c, std::ostream* os) {
    *os << c.name;
}

// Row 1 of shard 1 is task 0 (sa, seed 1000, on a.txt, whose proven optimum is
// 19 with the run at 19, weight 2 of 5); row 2 is task 3, on the same instance.
const merge_refusal merge_refusals[] = {
    {"a_run_above_the_proven_optimum",
     [](const std::string& csv) { return with_csv_field(csv, 1, "fo", "20"); },
     "shard-1.csv:2: fo 20 acima do otimo provado 19 (gap negativo): impossivel"},
    {"a_run_at_2_to_the_63",
     [](const std::string& csv) { return with_csv_field(csv, 1, "fo", "9223372036854775808"); },
     "shard-1.csv:2: fo 9223372036854775808 acima do otimo provado 19 (gap negativo): impossivel"},
    {"an_fo_past_128_bits",
     [](const std::string& csv) {
         // This is -(2^127) - 1, one below the least signed 128-bit integer, so it is refused as
         // unreadable. The case before it, 2^63, is past 64 bits yet still read, and is refused
         // for exceeding the optimum instead.
         return with_csv_field(csv, 1, "fo", "-170141183460469231731687303715884105729");
     },
     "shard-1.csv:2: valor invalido na coluna fo: '-170141183460469231731687303715884105729'"},
    {"a_feasibility_the_weight_denies",
     [](const std::string& csv) { return with_csv_field(csv, 1, "feasible", "0"); },
     "shard-1.csv:2: feasible 0 com peso 2 e capacidade 5: impossivel"},
    {"a_gap_its_fo_does_not_give",
     [](const std::string& csv) { return with_csv_field(csv, 1, "gap", "0.500000"); },
     "shard-1.csv:2: gap 0.500000 que fo 19 e optimum 19 nao dao: impossivel"},
    {"a_bound_below_the_optimum",
     [](const std::string& csv) { return with_csv_field(csv, 1, "upper_bound", "18"); },
     "shard-1.csv:2: optimum 19 e upper_bound 18 num otimo provado: impossivel"},
    {"a_task_outside_the_grid",
     [](const std::string& csv) { return with_csv_field(csv, 1, "task", "24"); },
     "shard-1.csv:2: a execucao 24 esta fora da grade (0 a 23)"},
    {"a_task_of_another_shard",
     [](const std::string& csv) { return with_csv_field(csv, 1, "task", "1"); },
     "shard-1.csv:2: a execucao 1 nao e da fatia 1/3"},
    {"a_method_the_grid_does_not_put_there",
     [](const std::string& csv) { return with_csv_field(csv, 2, "method", "tabu"); },
     "shard-1.csv:3: a execucao 3 da grade e a do metodo sa com a semente 1003, nao tabu com "
     "1003"},
    {"a_seed_the_grid_does_not_put_there",
     [](const std::string& csv) { return with_csv_field(csv, 2, "seed", "1000"); },
     "a execucao 3 da grade e a do metodo sa com a semente 1003, nao sa com 1000"},
    {"a_parameter",
     [](const std::string& csv) { return with_csv_field(csv, 2, "sa_cooling", "0.8"); },
     "shard-1.csv:3: a coluna sa_cooling difere da de shard-1.csv:2 ('0.8' e '0.9')"},
    {"a_budget",
     [](const std::string& csv) { return with_csv_field(csv, 2, "budget_evaluations", "500"); },
     "a coluna budget_evaluations difere"},
    {"restarts", [](const std::string& csv) { return with_csv_field(csv, 2, "restarts", "1"); },
     "a coluna restarts difere"},
    {"the_exact_limit",
     [](const std::string& csv) { return with_csv_field(csv, 2, "exact_time", "30"); },
     "a coluna exact_time difere"},
    {"the_grid", [](const std::string& csv) { return with_csv_field(csv, 2, "grid_runs", "5"); },
     "a coluna grid_runs difere"},
    {"a_version", [](const std::string& csv) { return with_csv_field(csv, 2, "version", "0.0.1"); },
     "a coluna version difere"},
    {"every_row_of_another_version",
     [](const std::string& csv) { return with_column(csv, "version", "0.0.1"); },
     "shard-1.csv:2: as execucoes sao da versao 0.0.1; este merge e da versao "},
    {"an_instance_within_a_shard",
     [](const std::string& csv) { return with_csv_field(csv, 2, "label", "outra"); },
     "shard-1.csv:3: a coluna label da instancia difere da de shard-1.csv:2"},
    {"an_instance_across_shards",
     [](const std::string& csv) { return with_column(csv, "instance_hash", "0123456789abcdef"); },
     "a coluna instance_hash da instancia difere"},
    {"no_start_for_a_method_that_needs_one",
     [](const std::string& csv) { return with_csv_field(csv, 2, "start", "-"); },
     "shard-1.csv:3: solucao inicial desconhecida: '-'"},
    {"a_start_where_none_is_made",
     [](const std::string& csv) { return with_csv_field(csv, 3, "start", "gulosa"); },
     "shard-1.csv:4: ag nao parte de solucao inicial, mas a coluna start diz 'gulosa'"},
    {"another_count_of_shards",
     [](const std::string& csv) { return with_column(csv, "shard", "1/4"); },
     "shard-1.csv:3: a execucao 3 nao e da fatia 1/4"},
    {"a_shard_of_another_count",
     [](const std::string& csv) { return with_csv_field(csv, 2, "shard", "1/4"); },
     "shard-1.csv:3: a fatia 1/4 nao e uma de 3 como a de shard-1.csv:2"},
};

// Joins the Grid fixture with a parameter, so the instances and the whole batch are made afresh
// for each case.
class MergeRefusal : public Grid, public ::testing::WithParamInterface<merge_refusal> {};

// Only shard 1 is altered and the other two stay as the batch wrote them, so the refusal can be
// traced to the one change made by tamper.
TEST_P(MergeRefusal, NamesTheRowAndWritesNothing) {
    std::vector<std::string> files = run_shards(3);
    dir.write(files[0], GetParam().tamper(dir.read(files[0])));
    program_result merged =
        run_experiments_binary(dir, with({"merge", "--csv", "merged.csv"}, files));
    EXPECT_EQ(merged.status, 1);
    EXPECT_EQ(merged.out, "");
    EXPECT_NE(merged.err.find(GetParam().message), std::string::npos) << merged.err;
    // A refused merge must leave no CSV behind that could be taken for a full result.
    EXPECT_FALSE(dir.exists("merged.csv"));
}

INSTANTIATE_TEST_SUITE_P(Tampered, MergeRefusal, ::testing::ValuesIn(merge_refusals),
                         [](const ::testing::TestParamInfo<merge_refusal>& info) {
                             // Without this function the cases would be named by their index, and
                             // a failure would not tell which change was accepted.
                             return std::string(info.param.name);
                         });

// These inputs fail as files or arguments, before or apart from what their rows say: repeated,
// foreign, absent, unfinished, or also named as the output.
TEST_F(Grid, MergeRefusesFilesThatAreNotOneGrid) {
    std::vector<std::string> files = run_shards(3);
    dir.write("other.csv", "a,b\n1,2\n");
    dir.write("stopped.csv", dir.read(files[1]) + "# lote incompleto: o limite\n");
    struct refusal {
        std::vector<std::string> args;
        const char* message;
        // 1 when the files given cannot be merged, 2 when the command line itself is wrong: an
        // unknown option, no file, or an output that is also an input.
        int status;
    };
    // The cases share one set of shards, so a merge that wrote over shard-1.csv would spoil the
    // cases after it. The output is also refused when it names a shard's .toml file, not just its
    // CSV.
    const refusal refusals[] = {
        {{files[0], files[1], files[2], files[1]},
         "aparece duas vezes: shard-2.csv:2 e shard-2.csv:2",
         1},
        {{files[0], "other.csv"}, "other.csv:1: o cabecalho", 1},
        {{files[0], "absent.csv"}, "absent.csv nao pode ser aberto", 1},
        {{files[0], "."}, ". e uma pasta, nao um CSV de mochila-experimentos", 1},
        {{files[0], "stopped.csv", files[2]},
         "stopped.csv:10: fatia incompleta (lote incompleto: o limite); rode-a de novo com "
         "--resume",
         1},
        {{"--csv", files[0], files[0], files[1], files[2]}, "e o mesmo arquivo que a entrada", 2},
        {{"--csv", files[0] + ".toml", files[0], files[1], files[2]},
         "e o mesmo arquivo que a entrada",
         2},
        {{"--bogus", files[0]}, "opcao desconhecida: '--bogus'", 2},
        {{}, "nenhum arquivo CSV", 2},
    };
    for (const refusal& r : refusals) {
        program_result merged = run_experiments_binary(dir, with({"merge"}, r.args));
        EXPECT_EQ(merged.status, r.status) << r.message;
        EXPECT_EQ(merged.out, "");
        EXPECT_NE(merged.err.find(r.message), std::string::npos) << merged.err;
    }
    // A journal beside a shard: a batch on it began again and did not end.
    dir.write(files[2] + ".journal", "");
    // The three shards are complete, so the journal alone causes this refusal. It is written after
    // the loop because it would also affect the cases above that use shard 3.
    program_result merged = run_experiments_binary(dir, with({"merge"}, files));
    EXPECT_EQ(merged.status, 1);
    EXPECT_NE(merged.err.find("shard-3.csv: ha o diario shard-3.csv.journal ao lado, de um lote "
                              "que nao terminou; termine-o com --resume"),
              std::string::npos)
        << merged.err;
}

// Every file under a folder, by its path inside it, with its text; the CSVs
// without their times.
std::map<std::string, std::vector<std::string>> folder_files(const std::string& folder) {
    std::map<std::string, std::vector<std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Folders are passed over, so an empty one does not show in a comparison.
        if (!entry.is_regular_file()) {
            continue;
        }
        // Paths are taken relative to the folder so that one-log and merged-log can compare equal
        // although their own names differ.
        std::string name = entry.path().lexically_relative(folder).string();
        std::string text = read_text_file(entry.path().string());
        // The size test comes first because size() - 4 would wrap around on a shorter name and
        // make compare throw.
        bool csv = name.size() > 4 && name.compare(name.size() - 4, 4, ".csv") == 0;
        // Other files are kept whole as a single element, so both kinds fit the same map and these
        // are compared byte for byte.
        files[name] = csv ? csv_without_times(text) : std::vector<std::string>{text};
    }
    return files;
}

// From the shards' CSVs and logs, merge writes what the unsharded batch
// writes: the tables with the statistics, --stats-csv, --cd-data, the log
// (anytime tables, IOH folder) and the page, times and the page's own text
// apart.
TEST_F(Grid, MergeWritesEveryOutputOfTheUnshardedBatch) {
    const std::vector<std::string> budget = {"--budget-evaluations", "400", "--restarts"};
    // The batch and the merge get the same options from here and differ only in the name their
    // outputs start with.
    auto outputs = [](const std::string& name) {
        return std::vector<std::string>{
            "--csv",       name + ".csv",       "--log",     name + "-log",    "--stats",
            "--stats-csv", name + "-stats.csv", "--cd-data", name + "-cd.txt", "--report",
            name + "-page"};
    };
    program_result one = run_experiments_binary(dir, with(with(batch, budget), outputs("one")));
    ASSERT_EQ(one.status, 0) << one.err;
    // Begun before the shards run, since the loop below appends each shard's CSV as it is made.
    std::vector<std::string> merge = with({"merge"}, outputs("merged"));
    for (int i = 1; i <= 3; i++) {
        std::string name = "shard-" + std::to_string(i);
        // Each shard writes a log of its own, but merge is given only the CSV names, so it has to
        // find the logs from those.
        program_result shard = run_experiments_binary(
            dir, with(with(batch, budget), {"--shard", std::to_string(i) + "/3", "--csv",
                                            name + ".csv", "--log", name + "-log"}));
        ASSERT_EQ(shard.status, 0) << shard.err;
        merge.push_back(name + ".csv");
    }
    program_result merged = run_experiments_binary(dir, merge);
    ASSERT_EQ(merged.status, 0) << merged.err;
    // Shows that the statistics were really printed, so that the equal tables below include them.
    EXPECT_NE(one.out.find("Kruskal-Wallis"), std::string::npos) << one.out;
    std::vector<std::string> tables = table_without_times(merged.out);
    std::vector<std::string> expected = table_without_times(one.out);
    // Stops here on an empty output, since end() - 1 and back() need at least one line.
    ASSERT_FALSE(tables.empty());
    // The last line is left out because it names the page's folder, which differs between the two
    // commands. It is checked by itself below.
    EXPECT_EQ(std::vector<std::string>(tables.begin(), tables.end() - 1),
              std::vector<std::string>(expected.begin(), expected.end() - 1));
    // rfind with position 0 looks only at the start of the line, so this is a test for a prefix.
    EXPECT_EQ(tables.back().rfind("Pagina do lote: merged-page/index.html", 0), 0u)
        << tables.back();
    EXPECT_EQ(csv_without_times(dir.read("merged.csv")), csv_without_times(dir.read("one.csv")));
    EXPECT_EQ(dir.read("merged-stats.csv"), dir.read("one-stats.csv"));
    EXPECT_EQ(dir.read("merged-cd.txt"), dir.read("one-cd.txt"));
    EXPECT_EQ(folder_files(dir.file("merged-log")), folder_files(dir.file("one-log")));
    std::map<std::string, std::vector<std::string>> page = folder_files(dir.file("merged-page"));
    std::map<std::string, std::vector<std::string>> whole_page = folder_files(dir.file("one-page"));
    // index.html must exist before it is dropped from the comparison, or a merge that wrote no
    // page text would go unnoticed.
    ASSERT_EQ(page.count("index.html"), 1u);
    page.erase("index.html");
    whole_page.erase("index.html");
    EXPECT_EQ(page, whole_page);
}

// The gap column as the batch writes it for fo against an optimum of 19.
std::string gap_from_19(double fo) {
    char text[64];
    // The gap is a percentage of the optimum: fo 19 gives 0.000000 and fo 0 gives 100.000000. A
    // negative fo gives more than 100, and for -(2^100) the text is 38 characters long, which fits
    // the buffer.
    std::snprintf(text, sizeof text, "%.6f", (19.0 - fo) / 19.0 * 100.0);
    return text;
}

// Infeasible runs of a large instance have objectives past 64 bits: merge
// reads them exactly, keeps them in its CSV and tells them apart in its table
// though a double would not.
TEST_F(Grid, MergeKeepsObjectivesPast64Bits) {
    std::vector<std::string> files = run_shards(3);
    // Rows 1 and 2 of shard 1: sa on a.txt (capacity 5, proven optimum 19).
    const std::string least = "-1267650600228229401496703205376";  // -(2^100)
    // One less than least. Doubles near 2^100 lie far more than 1 apart, so both values become the
    // same double and only exact integers tell them apart.
    const std::string below = "-1267650600228229401496703205377";
    std::string csv = dir.read(files[0]);
    for (std::size_t row : {1u, 2u}) {
        csv = with_csv_field(csv, row, "fo", row == 1 ? least : below);
        // Weight 6 against capacity 5 makes the run infeasible. The weight, the feasible flag and
        // both gaps have to change together with fo, because merge refuses a row whose columns
        // contradict each other.
        csv = with_csv_field(csv, row, "peso", "6");
        csv = with_csv_field(csv, row, "feasible", "0");
        // Both rows get the same gap, since below rounds to -(2^100) as a double. The bound's gap
        // is the same too, because the bound of a proven optimum is the optimum, 19.
        csv = with_csv_field(csv, row, "gap", gap_from_19(-0x1p100));
        csv = with_csv_field(csv, row, "gap_upper_bound", gap_from_19(-0x1p100));
    }
    dir.write(files[0], csv);
    program_result merged = run_experiments_binary(
        dir, with({"merge", "--csv", "merged.csv", "--stats-csv", "stats.csv", "--report", "page"},
                  files));
    ASSERT_EQ(merged.status, 0) << merged.err;
    std::vector<std::string> fo = csv_column(dir.read("merged.csv"), "fo");
    // Exactly one of each: had either value passed through a double, the two would have come out
    // alike.
    EXPECT_EQ(std::count(fo.begin(), fo.end(), least), 1);
    EXPECT_EQ(std::count(fo.begin(), fo.end(), below), 1);
    // a.txt's table (its columns stacked, too wide for one line): sa's worst
    // is the lower one, exactly, and its mean -(2^99) as a double gives it.
    std::size_t begin = merged.out.find("Instancia: a.txt");
    ASSERT_NE(begin, std::string::npos) << merged.out;
    // Cut at the heading of b.txt, so that a number in the other instance's table cannot satisfy
    // the checks.
    std::string table = merged.out.substr(begin, merged.out.find("Instancia: b.txt") - begin);
    EXPECT_NE(table.find(below), std::string::npos) << table;
    EXPECT_EQ(table.find(least), std::string::npos) << table;
    // Two of sa's four runs are near -(2^100) and the others are tiny beside them, so the mean is
    // -(2^101) / 4, which is -(2^99).
    EXPECT_NE(table.find(" -633825300114114700748351602688.0\n"), std::string::npos) << table;
    EXPECT_NE(dir.read("page/index.html").find(below), std::string::npos);
}

// Any shards left out, wherever their runs fall in the grid, are named; the
// shards without runs need not be given.
TEST_F(Grid, MergeNamesEveryShardLeftOut) {
    std::vector<std::string> files = run_shards(4);
    // The bits of given say which shards are passed. From 1 to 14 they cover every choice except
    // none and all four.
    for (unsigned given = 1; given < 15; given++) {
        std::vector<std::string> args = {"merge"};
        std::vector<std::string> missing;
        for (unsigned i = 0; i < 4; i++) {
            // The shift binds tighter than &, so this reads bit i. With given = 5, shards 1 and 3
            // are passed and the message must name "2/4, 4/4".
            if ((given >> i & 1) != 0) {
                args.push_back(files[i]);
            } else {
                missing.push_back(std::to_string(i + 1) + "/4");
            }
        }
        std::string names;
        for (const std::string& shard : missing) {
            names += (names.empty() ? "" : ", ") + shard;
        }
        program_result merged = run_experiments_binary(dir, args);
        EXPECT_EQ(merged.status, 1);
        // The wording changes between singular and plural with the number of shards missing.
        std::string expected =
            std::string(missing.size() > 1 ? "faltam as fatias " : "falta a fatia ") + names +
            " da grade de 24 execucoes: as execucoes ";
        EXPECT_NE(merged.err.find(expected), std::string::npos) << merged.err;
    }
    // With 30 shards the 24 runs fall one to a shard, and shards 25 to 30 hold none. Dropping
    // those leaves the grid complete, so merge must succeed without them.
    files = run_shards(30);
    files.resize(24);
    program_result merged =
        run_experiments_binary(dir, with({"merge", "--csv", "merged.csv"}, files));
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(csv_without_times(dir.read("merged.csv")), csv_without_times(dir.read("whole.csv")));
}

// A shard run for real with an option the other two lack, where merge_refusal edits the CSV after
// the run.
struct mixed_case {
    const char* name;
    std::vector<std::string> shard_2;  // what shard 2 of 3 adds to the batch's options
    // When false the .toml files are deleted, and merge has to notice the difference from the CSV
    // columns alone.
    bool study_files;                  // the shards' .toml files given too
    const char* message;
};

void PrintTo(const mixed_case& c, std::ostream* os) {
    *os << c.name;
}

// The first two cases differ only in study_files: with the .toml files the message names the
// option, budget-evaluations, and without them the column, budget_evaluations.
const mixed_case mixed_cases[] = {
    {"a_budget_and_restarts",
     {"--budget-evaluations", "20000", "--restarts"},
     true,
     "shard-2.csv.toml e shard-1.csv.toml diferem em budget-evaluations"},
    {"a_budget_and_restarts_csv_alone",
     {"--budget-evaluations", "20000", "--restarts"},
     false,
     "a coluna budget_evaluations difere"},
    {"the_exact_limit", {"--exact-time", "30"}, false, "a coluna exact_time difere"},
    {"the_start", {"--start", "aleatoria"}, false, "a solucao inicial difere das outras execucoes"},
    {"the_seeds", {"--seed", "7"}, false, "a coluna grid_first_seed difere"},
    {"a_parameter", {"--tabu-size", "3"}, true, "diferem em tabu-size"},
};

class MixedShards : public Grid, public ::testing::WithParamInterface<mixed_case> {};

// Each shard succeeds by itself, since its options are valid. The refusal can come only from
// putting the three together.
TEST_P(MixedShards, AreRefused) {
    std::vector<std::string> files;
    for (int i = 1; i <= 3; i++) {
        std::string file = "shard-" + std::to_string(i) + ".csv";
        std::vector<std::string> args =
            with(batch, {"--shard", std::to_string(i) + "/3", "--csv", file});
        if (i == 2) {
            args = with(args, GetParam().shard_2);
        }
        ASSERT_EQ(run_experiments_binary(dir, args).status, 0);
        if (!GetParam().study_files) {
            // Removed for all three shards, not just the odd one, so that no study file is left to
            // compare.
            std::remove(dir.file(file + ".toml").c_str());
        }
        files.push_back(file);
    }
    program_result merged = run_experiments_binary(dir, with({"merge"}, files));
    EXPECT_EQ(merged.status, 1);
    EXPECT_EQ(merged.out, "");
    EXPECT_NE(merged.err.find(GetParam().message), std::string::npos) << merged.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, MixedShards, ::testing::ValuesIn(mixed_cases),
                         [](const ::testing::TestParamInfo<mixed_case>& info) {
                             return std::string(info.param.name);
                         });

// Repeating one run of the grid by its instance, method and seed must give the very text of the
// batch's gap column.
TEST_F(Grid, RunOnePrintsOnlyTheBatchsGapForItsSeed) {
    std::vector<std::string> methods = csv_column(dir.read("whole.csv"), "method");
    std::vector<std::string> seeds = csv_column(dir.read("whole.csv"), "seed");
    std::vector<std::string> gaps = csv_column(dir.read("whole.csv"), "gap");
    std::vector<std::string> instances = csv_column(dir.read("whole.csv"), "instance");
    // Seeds change fastest in the grid, then methods, then instances, so these rows are sa, ag and
    // tabu on a.txt and tabu on b.txt.
    for (std::size_t row : {0u, 5u, 9u, 22u}) {
        // The cooling has to be given again because the batch set it. Without it the sa run would
        // not be the same one. The other methods accept the option too.
        program_result r = run_experiments_binary(
            dir, {"run-one", "--instance", instances[row], "--method", methods[row], "--seed",
                  seeds[row], "--sa-cooling", "0.9"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // Compared whole, so that the output is the number and a newline and nothing else that a
        // calling program would have to strip.
        EXPECT_EQ(r.out, gaps[row] + "\n");
    }
    struct refusal {
        std::vector<std::string> args;
        const char* message;
    };
    // Besides bad values, these cover a missing required option, one that belongs to the batch
    // (--runs), one given twice, and one left last without its value.
    const refusal refusals[] = {
        {{"--instance", "a.txt", "--method", "sa", "--seed", "1", "--sa-cooling", "1"},
         "valor invalido para --sa-cooling: '1'"},
        {{"--instance", "a.txt", "--method", "simplex", "--seed", "1"}, "metodo desconhecido"},
        {{"--instance", "a.txt", "--method", "sa", "--seed", "-1"}, "valor invalido para --seed"},
        {{"--instance", "absent.txt", "--method", "sa", "--seed", "1"}, "absent.txt"},
        {{"--instance", "a.txt", "--method", "sa"}, "precisa de --instance, --method e --seed"},
        {{"--instance", "a.txt", "--method", "sa", "--seed", "1", "--runs", "3"}, "--runs"},
        {{"--instance", "a.txt", "--method", "sa", "--method", "tabu", "--seed", "1"},
         "a opcao --method foi dada mais de uma vez"},
        {{"--instance", "a.txt", "--seed", "1", "--method"}, "a opcao --method precisa de um valor"},
    };
    for (const refusal& c : refusals) {
        program_result r = run_experiments_binary(dir, with({"run-one"}, c.args));
        // A wrong command line gives status 1 here, where merge gives 2.
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // 2147483647 is the largest signed 32-bit integer, and as a seed it must still be accepted.
    program_result top = run_experiments_binary(
        dir, {"run-one", "--instance", "a.txt", "--method", "tabu", "--seed", "2147483647"});
    EXPECT_EQ(top.status, 0) << top.err;
}

}  // namespace
