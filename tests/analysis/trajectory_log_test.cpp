#include "analysis/trajectory_log.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "anytime_fixture.h"
#include "support/log_reader.h"
#include "support/test_support.h"

namespace {

std::vector<std::pair<long long, long long>> pairs_of(const std::vector<trajectory_point>& points) {
    std::vector<std::pair<long long, long long>> out;
    for (const trajectory_point& p : points) out.emplace_back(p.evaluations, p.best);
    return out;
}

std::vector<std::pair<long long, long long>> pairs_of(const std::vector<logged_row>& rows) {
    std::vector<std::pair<long long, long long>> out;
    for (const logged_row& r : rows) out.emplace_back(r.evaluations, r.best);
    return out;
}

// Two methods on two instances, one from a collection, whose name the files
// must change.
const std::string collection_instance = "pisinger/knapPI_3_1000.csv:knapPI_3_1000_1";

std::vector<run_trajectory> batch_runs() {
    std::vector<run_trajectory> runs = three_tabu_runs();
    runs.push_back(hand_run(4, "sa", "peso50", {{1, 50}, {7, 88}}, 7, 88));
    runs.push_back(hand_run(5, "tabu", collection_instance, {{2, 10}}, 9, 10));
    runs.push_back(hand_run(6, "sa", collection_instance, {}, 3, 4));
    return runs;
}

const std::vector<logged_instance> batch_instances = {{"peso50", 50}, {collection_instance, 12}};

TEST(LogName, KeepsOnlyLettersDigitsAndDashes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"peso50", "peso50"}, {"nao-ascendente", "nao-ascendente"}, {"a b_c/d\"e.f", "a-b-c-d-e-f"}, {"", "sem-nome"}};
    for (const auto& [name, expected] : cases) EXPECT_EQ(log_name(name), expected) << name;
}

TEST(FunctionNames, DropFoldersAndExtensionsAndStayApart) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"peso50", "peso50"},
        {"/home/ana/data/anytime/strongly200.txt", "strongly200"},
        {"data/peso50.txt+data/beneficio50.txt", "peso50-beneficio50"},
        {collection_instance, "knapPI-3-1000-knapPI-3-1000-1"},
        {"set.csv:name with spaces.v2", "set-name-with-spaces-v2"},
        {"v1.2", "v1-2"},
        {"a/.csv", "sem-nome"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(function_names({{name, 5}}), std::vector<std::string>{expected}) << name;
    EXPECT_EQ(function_names({{"a/x.txt", 5}, {"b/x.txt", 5}, {"x", 5}}),
              (std::vector<std::string>{"x", "x-f2", "x-f3"}));
}

TEST(TrajectoryLogs, ReadBackByTheDocumentedLayouts) {
    const scratch_dir dir;
    const std::vector<run_trajectory> runs = batch_runs();
    ASSERT_EQ(write_trajectory_logs(dir.file("log"), runs, batch_instances), "");

    std::vector<std::string> errors;
    const std::vector<csv_run> csv = read_trajectories_csv(dir.file("log/trajectories.csv"), errors);
    // The whole folder, as a reader is given it, with the CSV beside the layout.
    const std::vector<ioh_set> sets = read_ioh_folder(dir.file("log"), errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;

    ASSERT_EQ(csv.size(), runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r) {
        EXPECT_EQ(csv[r].run_id, runs[r].run_id);
        EXPECT_EQ(csv[r].method, runs[r].method);
        EXPECT_EQ(csv[r].instance, runs[r].instance);
        EXPECT_EQ(csv[r].seed, runs[r].seed);
        EXPECT_EQ(pairs_of(csv[r].rows), pairs_of(logged_points(runs[r]))) << r;
        EXPECT_DOUBLE_EQ(csv[r].seconds.back(), runs[r].seconds);
    }

    // One set per method and instance, in path order: sa f1, sa f2, tabu f1, tabu f2.
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[0].meta_file, "ioh/sa/IOHprofiler_f1_peso50.json");
    EXPECT_EQ(sets[0].data_file, "ioh/sa/data_f1_peso50/IOHprofiler_f1_DIM50.dat");
    EXPECT_EQ(sets[3].meta_file, "ioh/tabu/IOHprofiler_f2_knapPI-3-1000-knapPI-3-1000-1.json");
    EXPECT_EQ(sets[3].data_file, "ioh/tabu/data_f2_knapPI-3-1000-knapPI-3-1000-1/IOHprofiler_f2_DIM12.dat");
    const std::vector<std::vector<int>> runs_of_set = {{3}, {5}, {0, 1, 2}, {4}};
    for (std::size_t b = 0; b < sets.size(); ++b) {
        const ioh_set& set = sets[b];
        EXPECT_EQ(set.suite, "mochila");
        EXPECT_TRUE(set.maximization);
        EXPECT_EQ(set.algorithm, b < 2 ? "sa" : "tabu");
        EXPECT_EQ(set.function_id, b % 2 + 1);
        EXPECT_EQ(set.dimension, b % 2 == 0 ? 50 : 12);
        EXPECT_EQ(set.attributes, (std::vector<std::string>{"evaluations", "raw_y"}));
        EXPECT_EQ(set.run_attributes, std::vector<std::string>{"seed"});
        ASSERT_EQ(set.runs.size(), runs_of_set[b].size()) << set.meta_file;
        for (std::size_t k = 0; k < set.runs.size(); ++k) {
            const run_trajectory& run = runs[runs_of_set[b][k]];
            EXPECT_EQ(set.runs[k].instance, 1);
            EXPECT_EQ(set.runs[k].attributes.at("seed"), std::to_string(run.seed));
            EXPECT_EQ(pairs_of(set.runs[k].rows), pairs_of(logged_points(run))) << set.meta_file << k;
        }
    }
    // Run 1 reaches its best, 100, at 20 evaluations and runs on to 50.
    EXPECT_EQ(sets[2].runs[0].best_evaluations, 20);
    EXPECT_EQ(sets[2].runs[0].evaluations, 50);
    EXPECT_EQ(sets[2].function_name, "peso50");
}

