/*
 * Writes a TOML file holding the options that repeat the batch and a record of what it ran, and
 * names the journal after the same base path. settle stores the option text and the outputs; the
 * base path is then searched for on first use and cached, and the file names and wanted() build on
 * it. open prepares the recorded section and the inputs, so write must come after it.
 */
#include "outputs/study_record.h"

#include <sys/stat.h>

#include <filesystem>

#include "cli/config_file.h"
#include "engine/journal.h"
#include "mochila/version.h"
#include "outputs/ioh_log.h"
#include "outputs/runs_csv.h"

namespace {

// A CSV to write beside: one that does not exist yet or a regular file;
// never a pipe, a device or standard output.
bool can_sit_beside(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes. Any failure of stat counts
    // as a file still to be created.
    return !path.empty() && (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode));
}

}  // namespace

std::string recorded_text(const std::vector<batch_instance>& instances, long long tasks) {
    std::vector<std::string> names;
    for (const batch_instance& entry : instances) {
        names.push_back(entry.csv_name);
    }
    std::vector<config_entry> entries = {{"versao", toml_string(mochila_version)},
                                         {"instancias", toml_array(names)},
                                         {"tarefas", std::to_string(tasks)}};
    // This text must follow the options: in TOML, keys after a table header belong to that table.
    return std::string(
               "\n# O que este lote leu e executou (nao sao opcoes): a versao do "
               "programa, as\n# instancias e as execucoes da grade.\n[") +
           recorded_section + "]\n" + config_lines(entries);
}

std::string study_record::settle(const batch_settings& settings, const output_set& outputs) {
    // Keeps a pointer, so the set must outlive this object's use of it. Clearing found_ makes the
    // next anchor() search again.
    outputs_ = &outputs;
    found_ = false;
    // Empty option text turns both the study file and the journal off.
    options_ = settings.optimum_only ? "" : settings.study_options;
    return "";
}

// The first call after settle fixes the answer, so it must wait until the CSV and the log have
// settled. Before settle it returns an empty path without marking it found.
const std::string& study_record::anchor() const {
    if (found_ || outputs_ == nullptr) {
        return anchor_;
    }
    found_ = true;
    anchor_.clear();
    const runs_csv* csv = find_output<runs_csv>(*outputs_);
    const ioh_log* log = find_output<ioh_log>(*outputs_);
    if (csv != nullptr && csv->wanted() && can_sit_beside(csv->path())) {
        anchor_ = csv->path();
    } else if (log != nullptr && log->wanted()) {
        // Without a CSV, beside the log folder: "L.journal" for --log L/.
        std::filesystem::path folder = std::filesystem::path(log->folder()).lexically_normal();
        // "out/L/" has an empty filename; parent_path turns it into "out/L", and the study file
        // becomes "out/L.toml".
        if (!folder.has_filename()) {
            folder = folder.parent_path();
        }
        std::string name = folder.filename().string();
        // The root, "." and ".." offer no name to extend ("." would give "..toml"), so no anchor
        // is set.
        if (!name.empty() && name != "." && name != "..") {
            anchor_ = folder.string();
        }
    }
    return anchor_;
}

std::vector<output_destination> study_record::destinations() const {
    return {{path(), output_destination::kind::file, "(a configuracao do lote)"},
            {journal(), output_destination::kind::file, "(o diario do lote)"}};
}

std::string study_record::journal() const {
    return anchor().empty() || options_.empty() ? "" : journal_path(anchor());
}

bool study_record::open(const batch_plan& plan, output_error& error) {
    // Widened before multiplying, so the product is not computed in int: 20 instances, 3 methods
    // and 10 runs give 600.
    long long tasks = static_cast<long long>(plan.instances.size()) *
                      static_cast<long long>(plan.config.methods.size()) * plan.config.runs;
    recorded_ = recorded_text(plan.instances, tasks);
    inputs_ = plan.inputs;
    (void)error;
    return true;
}

bool study_record::commit(const batch_end&, output_error& error) {
    return write(error);
}

// Opens and commits in one go, so it can be called again to replace the file.
bool study_record::write(output_error& error) {
    if (!open_output(path(), inputs_, file_, error)) {
        return false;
    }
    std::string text = std::string("# ") + "mochila-experimentos " + mochila_version +
                       ": a configuracao exata deste lote. mochila-experimentos --config\n"
                       "# ESTE_ARQUIVO o refaz, na pasta em que ele rodou (os caminhos partem "
                       "dela);\n# uma opcao na linha de comando vale sobre a do arquivo.\n\n" +
                       options_ + recorded_;
    std::fwrite(text.data(), 1, text.size(), file_.stream);
    return commit_output(file_, error);
}

void study_record::abandon() {
    abandon_output(file_);
}

std::unique_ptr<batch_output> make_study_record() {
    return std::make_unique<study_record>();
}
