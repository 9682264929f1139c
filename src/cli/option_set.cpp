#include "cli/option_set.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "language/language.h"

void option_set::add_valued(const std::string& name, const std::string& value_name,
                            const std::string& help, const std::string& group, value_check accept) {
    std::string& refusal = refusal_;
    app_.add_option(name, help)
        ->option_text(value_name)
        ->group(group)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->check(CLI::Validator(
            [&refusal, accept](std::string& value) {
                std::string refused = accept(value);
                if (!refused.empty() && refusal.empty()) {
                    refusal = refused;
                }
                return refused;
            },
            ""));
}

void option_set::add_file(const std::string& name, const std::string& help,
                          const std::string& group, std::string& path) {
    add_valued(name, tr("ARQUIVO"), help, group, [name, &path](const std::string& value) {
        if (value.empty()) {
            return tr("a opcao ") + name + tr(" precisa de um nome de arquivo");
        }
        path = value;
        return std::string();
    });
}

void option_set::add_folder(const std::string& name, const std::string& help,
                            const std::string& group, std::string& path) {
    add_valued(name, tr("PASTA"), help, group, [name, &path](const std::string& value) {
        if (value.empty()) {
            return tr("a opcao ") + name + tr(" precisa de um nome de pasta");
        }
        path = value;
        return std::string();
    });
}

void option_set::add_seconds(const std::string& name, const std::string& help,
                             const std::string& group, double& target) {
    add_valued(name, "T", help, group, [name, &target](const std::string& value) {
        double seconds = 0.0;
        if (!parse_number(value, seconds) || seconds <= 0.0 || seconds > max_seconds) {
            return tr("valor invalido para ") + name + ": '" + value +
                   tr("' (esperado um numero de segundos maior que 0 e ate 1000000)");
        }
        target = seconds;
        return std::string();
    });
}

void option_set::add_flag(const std::string& name, const std::string& help,
                          const std::string& group, bool& target) {
    app_.add_flag(name, target, help)->group(group)->disable_flag_override();
}

bool option_set::given(const std::string& name) const {
    return app_.count(name) > 0;
}

std::string option_set::integer_in_range(const std::string& option, const std::string& text,
                                         long long low, long long high, long long& value) {
    if (!parse_integer(text, value) || value < low || value > high) {
        return tr("valor invalido para ") + option + ": '" + text +
               tr("' (esperado um inteiro de ") + std::to_string(low) + tr(" a ") +
               std::to_string(high) + ")";
    }
    return "";
}

bool parse_integer(const std::string& text, long long& value) {
    if (text.empty()) {
        return false;
    }
    std::size_t first = text[0] == '-' ? 1 : 0;
    if (first == text.size()) {
        return false;
    }
    for (std::size_t i = first; i < text.size(); i++) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

bool parse_number(const std::string& text, double& value) {
    if (text.empty() || text[0] == ' ' || text[0] == '\t') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string spoken_list(const std::vector<std::string>& items) {
    std::string list;
    for (std::size_t i = 0; i < items.size(); i++) {
        list += std::string(i == 0 ? "" : i + 1 == items.size() ? tr(" ou ") : ", ") + items[i];
    }
    return list;
}
