#include "analysis/comparison_report.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <set>

#include "analysis/nemenyi.h"
#include "analysis/text_format.h"
#include "language/language.h"

namespace {

constexpr std::size_t line_width = 80;

std::string name_of(const std::vector<std::string>& methods, int m) {
    if (m >= 0 && static_cast<std::size_t>(m) < methods.size()) return methods[m];
    return printf_string("metodo%d", m + 1);
}

// p in five characters, as the matrix cells need it.
std::string cell_p(double p) {
    if (std::isnan(p)) return "n/d";
    if (p < 0.001) return "<.001";
    return printf_string("%.3f", p);
}

// p for a sentence: four decimals, or two significant digits when that would show only zeros.
std::string text_p(double p) {
    if (std::isnan(p)) return "n/d";
    if (p != 0.0 && p < 1e-4) return printf_string("%.1e", p);
    return printf_string("%.4f", p);
}

std::string text_number(double v) {
    if (std::isnan(v)) return "n/d";
    return printf_string("%.3f", v);
}

std::string text_rank(double v) {
    if (std::isnan(v)) return "n/d";
    return printf_string("%.2f", v);
}

std::string csv_number(double v) {
    if (!std::isfinite(v)) return std::string();
    return printf_string("%.17g", v);
}

std::string right(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string without_trailing_blanks(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string left(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// Words joined by spaces, broken into lines of at most line_width.
std::string wrap(const std::vector<std::string>& words, const std::string& indent) {
    std::string out;
    std::string line;
    for (const std::string& w : words) {
        if (!line.empty() && line.size() + 1 + w.size() > line_width) {
            out += line + "\n";
            line = indent + w;
        } else {
            line += (line.empty() ? "" : " ") + w;
        }
    }
    if (!line.empty()) out += line + "\n";
    return out;
}

std::string abbreviation_legend(const std::vector<std::string>& full,
                                const std::vector<std::string>& shown) {
    std::vector<std::string> words{tr("Abreviaturas:")};
    for (std::size_t i = 0; i < full.size(); ++i)
        if (full[i] != shown[i]) words.push_back(shown[i] + " = " + full[i] + ";");
    if (words.size() == 1) return std::string();
    words.back().pop_back();
    return wrap(words, "  ");
}

}  // namespace

std::vector<std::string> short_names(const std::vector<std::string>& names, std::size_t width) {
    width = std::max<std::size_t>(width, 3);
    std::vector<std::string> out;
    std::set<std::string> taken;
    for (const std::string& name : names) {
        std::string shown = name;
        if (shown.size() > width) {
            std::string letters;
            for (char ch : name)
                if (std::isalnum(static_cast<unsigned char>(ch))) letters += ch;
            if (letters.empty()) letters = name;
            std::size_t digits = 0;
            while (digits < letters.size() &&
                   std::isdigit(static_cast<unsigned char>(letters[letters.size() - 1 - digits])))
                ++digits;
            digits = std::min(digits, width - 1);
            shown = letters.substr(0, std::min(letters.size() - digits, width - digits)) +
                    letters.substr(letters.size() - digits);
        }
        // Two names cut to the same letters get a number in the last places.
        for (int n = 2; taken.count(shown) > 0; ++n) {
            const std::string tag = std::to_string(n);
            shown = shown.substr(0, std::min(shown.size(), width - tag.size())) + tag;
        }
        taken.insert(shown);
        out.push_back(shown);
    }
    return out;
}

std::string format_instance_comparison(const std::string& instance,
                                       const std::vector<std::string>& methods,
                                       const instance_comparison& c, double alpha) {
    std::string out = tr("Instancia ") + instance + ": ";
    if (std::isnan(c.h)) {
        out += tr("Kruskal-Wallis n/d (menos de 2 metodos, ou um sem execucoes)\n");
    } else {
        out += tr("Kruskal-Wallis H = ") + text_number(c.h) + ", p = " + text_p(c.p_kruskal) + "\n";
    }
    int k = 0;
    for (const pairwise_comparison& pair : c.pairs) k = std::max(k, pair.b + 1);
    if (k < 2)
        return out + tr("Um so metodo: nada a comparar aos pares.\n");

    std::vector<std::string> full;
    for (int m = 0; m < k; ++m) full.push_back(name_of(methods, m));
    const std::vector<std::string> shown = short_names(full);
    constexpr std::size_t label = 6;
    constexpr std::size_t cell = 7;
    std::vector<std::vector<std::string>> cells(k, std::vector<std::string>(k, "-"));
    for (const pairwise_comparison& pair : c.pairs) {
        const bool significant = !std::isnan(pair.p_holm) && pair.p_holm < alpha;
        cells[pair.a][pair.b] = cell_p(pair.p_holm) + (significant ? "*" : " ");
        // A12 of the row over the column: b over a is 1 - A12(a, b).
        cells[pair.b][pair.a] = text_number(1.0 - pair.a12) + " ";
    }
    for (int m = 0; m < k; ++m) cells[m][m] = "- ";
    std::string heading(label, ' ');
    for (int m = 0; m < k; ++m) heading += right(shown[m] + " ", cell);
    out += without_trailing_blanks(heading) + "\n";
    for (int row = 0; row < k; ++row) {
        std::string line = left(shown[row], label);
        for (int col = 0; col < k; ++col) line += right(cells[row][col], cell);
        out += without_trailing_blanks(line) + "\n";
    }
    out += printf_string(tr("Acima da diagonal: p de Mann-Whitney ajustado por Holm (* p < %g).\n"),
                         alpha);
    out += tr("Abaixo: A12, chance de a linha superar a coluna (0.5 = equilibrio).\n");
    return out + abbreviation_legend(full, shown);
}

std::string format_across_comparison(const std::vector<std::string>& methods,
                                     const across_comparison& c) {
    const int k = static_cast<int>(c.average_ranks.size());
    std::string out;
    if (k == 0) {
        return tr(
            "Friedman: sem postos (nenhum metodo, ou pontuacoes que nao sao numeros finitos).\n");
    }
    if (c.instances < 2) {
        out +=
            printf_string(tr("Friedman: precisa de ao menos 2 instancias (ha %d); sem Nemenyi nem "
                             "Wilcoxon.\n"),
                          c.instances);
    } else if (k < 2) {
        out += tr("Friedman: precisa de ao menos 2 metodos (ha 1).\n");
    } else {
        out += printf_string(
            tr("Friedman sobre %d instancias e %d metodos: chi2 = %s, gl = %d, p = %s\n"),
            c.instances, k, text_number(c.chi2).c_str(), k - 1, text_p(c.p_friedman).c_str());
        out += printf_string(tr("Nemenyi: diferenca critica DC = %s (alfa = %g)\n"),
                             text_number(c.critical_difference).c_str(), c.alpha);
    }

    std::vector<int> order(static_cast<std::size_t>(k));
    for (int m = 0; m < k; ++m) order[m] = m;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return c.average_ranks[a] < c.average_ranks[b]; });
    out += printf_string(
        tr("Posto medio (1 = melhor); p de Wilcoxon contra o melhor, por Holm (* p < %g):\n"),
        c.alpha);
    for (int m : order) {
        std::string p = "n/d";
        if (m == c.best) {
            p = "(melhor)";
        } else if (!std::isnan(c.wilcoxon_p_holm[m])) {
            p = text_p(c.wilcoxon_p_holm[m]) + (c.wilcoxon_p_holm[m] < c.alpha ? " *" : "");
        }
        out += "  " + right(text_rank(c.average_ranks[m]), 6) + "  " +
               left(name_of(methods, m), 20) + " " + p + "\n";
    }
    const std::vector<std::vector<int>> groups = nemenyi_groups(c.average_ranks,
                                                                c.critical_difference);
    if (!std::isnan(c.critical_difference)) {
        std::vector<std::string> words{tr("Sem diferenca pelo Nemenyi:")};
        for (const std::vector<int>& g : groups) {
            std::string w = "{";
            for (std::size_t i = 0; i < g.size(); ++i)
                w += (i > 0 ? ", " : "") + name_of(methods, g[i]);
            words.push_back(w + "}");
        }
        if (groups.empty())
            words.push_back(tr("nenhum par; todos diferem."));
        out += wrap(words, "  ");
    }
    return out;
}

std::string instance_csv_header() {
    return "instance,method_a,method_b,u,p,p_holm,a12\n";
}

std::string instance_csv_rows(const std::string& instance, const std::vector<std::string>& methods,
                              const instance_comparison& c) {
    std::string out;
    for (const pairwise_comparison& pair : c.pairs) {
        out += csv_field(instance) + "," + csv_field(name_of(methods, pair.a)) + "," +
               csv_field(name_of(methods, pair.b)) + "," + csv_number(pair.u) + "," +
               csv_number(pair.p) + "," + csv_number(pair.p_holm) + "," + csv_number(pair.a12) +
               "\n";
    }
    return out;
}

std::string across_csv(const std::vector<std::string>& methods, const across_comparison& c) {
    std::string out = "method,average_rank,cd,wilcoxon_p_holm\n";
    for (std::size_t m = 0; m < c.average_ranks.size(); ++m) {
        out += csv_field(name_of(methods, static_cast<int>(m))) + "," +
               csv_number(c.average_ranks[m]) + "," + csv_number(c.critical_difference) + "," +
               csv_number(c.wilcoxon_p_holm[m]) + "\n";
    }
    return out;
}

std::string comparison_csv_header() {
    return "kind,instance,method_a,method_b,statistic,p,p_holm,a12,average_rank,cd\n";
}

std::string comparison_csv_instance_rows(const std::string& instance,
                                         const std::vector<std::string>& methods,
                                         const instance_comparison& c) {
    const std::string where = csv_field(instance);
    std::string out = "kruskal," + where + ",,," + csv_number(c.h) + "," +
                      csv_number(c.p_kruskal) + ",,,,\n";
    for (const pairwise_comparison& pair : c.pairs) {
        out += "pair," + where + "," + csv_field(name_of(methods, pair.a)) + "," +
               csv_field(name_of(methods, pair.b)) + "," + csv_number(pair.u) + "," +
               csv_number(pair.p) + "," + csv_number(pair.p_holm) + "," + csv_number(pair.a12) +
               ",,\n";
    }
    return out;
}

std::string comparison_csv_across_rows(const std::vector<std::string>& methods,
                                       const across_comparison& c) {
    const std::string cd = csv_number(c.critical_difference);
    std::string out = "friedman,,,," + csv_number(c.chi2) + "," + csv_number(c.p_friedman) +
                      ",,,," + cd + "\n";
    const std::string best = c.best >= 0 ? csv_field(name_of(methods, c.best)) : std::string();
    for (std::size_t m = 0; m < c.average_ranks.size(); ++m) {
        const bool is_best = static_cast<int>(m) == c.best;
        out += "rank,," + csv_field(name_of(methods, static_cast<int>(m))) + "," +
               (is_best ? std::string() : best) + ",,," + csv_number(c.wilcoxon_p_holm[m]) +
               ",," + csv_number(c.average_ranks[m]) + "," + cd + "\n";
    }
    return out;
}

std::string cd_diagram_data(const std::vector<std::string>& methods, const across_comparison& c) {
    const int k = static_cast<int>(c.average_ranks.size());
    std::vector<int> order(static_cast<std::size_t>(k));
    for (int m = 0; m < k; ++m) order[m] = m;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return c.average_ranks[a] < c.average_ranks[b]; });
    const std::vector<std::vector<int>> groups = nemenyi_groups(c.average_ranks,
                                                                c.critical_difference);
    // The one-line block goes first: gnuplot does not count a block without
    // data lines, so an empty list of methods must not come before it.
    std::string out = "# Dados de plots/cd_diagram.gp (colunas descritas no script).\n";
    out += "# index 0: k n dc alfa grupos (dc = -1 quando nao definida)\n";
    const double cd = std::isnan(c.critical_difference) ? -1.0 : c.critical_difference;
    out += printf_string("%d %d %.6f %g %d\n", k, c.instances, cd, c.alpha,
                  static_cast<int>(groups.size()));
    out += "\n\n# index 1: metodo posto_medio, do melhor ao pior\n";
    for (int m : order) {
        std::string name;
        for (char ch : name_of(methods, m)) name += (ch == '"' ? '\'' : ch);
        out += "\"" + name + "\" " + printf_string("%.6f", c.average_ranks[m]) + "\n";
    }
    out += "\n\n# index 2: posto_inicial posto_final, um grupo sem diferenca por linha\n";
    for (const std::vector<int>& g : groups) {
        out += printf_string("%.6f %.6f\n", c.average_ranks[g.front()], c.average_ranks[g.back()]);
    }
    return out;
}
