#include "outputs/ioh_log.h"

#include "analysis/anytime.h"
#include "analysis/anytime_plots.h"
#include "analysis/text_format.h"
#include "language/language.h"
#include "outputs/anytime_tables.h"

std::string write_anytime_log(const std::string& folder, const anytime_record& record,
                              const batch_config& config) {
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
    optimum_only_ = settings.optimum_only;
    if (wanted() && settings.no_trajectories) {
        return "--log junta as trajetorias do --log de cada fatia; estas fatias nao as gravaram";
    }
    return "";
}

std::vector<output_destination> ioh_log::destinations() const {
    return {{folder_, output_destination::kind::folder, "--log"}};
}

bool ioh_log::finish(const batch_end& end, output_error& error) {
    std::string failure = write_anytime_log(folder_, end.trajectories, end.config);
    if (!failure.empty()) {
        error.status = 1;
        error.message = failure + ".";
        return false;
    }
    return true;
}

std::unique_ptr<batch_output> make_ioh_log() {
    return std::make_unique<ioh_log>();
}
