// A method's parameters by name: values of a few kinds in a small map, which
// a method converts into its own parameters struct; and the rows that say,
// for each, its option, its CSV column, its range and how its text is read.
// Any program that runs methods (the menu, the batch, its CSV and merge, or a
// caller from elsewhere) passes values by these names.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// monostate: set to nothing (a limit that is off); otherwise an integer, a
// real or a text.
using parameter_value = std::variant<std::monostate, long long, double, std::string>;

class parameter_values {
  public:
    // Replaces what name held.
    void set(const std::string& name, parameter_value value);
    // nullptr when nothing is set under name.
    const parameter_value* find(const std::string& name) const;
    const std::vector<std::pair<std::string, parameter_value>>& entries() const { return entries_; }

  private:
    // A handful of names: a search along them beats any tree.
    std::vector<std::pair<std::string, parameter_value>> entries_;
};

// The text of a value as the CSV holds it and a row's parse reads it back:
// "50", "0.97", "0.1234567890123457"; "" for nothing.
std::string parameter_text(const parameter_value& value);

struct parameter_row {
    std::string option;      // "--sa-cooling"
    std::string value_name;  // in --help: "X" for a real, "K" for a count
    std::string column;      // "sa_cooling": its CSV column and its name in parameter_values
    std::string help;        // what it sets; help adds who uses it, the range and the default
    std::string range;       // "maior que 0 e ate 0.99999"
    parameter_value default_value;  // nothing: off unless given
    // Reads text (an option's value, a CSV field): the value, or the message
    // of a refusal left in error.
    std::function<parameter_value(const std::string& text, std::string& error)> parse;
    std::string excludes;  // the column of a row that cannot be given with this one
};

// Checks text with the row and stores its value under the row's column, the
// row it excludes set to nothing; returns the message of a refusal, or "".
std::string set_parameter(const parameter_row& row, const std::string& text,
                          parameter_values& values);

// The highest end of a loop that counts its iterations in an int, well before
// it would wrap.
constexpr long long max_iterations = 1000000000;

struct parameter_names {
    std::string option;
    std::string column;
    std::string help;
};

// A whole number in [low, high].
parameter_row count_row(const parameter_names& names, long long low, long long high,
                        parameter_value default_value);
// A real in [low, high], or in (low, high] when low is open; why follows the
// range in a refusal.
parameter_row real_row(const parameter_names& names, double low, bool low_open, double high,
                       const std::string& why, parameter_value default_value);

// "valor invalido para --x: 'text' (esperado expected)".
std::string parameter_refusal(const std::string& option, const std::string& text,
                              const std::string& expected);
// A whole argument of decimal digits, with an optional minus sign.
bool parse_count(const std::string& text, long long& value);
// The shortest text of %g's six digits or more that reads back as the same double.
std::string real_text(double value);

// A number as a field of a parameters struct takes it; nothing is -1 (a
// limit that is off). False for a text, or a real for an integer field that
// is not whole: the field keeps its value.
bool store_number(const parameter_value& value, int& field);
bool store_number(const parameter_value& value, long& field);
bool store_number(const parameter_value& value, long long& field);
bool store_number(const parameter_value& value, double& field);

// A row together with the field of the parameters struct P it sets.
template <typename P>
struct parameter_binding {
    parameter_row row;
    std::function<void(const parameter_value&, P&)> store;
};
template <typename P>
using parameter_table = std::vector<parameter_binding<P>>;

// Nothing reaches the field only when it is optional: a value a method cannot
// do without keeps its default.
template <typename P, typename Field>
parameter_binding<P> bind_field(parameter_row row, Field P::*field, bool optional = false) {
    return {std::move(row), [field, optional](const parameter_value& value, P& p) {
                if (optional || !std::holds_alternative<std::monostate>(value)) {
                    store_number(value, p.*field);
                }
            }};
}

// The default shown and started from is the field's value in defaults; an
// optional one is nothing while that value is negative.
template <typename P, typename Int>
parameter_binding<P> count_parameter(const parameter_names& names, long long low, long long high,
                                     Int P::*field, const P& defaults = P{}) {
    return bind_field(count_row(names, low, high, static_cast<long long>(defaults.*field)), field);
}
template <typename P, typename Int>
parameter_binding<P> optional_count_parameter(const parameter_names& names, long long low,
                                              long long high, Int P::*field, const P& defaults) {
    long long value = static_cast<long long>(defaults.*field);
    return bind_field(
        count_row(names, low, high, value < 0 ? parameter_value() : parameter_value(value)), field,
        true);
}
template <typename P>
parameter_binding<P> real_parameter(const parameter_names& names, double low, bool low_open,
                                    double high, const std::string& why, double P::*field,
                                    const P& defaults = P{}) {
    return bind_field(real_row(names, low, low_open, high, why, defaults.*field), field);
}
template <typename P>
parameter_binding<P> optional_real_parameter(const parameter_names& names, double low,
                                             bool low_open, double high, const std::string& why,
                                             double P::*field, const P& defaults) {
    double value = defaults.*field;
    return bind_field(real_row(names, low, low_open, high, why,
                               value < 0 ? parameter_value() : parameter_value(value)),
                      field, true);
}

// The rows of a part of P (its struct Q at member part), setting that part.
template <typename P, typename Q>
parameter_table<P> within(const parameter_table<Q>& table, Q P::*part) {
    parameter_table<P> lifted;
    for (const parameter_binding<Q>& b : table) {
        lifted.push_back({b.row, [store = b.store, part](const parameter_value& value, P& p) {
                              store(value, p.*part);
                          }});
    }
    return lifted;
}

template <typename P>
std::vector<parameter_row> rows_of(const parameter_table<P>& table) {
    std::vector<parameter_row> rows;
    for (const parameter_binding<P>& b : table) {
        rows.push_back(b.row);
    }
    return rows;
}

// P as values give it: base, with each value that is set under a row's
// column stored in its field.
template <typename P>
P read_parameters(const parameter_table<P>& table, const parameter_values& values, P base = P{}) {
    for (const parameter_binding<P>& b : table) {
        if (const parameter_value* value = values.find(b.row.column)) {
            b.store(*value, base);
        }
    }
    return base;
}
