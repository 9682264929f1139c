/*
 * Writes the trajectories and anytime tables of a finished batch into a folder the user named, so
 * that a failed write leaves the folder's earlier files alone. settle and check judge the options
 * and the file names before any run; open takes the folder, and its lock is held while the runs go
 * on. finish writes everything into a hidden staging folder inside it, and commit moves the files
 * into place. So finish needs a successful open, and commit a successful finish; they share
 * written_, which abandon gives up.
 */
#include "outputs/ioh_log.h"

#include <sys/stat.h>

#include "analysis/anytime.h"
#include "analysis/anytime_plots.h"
#include "analysis/text_format.h"
#include "analysis/trajectory_log.h"
#include "language/language.h"
#include "outputs/anytime_tables.h"
#include "runtime/printable.h"

std::string write_anytime_log(const std::string& folder, const anytime_record& record,
                              const batch_config& config) {
    // Each step runs only while error is still empty, so the first failure is the one returned and
    // the later files are not written.
    std::string error = write_trajectory_logs(folder, record.runs, record.instances);
    if (error.empty())
        error = write_plot_data(folder, record.runs, record.optima);
    const std::vector<anytime_summary> summaries = summarise_anytime(
        record.runs, record.optima, {0, 1, 5}, anytime_budgets(config, record.runs));
    if (error.empty()) {
        error = write_text_file(folder + "/anytime_targets.csv", anytime_targets_csv(summaries));
    }
    if (error.empty()) {
        error = write_text_file(folder + "/anytime_budgets.csv", anytime_budgets_csv(summaries));
    }
    return error;
}

void ioh_log::declare(option_set& options, const method_list&) {
    options.add_folder(
        "--log",
        tr("grava em PASTA a trajetoria de cada execucao (cada melhora da melhor "
           "solucao: avaliacoes, segundos, fo) em trajectories.csv e no formato do "
           "IOHprofiler (ioh/), as tabelas anytime_targets.csv e anytime_budgets.csv "
           "e os dados das figuras de plots/ (padrao: nenhuma pasta)"),
        tr("Saida"), folder_);
}

std::string ioh_log::settle(const batch_settings& settings, const output_set&) {
    // Stored before the test below, because wanted() reads it: under optimum-only the log is off
    // even when a folder was given, and missing trajectories are then no error.
    optimum_only_ = settings.optimum_only;
    if (wanted() && settings.no_trajectories) {
        return tr(
            "--log junta as trajetorias do --log de cada fatia; estas fatias nao as gravaram");
    }
    return "";
}

std::vector<output_destination> ioh_log::destinations() const {
    return {{folder_, output_destination::kind::folder, "--log"}};
}

bool ioh_log::check(const batch_plan& plan, output_error& error) {
    // The status for a path that exists but is no folder; an overlong name below changes it to 2,
    // and only the end of the method clears it. A path that does not exist passes, since open
    // creates it.
    error.status = 1;
    struct stat info {};
    if (stat(folder_.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        error.message =
            tr("A pasta ") + printable_name(folder_) + tr(" (--log) existe e nao e uma pasta.");
        return false;
    }
    // Its files are named after the methods and the instances: each name is
    // checked now rather than after the runs. The staging folder adds a part
    // of at most 40 bytes to the path.
    std::vector<logged_instance> instances;
    for (const batch_instance& entry : plan.instances) {
        instances.push_back({entry.csv_name, entry.inst.n});
    }
    // Built from all the instances at once and read by position: functions[i] belongs to
    // plan.instances[i], whose id in the file names is i + 1.
    const std::vector<std::string> functions = function_names(instances);
    for (const method_descriptor* method : plan.config.methods) {
        for (std::size_t i = 0; i < instances.size(); i++) {
            const int id = static_cast<int>(i) + 1;
            for (const std::string& file :
                 {ioh_dat_path(method->name, id, functions[i], instances[i].items),
                  ioh_json_path(method->name, id, functions[i])}) {
                // Stands for the longest staging name: two numbers of ten digits where
                // begin_staging puts the pid and its counter. A path that fits here also fits when
                // the files are staged and when they are moved to the shorter final path.
                const std::string path = folder_ + "/.novos.tmp.4294967295.4294967295/" + file;
                const std::string overlong = overlong_name(path);
                if (!overlong.empty()) {
                    error.status = 2;
                    error.message =
                        tr("O arquivo ") + folder_ + "/" + file + tr(" (--log) teria ") +
                        (overlong == path
                             ? tr("um caminho longo demais")
                             : tr("um nome de ") + std::to_string(overlong.size()) + tr(" bytes")) +
                        tr(", acima do limite do sistema; encurte o nome da instancia ") +
                        plan.instances[i].label + tr(" ou da pasta.");
                    return false;
                }
            }
        }
    }
    error.status = 0;
    return true;
}

bool ioh_log::open(const batch_plan&, output_error& error) {
    return open_output_folder(folder_, "--log", written_, error);
}

bool ioh_log::finish(const batch_end& end, output_error& error) {
    if (!begin_staging(written_, error)) {
        return false;
    }
    // Only the staging folder is written here, so the files of an earlier batch stay as they were
    // until commit.
    std::string failure = write_anytime_log(written_.staging, end.trajectories, end.config);
    if (!failure.empty()) {
        // Named as the file would be in its place.
        for (std::size_t at; (at = failure.find(written_.staging)) != std::string::npos;) {
            // The staging path is folder_ with a part added, so each replacement shortens the
            // message and the loop ends.
            failure.replace(at, written_.staging.size(), folder_);
        }
        abandon_output_folder(written_);
        error.status = 1;
        error.message = failure + tr("; os arquivos anteriores da pasta ficaram como estavam.");
        return false;
    }
    return true;
}

bool ioh_log::commit(const batch_end&, output_error& error) {
    if (!commit_staging(written_, error)) {
        return false;
    }
    // Closed at once after the move, so that the destructor's later abandon finds nothing to
    // remove and the next batch can lock the folder.
    close_output_folder(written_);
    return true;
}

void ioh_log::abandon() {
    abandon_output_folder(written_);
}

std::unique_ptr<batch_output> make_ioh_log() {
    return std::make_unique<ioh_log>();
}
