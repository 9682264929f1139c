#include "support/reports.h"

#include <stdexcept>

#include "support/text.h"

namespace {

// The name in each method's closing report, as the console shows it.
struct report_name {
    const char* method;
    const char* name;
};

const report_name report_names[] = {
    {"descida1", "Metodo da descida 1 Optimal"},
    {"descida2", "Metodo da descida 2 Optimal"},
    {"randomica", "Metodo da Randomico de descida"},
    {"nao-ascendente", "Metodo Randomico Nao Ascendente"},
    {"ag", "Algoritmo Genetico"},
    {"vnd", "VND"},
};

}  // namespace

std::string method_title(const std::string& method) {
    for (const report_name& row : report_names) {
        if (row.method == method) {
            return std::string("Melhor solucao encontrada pelo ") + row.name + ":\n";
        }
    }
    throw std::invalid_argument("this method has no fixed report title");
}

std::string vns_title(const std::string& seconds_shown) {
    return "Melhor solucao encontrada pelo VNS em " + seconds_shown + " segundos:\n";
}

std::string report_block(const std::string& title, long long fo, long long peso,
                         long long capacity) {
    int over = peso > capacity ? peso - capacity : 0;
    return report_separator + title + "Funcao objetivo: " + std::to_string(fo) + "\n" +
           "Peso da mochila: " + std::to_string(peso) +
           "    Inviabilidade = " + std::to_string(over) + " \n" + report_separator;
}

std::string random_start_report(const run_state& st) {
    return format(
        "Solucao aleatoria:\npeso dos objetos = %2lld inviabilidade = %lld \n"
        "funcao objetivo = %3lld \n",
        st.peso, st.inviabilidade, static_cast<long long>(st.fo));
}

std::string solution_listing(const std::vector<int>& s) {
    std::string text;
    for (std::size_t i = 0; i < s.size(); i++) {
        text += format("s[%2d]=%d \n", static_cast<int>(i), s[i]);
    }
    return text;
}
