#include "model/method_descriptor.h"

method_descriptor describe_method(const std::string& name, const std::string& display_name,
                                  int menu_option, int sub_choice, start_guard guard,
                                  bool needs_start) {
    method_descriptor m;
    m.name = name;
    m.display_name = display_name;
    m.menu_option = menu_option;
    m.sub_choice = sub_choice;
    m.guard = guard;
    m.needs_start = needs_start;
    return m;
}

const method_descriptor* find_method(const method_list& methods, const std::string& name) {
    for (const method_descriptor& m : methods) {
        if (m.name == name) {
            return &m;
        }
    }
    return nullptr;
}

const method_descriptor* find_menu_method(const method_list& methods, int menu_option,
                                          int sub_choice) {
    if (menu_option == 0) {
        return nullptr;
    }
    for (const method_descriptor& m : methods) {
        if (m.menu_option == menu_option && m.sub_choice == sub_choice) {
            return &m;
        }
    }
    return nullptr;
}

bool stops_on_clock(const method_descriptor& method, const parameter_values& values) {
    return method.stops_on_clock && method.stops_on_clock(values);
}

double bytes_per_item(const method_descriptor& method, const parameter_values& values) {
    return method.bytes_per_item ? method.bytes_per_item(values) : default_bytes_per_item;
}

bool uses_parameter(const method_descriptor& method, const std::string& column) {
    for (const parameter_row& row : method.parameters) {
        if (row.column == column) {
            return true;
        }
    }
    return false;
}

std::string method_list_error(const method_list& methods) {
    for (std::size_t i = 0; i < methods.size(); i++) {
        const method_descriptor& m = methods[i];
        if (m.name.empty() || m.name.find_first_of(", \t\n\"") != std::string::npos) {
            return "metodo de nome invalido: '" + m.name + "'";
        }
        if (!m.run) {
            return "o metodo " + m.name + " nao tem como ser executado";
        }
        for (std::size_t j = 0; j < i; j++) {
            if (methods[j].name == m.name) {
                return "metodo repetido na lista: " + m.name;
            }
            for (const parameter_row& earlier : methods[j].parameters) {
                for (const parameter_row& row : m.parameters) {
                    if ((row.column == earlier.column) != (row.option == earlier.option)) {
                        return "parametros em conflito: " + earlier.option + " (" + earlier.column +
                               ") de " + methods[j].name + " e " + row.option + " (" + row.column +
                               ") de " + m.name;
                    }
                }
            }
        }
        for (const parameter_row& row : m.parameters) {
            if (row.column.empty() || row.option.compare(0, 2, "--") != 0 || !row.parse) {
                return "parametro invalido do metodo " + m.name + ": '" + row.option + "'";
            }
        }
    }
    return "";
}