TEST(TrajectoryLogs, ExactText) {
    const std::vector<run_trajectory> runs = three_tabu_runs();
    const std::vector<const run_trajectory*> list = {&runs[0], &runs[1]};
    EXPECT_EQ(ioh_json_text("tabu", 1, "peso50", 50, list),
              "{\n"
              "    \"version\": \"0.3.3\",\n"
              "    \"suite\": \"mochila\",\n"
              "    \"function_id\": 1,\n"
              "    \"function_name\": \"peso50\",\n"
              "    \"maximization\": true,\n"
              "    \"algorithm\": {\"name\": \"tabu\", \"info\": \"mochila-experimentos\"},\n"
              "    \"attributes\": [\"evaluations\", \"raw_y\"],\n"
              "    \"run_attributes\": [\"seed\"],\n"
              "    \"scenarios\": [\n"
              "        {\n"
              "            \"dimension\": 50,\n"
              "            \"path\": \"data_f1_peso50/IOHprofiler_f1_DIM50.dat\",\n"
              "            \"runs\": [\n"
              "                {\"instance\": 1, \"evals\": 50, \"best\": {\"evals\": 20, \"y\": 100}, \"seed\": 1001},\n"
              "                {\"instance\": 1, \"evals\": 40, \"best\": {\"evals\": 10, \"y\": 99}, \"seed\": 1002}\n"
              "            ]\n"
              "        }\n"
              "    ]\n"
              "}\n");
    EXPECT_EQ(ioh_dat_text(list),
              "evaluations raw_y\n1 80\n5 95\n20 100\n50 100\n"
              "evaluations raw_y\n1 90\n10 99\n40 99\n");
    EXPECT_EQ(trajectories_csv({runs[1]}),
              "run_id,method,instance,seed,evaluations,seconds,best\n"
              "2,tabu,peso50,1002,1,0.001000,90\n"
              "2,tabu,peso50,1002,10,0.010000,99\n"
              "2,tabu,peso50,1002,40,0.040000,99\n");
}

// An infeasible run of a large instance: its values past 64 bits are written
// whole, as %lld writes the others.
TEST(TrajectoryLogs, ExactTextPast64Bits) {
    const wide_int big = static_cast<wide_int>(1) << 100;
    const std::vector<run_trajectory> runs = {hand_run(1, "sa", "largo", {{1, -big}, {3, -big + 1}}, 5, -big + 1)};
    EXPECT_EQ(ioh_dat_text({&runs[0]}),
              "evaluations raw_y\n1 -1267650600228229401496703205376\n"
              "3 -1267650600228229401496703205375\n5 -1267650600228229401496703205375\n");
    EXPECT_NE(ioh_json_text("sa", 1, "largo", 4, {&runs[0]})
                  .find("\"best\": {\"evals\": 3, \"y\": -1267650600228229401496703205375}"),
              std::string::npos);
    EXPECT_EQ(trajectories_csv(runs),
              "run_id,method,instance,seed,evaluations,seconds,best\n"
              "1,sa,largo,1001,1,0.001000,-1267650600228229401496703205376\n"
              "1,sa,largo,1001,3,0.003000,-1267650600228229401496703205375\n"
              "1,sa,largo,1001,5,0.005000,-1267650600228229401496703205375\n");
}

