#include "model/parameters.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool parse_real(const std::string& text, double& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

template <typename Int>
bool store_integer(const parameter_value& value, Int& field, long long low, long long high) {
    long long number = 0;
    if (std::holds_alternative<std::monostate>(value)) {
        number = -1;
    } else if (const long long* whole = std::get_if<long long>(&value)) {
        number = *whole;
    } else if (const double* real = std::get_if<double>(&value)) {
        // Beyond 2^62 a real is no count of anything a method takes.
        if (!(std::floor(*real) == *real) || std::fabs(*real) > 4.6e18) {
            return false;
        }
        number = static_cast<long long>(*real);
    } else {
        return false;
    }
    if (number < low || number > high) {
        return false;
    }
    field = static_cast<Int>(number);
    return true;
}

}  // namespace

void parameter_values::set(const std::string& name, parameter_value value) {
    for (auto& entry : entries_) {
        if (entry.first == name) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(name, std::move(value));
}

const parameter_value* parameter_values::find(const std::string& name) const {
    for (const auto& entry : entries_) {
        if (entry.first == name) {
            return &entry.second;
        }
    }
    return nullptr;
}

std::string parameter_text(const parameter_value& value) {
    if (const long long* whole = std::get_if<long long>(&value)) {
        return std::to_string(*whole);
    }
    if (const double* real = std::get_if<double>(&value)) {
        return real_text(*real);
    }
    if (const std::string* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    return "";
}

std::string set_parameter(const parameter_row& row, const std::string& text,
                          parameter_values& values) {
    std::string error;
    parameter_value value = row.parse(text, error);
    if (!error.empty()) {
        return error;
    }
    values.set(row.column, std::move(value));
    if (!row.excludes.empty()) {
        values.set(row.excludes, std::monostate());
    }
    return "";
}

std::string parameter_refusal(const std::string& option, const std::string& text,
                              const std::string& expected) {
    return "valor invalido para " + option + ": '" + text + "' (esperado " + expected + ")";
}

bool parse_count(const std::string& text, long long& value) {
    std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == first || text.find_first_not_of("0123456789", first) != std::string::npos) {
        return false;
    }
    errno = 0;
    value = std::strtoll(text.c_str(), nullptr, 10);
    return errno == 0;
}

std::string real_text(double value) {
    char text[40];
    for (int digits = 6; digits <= 17; digits++) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

parameter_row count_row(const parameter_names& names, long long low, long long high,
                        parameter_value default_value) {
    parameter_row row;
    row.option = names.option;
    row.value_name = "K";
    row.column = names.column;
    row.help = names.help;
    row.range = "de " + std::to_string(low) + " a " + std::to_string(high);
    row.default_value = std::move(default_value);
    row.parse = [option = names.option, range = row.range, low, high](const std::string& text,
                                                                      std::string& error) {
        long long value = 0;
        if (!parse_count(text, value) || value < low || value > high) {
            error = parameter_refusal(option, text, "um inteiro " + range);
            return parameter_value();
        }
        return parameter_value(value);
    };
    return row;
}

parameter_row real_row(const parameter_names& names, double low, bool low_open, double high,
                       const std::string& why, parameter_value default_value) {
    parameter_row row;
    row.option = names.option;
    row.value_name = "X";
    row.column = names.column;
    row.help = names.help;
    row.range =
        (low_open ? "maior que " + real_text(low) + " e ate " : "de " + real_text(low) + " a ") +
        real_text(high);
    row.default_value = std::move(default_value);
    row.parse = [option = names.option, range = row.range, low, low_open, high, why](
                    const std::string& text, std::string& error) {
        double value = 0.0;
        if (!parse_real(text, value) || value < low || (low_open && value == low) || value > high) {
            error = parameter_refusal(option, text, "um numero " + range + why);
            return parameter_value();
        }
        return parameter_value(value);
    };
    return row;
}

bool store_number(const parameter_value& value, int& field) {
    return store_integer(value, field, INT_MIN, INT_MAX);
}

bool store_number(const parameter_value& value, long& field) {
    return store_integer(value, field, LONG_MIN, LONG_MAX);
}

bool store_number(const parameter_value& value, long long& field) {
    return store_integer(value, field, LLONG_MIN, LLONG_MAX);
}

bool store_number(const parameter_value& value, double& field) {
    if (std::holds_alternative<std::monostate>(value)) {
        field = -1.0;
    } else if (const double* real = std::get_if<double>(&value)) {
        field = *real;
    } else if (const long long* whole = std::get_if<long long>(&value)) {
        field = static_cast<double>(*whole);
    } else {
        return false;
    }
    return true;
}
