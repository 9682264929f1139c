/*
 * Turns the parameter rows of a method list into command-line options, default values, a settings
 * listing and a setter for CSV columns. parameter_rows reduces the list to one row per column, so
 * options, defaults and settings come in the same order. Text from the command line and from a CSV
 * field goes through the same set_parameter into parameter_values. parameter_option_conflict must
 * run after the parse.
 */
#include "cli/parameter_options.h"

#include <CLI/CLI.hpp>

#include "language/language.h"

namespace {

// "descida1, vnd, vns": the methods that read the row's column.
std::string users(const method_list& methods, const std::string& column) {
    std::string names;
    for (const method_descriptor& m : methods) {
        if (uses_parameter(m, column)) {
            names += (names.empty() ? "" : ", ") + m.name;
        }
    }
    return names;
}

const parameter_row* row_of(const method_list& methods, const std::string& column) {
    for (const parameter_row* row : parameter_rows(methods)) {
        if (row->column == column) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace

// The pointers lead into the rows of methods, which must outlive the result. When several methods
// carry the same column, the first one's row stands for them, with its option, default and help.
std::vector<const parameter_row*> parameter_rows(const method_list& methods) {
    std::vector<const parameter_row*> rows;
    for (const method_descriptor& m : methods) {
        for (const parameter_row& row : m.parameters) {
            bool seen = false;
            for (const parameter_row* earlier : rows) {
                seen = seen || earlier->column == row.column;
            }
            if (!seen) {
                rows.push_back(&row);
            }
        }
    }
    return rows;
}

parameter_values default_parameter_values(const method_list& methods) {
    parameter_values values;
    for (const parameter_row* row : parameter_rows(methods)) {
        values.set(row->column, row->default_value);
    }
    return values;
}

void add_parameter_options(CLI::App& app, const method_list& methods, parameter_values& values,
                           std::string& error) {
    for (const parameter_row* row : parameter_rows(methods)) {
        const std::string shown = parameter_text(row->default_value);
        // const: CLI11 takes a string it may write to as the option's variable.
        const std::string help = users(methods, row->column) + ": " + row->help + ", " +
                                 row->range + (shown.empty() ? "" : tr(" (padrao: ") + shown + ")");
        // The check runs during the parse, so values, error and the row must live until then.
        // Repeated values are stored in turn, which leaves the last one.
        app.add_option(row->option, help)
            ->option_text(row->value_name)
            ->group(tr("Parametros dos metodos"))
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
            ->check(CLI::Validator(
                [&values, &error, row](std::string& text) {
                    std::string refused = set_parameter(*row, text, values);
                    if (!refused.empty() && error.empty()) {
                        error = refused;
                    }
                    // A text that is not empty also makes CLI11 fail the parse.
                    return refused;
                },
                ""));
    }
}

std::string parameter_option_conflict(const CLI::App& app, const method_list& methods) {
    for (const parameter_row* row : parameter_rows(methods)) {
        // excludes names a column, not an option; one that no row of the list has gives nullptr
        // and no conflict.
        const parameter_row* other =
            row->excludes.empty() ? nullptr : row_of(methods, row->excludes);
        // CLI11's count throws for an option app does not know, so methods must be the list the
        // options were added from.
        if (other != nullptr && app.count(row->option) > 0 && app.count(other->option) > 0) {
            return tr("use ") + row->option + tr(" ou ") + other->option + tr(", nao os dois");
        }
    }
    return "";
}

std::vector<parameter_setting> parameter_settings(const method_list& methods,
                                                  const parameter_values& values) {
    std::vector<parameter_setting> settings;
    for (const parameter_row* row : parameter_rows(methods)) {
        const parameter_value* value = values.find(row->column);
        std::string text = parameter_text(value != nullptr ? *value : row->default_value);
        // The default is recognised by its text, so an option given explicitly with its default
        // value still counts as default.
        settings.push_back(
            {row->option, row->column, text, text == parameter_text(row->default_value)});
    }
    return settings;
}

std::string set_parameter_column(const method_list& methods, const std::string& column,
                                 const std::string& text, parameter_values& values) {
    const parameter_row* row = row_of(methods, column);
    // An unknown column is refused even when its field is empty.
    if (row == nullptr) {
        return tr("coluna de parametro desconhecida: ") + column;
    }
    return text.empty() ? "" : set_parameter(*row, text, values);
}