TEST(TrajectoryLogs, ErrorsNameTheRunOrTheFile) {
    const scratch_dir dir;
    EXPECT_EQ(write_trajectory_logs(dir.path(), batch_runs(), {{"peso50", 50}}),
              "Execucao 5: instancia '" + collection_instance + "' fora da lista");
    EXPECT_FALSE(dir.exists("trajectories.csv"));
    // A file where the log folder should be.
    dir.write("ocupado", "x");
    const std::string error = write_trajectory_logs(dir.file("ocupado"), batch_runs(), batch_instances);
    EXPECT_EQ(error, "Nao foi possivel escrever " + dir.file("ocupado") + "/trajectories.csv (caminho invalido)");
}

TEST(TrajectoryLogs, WritingAgainReplacesTheFiles) {
    const scratch_dir dir;
    ASSERT_EQ(write_trajectory_logs(dir.path(), batch_runs(), batch_instances), "");
    const std::vector<run_trajectory> fewer = {three_tabu_runs()[0]};
    ASSERT_EQ(write_trajectory_logs(dir.path(), fewer, batch_instances), "");
    std::vector<std::string> errors;
    EXPECT_EQ(read_trajectories_csv(dir.file("trajectories.csv"), errors).size(), 1u);
    EXPECT_EQ(dir.read("ioh/tabu/data_f1_peso50/IOHprofiler_f1_DIM50.dat"),
              "evaluations raw_y\n1 80\n5 95\n20 100\n50 100\n");
    EXPECT_TRUE(errors.empty());
}

// The reader is the judge of the layout, so it must see each kind of damage,
// each of which makes IOHanalyzer read the folder otherwise or not at all.
TEST(TrajectoryLogs, ReaderSeesADamagedLayout) {
    struct damage {
        std::string file;  // "" for a new file named by from
        std::string from;  // replaced in the file as written
        std::string to;
        std::string error;
    };
    const std::string json = "ioh/tabu/IOHprofiler_f1_peso50.json";
    const std::string dat = "ioh/tabu/data_f1_peso50/IOHprofiler_f1_DIM50.dat";
    const std::vector<damage> damages = {
        {dat, "50 100\n", "", "does not end at the evals"},
        {dat, "50 100\n", "50 100\nevaluations raw_y\n1 5\n", "2 runs for 1"},
        {dat, "5 95", "5 79", "not a best so far"},
        {dat, "20 100", "20", "not a complete record"},
        {dat, "20 100", "20  100", "not a complete record"},
        {dat, "evaluations raw_y", "\"function evaluation\" \"best-so-far f(x)\"", "header is not the attributes"},
        {dat, "5 95", "5 100", "first reaches its best at 5, not at its best's evals"},
        {json, "\"0.3.3\"", "\"0.3.2\"", "version \"0.3.2\" is not 0.3.3 or later"},
        {json, "\"maximization\": true", "\"maximization\": \"T\"", "no \"maximization\" of the right kind"},
        {json, "[\"evaluations\", \"raw_y\"]", "[\"raw_y\"]", "attributes do not start with evaluations, raw_y"},
        {json, "\"function_id\": 1", "\"function_id\": \"1\"", "no \"function_id\" of the right kind"},
        {json, "\"function_name\": \"peso50\"", "\"function_name\": \"peso50.txt\"",
         "name \"peso50.txt\" holds more than letters"},
        {json, "IOHprofiler_f1_DIM50.dat", "IOHprofiler_f1_DIM5.dat", "data file"},
        {json, ", \"seed\": 1001", "", "no run attribute \"seed\""},
        {json, "\"runs\": [", "\"runs\": [[", "not one JSON value"},
        {"", "ioh/tabu/IOHprofiler_f1_peso50.info", "", "meta-data of the older layout"},
    };
    for (const damage& d : damages) {
        const scratch_dir dir;
        ASSERT_EQ(write_trajectory_logs(dir.path(), {three_tabu_runs()[0]}, batch_instances), "");
        if (d.file.empty()) {
            dir.write(d.from, "");
        } else {
            std::string text = dir.read(d.file);
            const std::size_t at = text.find(d.from);
            ASSERT_NE(at, std::string::npos) << d.from;
            dir.write(d.file, text.replace(at, d.from.size(), d.to));
        }
        std::vector<std::string> errors;
        read_ioh_folder(dir.path(), errors);
        std::string all;
        for (const std::string& e : errors) all += e + "\n";
        EXPECT_NE(all.find(d.error), std::string::npos) << d.file << ": " << d.from << " -> " << d.to << " gave\n" << all;
    }
}

}  // namespace
