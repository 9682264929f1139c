#include "report/example_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "report/plot_data.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> methods = {"vns", "tabu", "sa", "grasp", "descida1", "ag"};

// A small generator of its own, so that the numbers never change with the library's.
struct made_up {
    std::uint64_t state;
    double uniform() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

struct made_up_instance {
    std::string name;
    int n;
    long long capacity;
    long long optimum;
    std::vector<std::vector<long long>> fo;  // [method][run]
};

made_up_instance make_instance(const std::string& name, int n, long long capacity, long long optimum,
                               std::uint64_t seed) {
    made_up_instance inst{name, n, capacity, optimum, {}};
    made_up random{seed};
    for (std::size_t m = 0; m < methods.size(); ++m) {
        std::vector<long long> runs;
        for (int r = 0; r < 30; ++r) {
            const double loss = static_cast<double>(m) * 0.012 * static_cast<double>(optimum) *
                                random.uniform() * random.uniform();
            runs.push_back(optimum - static_cast<long long>(loss));
        }
        inst.fo.push_back(runs);
    }
    return inst;
}

double gap_of(long long optimum, long long fo) {
    return static_cast<double>(optimum - fo) / static_cast<double>(optimum) * 100.0;
}

report_table comparison_table(const made_up_instance& inst) {
    report_table table;
    table.columns = {"método", "execuções", "melhor", "pior", "média", "desvio", "gap médio (%)",
                     "ótimo atingido", "tempo médio (s)"};
    for (std::size_t m = 0; m < methods.size(); ++m) {
        const auto& runs = inst.fo[m];
        long long best = runs[0];
        long long worst = runs[0];
        double sum = 0;
        int reached = 0;
        for (long long fo : runs) {
            best = std::max(best, fo);
            worst = std::min(worst, fo);
            sum += static_cast<double>(fo);
            reached += fo == inst.optimum ? 1 : 0;
        }
        const double mean = sum / static_cast<double>(runs.size());
        double squares = 0;
        for (long long fo : runs) squares += (static_cast<double>(fo) - mean) * (static_cast<double>(fo) - mean);
        const double sd = std::sqrt(squares / static_cast<double>(runs.size() - 1));
        table.rows.push_back({methods[m], std::to_string(runs.size()), std::to_string(best),
                              std::to_string(worst), fixed(mean, 2), fixed(sd, 2),
                              fixed(gap_of(inst.optimum, static_cast<long long>(mean)), 3),
                              std::to_string(reached) + "/30",
                              fixed(0.0004 * static_cast<double>(inst.n) * static_cast<double>(m + 1), 4)});
    }
    return table;
}

std::string made_up_gaps(const made_up_instance& inst) {
    std::vector<std::vector<double>> gaps(methods.size());
    for (std::size_t m = 0; m < methods.size(); ++m) {
        for (long long fo : inst.fo[m]) gaps[m].push_back(gap_of(inst.optimum, fo));
    }
    return final_gaps_data(methods, gaps);
}

std::string made_up_convergence() {
    std::vector<std::vector<quartile_point>> curves(methods.size());
    for (std::size_t m = 0; m < methods.size(); ++m) {
        const double floor = 0.2 * static_cast<double>(m);
        for (long long e = 1; e <= 20000; e *= 2) {
            const double median =
                25.0 * std::pow(static_cast<double>(e), -0.55 + 0.06 * static_cast<double>(m)) + floor;
            curves[m].push_back({e, median * 0.75, median, median * 1.3});
        }
    }
    return convergence_data(methods, curves);
}

std::string made_up_ecdf(const made_up_instance& inst) {
    made_up random{static_cast<std::uint64_t>(inst.n)};
    std::vector<std::vector<ecdf_point>> steps(methods.size());
    for (std::size_t m = 0; m < methods.size(); ++m) {
        double fraction = 0;
        const double top = 1.0 - 0.12 * static_cast<double>(m);
        for (long long e = 1; e <= 20000; e *= 3) {
            fraction = std::min(top, fraction + random.uniform() * 0.22);
            steps[m].push_back({e, fraction});
        }
        steps[m].push_back({20000, fraction});
    }
    return ecdf_data(methods, steps);
}

std::string runs_csv(const made_up_instance& inst) {
    std::string csv = "method,seed,start,fo,peso,feasible,seconds\n";
    for (std::size_t m = 0; m < methods.size(); ++m) {
        for (std::size_t r = 0; r < inst.fo[m].size(); ++r) {
            csv += methods[m] + "," + std::to_string(1000 + r) + ",aleatoria," + std::to_string(inst.fo[m][r]) +
                   "," + std::to_string(inst.capacity - static_cast<long long>(r % 7)) + ",1,0.0100\n";
        }
    }
    return csv;
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

report_picture picture(const std::string& title, const std::string& how, const std::string& script,
                       const std::string& data_file, const std::string& data) {
    report_picture p;
    p.title = title;
    p.how_to_read = how;
    p.script = script;
    p.data_file = data_file;
    p.data = data;
    p.helpers = {fs::path(script).parent_path().string() + "/method_styles.gp"};
    return p;
}

}  // namespace

report_page example_report_page(const std::string& dir, const std::string& plots_dir) {
    const std::vector<made_up_instance> instances = {
        make_instance("peso50", 50, 1000, 367, 7),
        make_instance("gerada-n200-s3 <correlacionada & \"dificil\">", 200, 5231, 9145, 11),
    };

    report_page page;
    page.title = "Comparação de métodos (dados inventados)";
    page.run.arguments = {"mochila-experimentos", "--instance", "dados/gerada n200", "--runs", "30",
                          "--methods", "vns,tabu,sa,grasp,descida1,ag", "--budget-evaluations", "20000",
                          "--restarts", "--start", "aleatoria", "--report", "relatorio"};
    page.run.version = "1.1.0";
    page.run.date = "2026-12-22 08:00:00 UTC";
    page.run.machine = "15 núcleos (processador de exemplo)";
    page.run.settings = {{"Métodos", "vns, tabu, sa, grasp, descida1, ag"},
                         {"Execuções", "30 por método, sementes 1000 a 1029"},
                         {"Orçamento por execução", "20000 avaliações da função objetivo"},
                         {"Reinícios", "sim"}};
    page.run.extra = {{"Execuções em paralelo", "15"}};

    page.summary.caption = "Gap médio (%) de cada método em cada instância e posto médio";
    page.summary.columns = {"método", "peso50", "gerada-n200-s3", "posto médio"};
    for (std::size_t m = 0; m < methods.size(); ++m) {
        std::vector<std::string> row = {methods[m]};
        for (const auto& inst : instances) row.push_back(comparison_table(inst).rows[m][6]);
        row.push_back(fixed(1.0 + static_cast<double>(m) * 0.95, 2));
        page.summary.rows.push_back(row);
    }
    report_statistics friedman;
    friedman.title = "Teste de Friedman e diferença crítica de Nemenyi";
    friedman.how_to_read =
        "Um p abaixo de alfa = 0.05 diz que ao menos um método difere dos outros nas instâncias; "
        "dois métodos cujos postos médios distam menos que a diferença crítica não se distinguem.";
    friedman.text = "Friedman: qui-quadrado = 9.71, gl = 5, p = 0.0839 (2 instancias)\n"
                    "Diferenca critica (Nemenyi, alfa = 0.05): 5.33\n";
    friedman.table.columns = {"método", "posto médio", "p de Wilcoxon contra o melhor (Holm)"};
    for (std::size_t m = 0; m < methods.size(); ++m) {
        friedman.table.rows.push_back({methods[m], fixed(1.0 + static_cast<double>(m) * 0.95, 2),
                                       m == 0 ? "-" : fixed(0.5 / static_cast<double>(m + 1), 4)});
    }
    page.statistics.push_back(friedman);
    std::string cd = "6 2 5.331000 0.05 1\n\n\n";
    for (std::size_t m = 0; m < methods.size(); ++m) {
        cd += "\"" + methods[m] + "\" " + fixed(1.0 + static_cast<double>(m) * 0.95, 6) + "\n";
    }
    cd += "\n\n1.000000 5.750000\n";
    page.pictures.push_back(picture(
        "Diagrama de diferença crítica", "Métodos ligados por uma barra não se distinguem pelo teste de Nemenyi.",
        plots_dir + "/cd_diagram.gp", "cd_diagram.dat", cd));
    write_file(dir + "/comparisons.csv", "instance,method_a,method_b,u,p,p_holm,a12\npeso50,vns,tabu,310,0.01,0.05,0.66\n");
    page.links.push_back({"Comparações par a par de todas as instâncias", "comparisons.csv"});

    for (std::size_t i = 0; i < instances.size(); ++i) {
        const made_up_instance& inst = instances[i];
        report_instance section;
        section.header.name = inst.name;
        section.header.n = inst.n;
        section.header.capacity = inst.capacity;
        section.header.optimum = inst.optimum;
        if (i == 0) {
            section.header.origin = optimum_origin::exact_proven;
            section.header.exact_seconds = 0.0021;
        } else {
            section.header.origin = optimum_origin::exact_not_proven;
            section.header.bound = inst.optimum + 12;
            section.header.exact_seconds = 30.0;
        }
        section.header.extra.push_back({"Penalidade", "1"});
        section.table = comparison_table(inst);
        section.table.caption = "Resultados de 30 execuções por método";

        report_statistics kruskal;
        kruskal.title = "Kruskal-Wallis e comparacoes par a par";
        kruskal.how_to_read =
            "Acima da diagonal, o p de Mann-Whitney ajustado por Holm; abaixo, o A12 da linha sobre a "
            "coluna (0.5 = empate, perto de 1 = a linha quase sempre melhor).";
        kruskal.text = "Kruskal-Wallis: H = 41.20, gl = 5, p < .001\n"
                       "          vns   tabu     sa  grasp desci1     ag\n"
                       "vns         -  0.012  <.001  <.001  <.001  <.001\n"
                       "tabu     0.66      -  0.210  0.040  <.001  <.001\n";
        section.statistics.push_back(kruskal);

        const std::string stem = "instancia" + std::to_string(i + 1);
        section.pictures.push_back(picture(
            "Gap final por método", "Cada ponto é uma execução; a caixa vai do primeiro ao terceiro quartil.",
            plots_dir + "/final_gaps.gp", stem + "_gaps.dat", made_up_gaps(inst)));
        section.pictures.push_back(picture(
            "Convergência", "Mediana do gap do melhor encontrado até cada avaliação; a faixa vai do primeiro ao "
            "terceiro quartil.",
            plots_dir + "/convergence.gp", stem + "_convergencia.dat", made_up_convergence()));
        section.pictures.push_back(picture(
            "Alvos atingidos (ECDF)", "Fração dos pares (execução, alvo) atingidos até cada avaliação.",
            plots_dir + "/ecdf.gp", stem + "_ecdf.dat", made_up_ecdf(inst)));
        write_file(dir + "/" + stem + "_runs.csv", runs_csv(inst));
        if (i == 0) {
            report_picture runs = picture("Cada execução", "A função objetivo de cada execução; a linha é o ótimo.",
                                          plots_dir + "/runs.gp", stem + "_runs.csv", "");
            runs.svg_file = stem + "_execucoes.svg";
            runs.variables.push_back({"otimo", std::to_string(inst.optimum), false});
            section.pictures.push_back(runs);
        }
        section.links.push_back({"Uma linha por execução", stem + "_runs.csv"});
        page.instances.push_back(section);
    }
    return page;
}
