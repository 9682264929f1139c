// --shard, merge and run-one through the real binary: the shards partition
// the grid, merge gives back the unsharded batch, run-one the batch's gap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/experiments_support.h"
#include "support/test_support.h"
#include "support/text.h"

namespace {

// The CSV without the columns of times.
std::vector<std::string> csv_without_times(const std::string& csv) {
    std::vector<std::string> rows;
    std::vector<std::string> header;
    for (const std::string& line : split_lines(csv)) {
        std::vector<std::string> fields = csv_fields(line);
        if (header.empty()) {
            header = fields;
        }
        std::string row;
        for (std::size_t i = 0; i < fields.size(); i++) {
            if (header[i] != "seconds" && header[i] != "exact_seconds") {
                row += fields[i] + ",";
            }
        }
        rows.push_back(row);
    }
    return rows;
}

class Grid : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"a.txt", "b.txt"}) {
            program_result made = run_experiments_binary(
                dir, {"generate", "--items", name[0] == 'a' ? "20" : "25", "--range", "50",
                      "--seed", name[0] == 'a' ? "3" : "4", "--output", name});
            ASSERT_EQ(made.status, 0) << made.err;
        }
        whole = run_experiments_binary(dir, with(batch, {"--csv", "whole.csv"}));
        ASSERT_EQ(whole.status, 0) << whole.err;
    }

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
            EXPECT_EQ(r.status, 0) << r.err;
            files.push_back(file);
        }
        return files;
    }

    scratch_dir dir;
    // 2 instances x 3 methods x 4 seeds: 24 runs.
    const std::vector<std::string> batch = {"--instance", "a.txt", "--instance", "b.txt",
                                            "--methods", "sa,ag,tabu", "--runs", "4",
                                            "--sa-cooling", "0.9", "--threads", "2"};
    program_result whole;
};

TEST_F(Grid, ShardsRunEveryTaskOnceAndMergeGivesTheUnshardedBatch) {
    for (int n : {1, 2, 5, 24, 31}) {
        SCOPED_TRACE(std::to_string(n) + " shards");
        std::vector<std::string> files = run_shards(n);
        std::vector<std::string> tasks;
        for (const std::string& file : files) {
            std::vector<std::string> mine = csv_column(dir.read(file), "task");
            tasks.insert(tasks.end(), mine.begin(), mine.end());
        }
        std::vector<long long> sorted;
        for (const std::string& t : tasks) {
            sorted.push_back(std::stoll(t));
        }
        std::sort(sorted.begin(), sorted.end());
        std::vector<long long> every(24);
        for (int t = 0; t < 24; t++) {
            every[t] = t;
        }
        EXPECT_EQ(sorted, every);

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

TEST_F(Grid, AnEmptyShardWritesTheHeaderAlone) {
    program_result r = run_experiments_binary(dir, with(batch, {"--shard", "30/30", "--csv",
                                                                "empty.csv"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(split_lines(dir.read("empty.csv")).size(), 1u);
}

TEST_F(Grid, MergeRefusesWhatIsNotOneWholeGrid) {
    std::vector<std::string> files = run_shards(3);
    dir.write("other.csv", "a,b\n1,2\n");
    dir.write("stopped.csv", dir.read(files[1]) + "# lote incompleto: o limite\n");
    struct refusal {
        std::vector<std::string> args;
        const char* message;
        int status;
    };
    const refusal refusals[] = {
        {{files[0], files[2]}, "falta a execucao 1 da grade", 1},
        {{files[0], files[1], files[2], files[1]},
         "aparece duas vezes: shard-2.csv:2 e shard-2.csv:2", 1},
        {{files[0], "other.csv"}, "other.csv:1: o cabecalho", 1},
        {{files[0], "absent.csv"}, "absent.csv nao pode ser aberto", 1},
        {{files[0], "stopped.csv", files[2]}, "stopped.csv:10: fatia incompleta (lote", 1},
        {{"--csv", files[0], files[0], files[1], files[2]}, "e o mesmo arquivo que a entrada", 2},
    };
    for (const refusal& r : refusals) {
        program_result merged = run_experiments_binary(dir, with({"merge"}, r.args));
        EXPECT_EQ(merged.status, r.status) << r.message;
        EXPECT_EQ(merged.out, "");
        EXPECT_NE(merged.err.find(r.message), std::string::npos) << merged.err;
    }
}

TEST_F(Grid, RunOnePrintsOnlyTheBatchsGapForItsSeed) {
    std::vector<std::string> methods = csv_column(dir.read("whole.csv"), "method");
    std::vector<std::string> seeds = csv_column(dir.read("whole.csv"), "seed");
    std::vector<std::string> gaps = csv_column(dir.read("whole.csv"), "gap");
    std::vector<std::string> instances = csv_column(dir.read("whole.csv"), "instance");
    for (std::size_t row : {0u, 5u, 9u, 22u}) {
        program_result r = run_experiments_binary(
            dir, {"run-one", "--instance", instances[row], "--method", methods[row], "--seed",
                  seeds[row], "--sa-cooling", "0.9"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, gaps[row] + "\n");
    }
    struct refusal {
        std::vector<std::string> args;
        const char* message;
    };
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
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    program_result top = run_experiments_binary(
        dir, {"run-one", "--instance", "a.txt", "--method", "tabu", "--seed", "2147483647"});
    EXPECT_EQ(top.status, 0) << top.err;
}

}  // namespace
