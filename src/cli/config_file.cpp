#include "cli/config_file.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "cli/option_set.h"
#include "language/language.h"
#include "runtime/printable.h"

const char* const recorded_section = "gravado";

namespace {

bool is_toml_number(const std::string& text) {
    long long whole = 0;
    double real = 0.0;
    // TOML has no leading '+', no ".5" and no "5.": what %g and the options'
    // own numbers give is within it.
    if (text.empty() || text[0] == '+' || text[0] == '.' || text.back() == '.') {
        return false;
    }
    if (text.find_first_not_of("0123456789-+.eE") != std::string::npos) {
        return false;
    }
    return parse_integer(text, whole) || parse_number(text, real);
}

std::string joined(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values) {
        text += (text.empty() ? "" : ", ") + value;
    }
    return text;
}

// CLI11's own TOML reading, with what a study file adds: a bound on its size,
// the recorded section kept aside, false for a flag not given, and an entry
// left out when the command line gives the option it excludes.
class study_config : public CLI::ConfigTOML {
  public:
    study_config(const CLI::App& app, std::vector<std::string> command_line, excluding_keys pairs,
                 config_reading& reading)
        : app_(app),
          command_line_(std::move(command_line)),
          pairs_(std::move(pairs)),
          reading_(reading) {}

    std::vector<CLI::ConfigItem> from_config(std::istream& input) const override {
        std::string text(static_cast<std::size_t>(max_config_bytes) + 1, '\0');
        input.read(&text[0], static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(input.gcount()));
        if (static_cast<long long>(text.size()) > max_config_bytes) {
            throw CLI::ConfigError(tr("o arquivo passa de ") + std::to_string(max_config_bytes) +
                                   tr(" bytes"));
        }
        std::istringstream bounded(text);
        std::vector<CLI::ConfigItem> items = CLI::ConfigTOML::from_config(bounded);
        std::vector<CLI::ConfigItem> kept;
        for (CLI::ConfigItem& item : items) {
            if (!item.parents.empty()) {
                if (item.parents[0] != recorded_section) {
                    throw CLI::ConfigError(tr("secao desconhecida: [") + item.parents[0] + "]");
                }
                if (item.name != "++" && item.name != "--") {
                    reading_.recorded.emplace_back(item.name, joined(item.inputs));
                }
                continue;
            }
            // Commands run as methods are taken from the file before the
            // parse, as from the command line (commands/program.cpp).
            if (excluded(item.name) || item.name == "external" || item.name == "external-param" ||
                item.name == "external-time") {
                continue;
            }
            const CLI::Option* option = app_.get_option_no_throw("--" + item.name);
            bool flag = option != nullptr && option->get_expected_min() == 0;
            if (flag && item.inputs.size() == 1 && item.inputs[0] == "false") {
                continue;
            }
            kept.push_back(std::move(item));
        }
        return kept;
    }

  private:
    bool given(const std::string& key) const {
        return std::find(command_line_.begin(), command_line_.end(), key) != command_line_.end();
    }
    bool excluded(const std::string& key) const {
        for (const std::pair<std::string, std::string>& pair : pairs_) {
            if ((pair.first == key && given(pair.second)) ||
                (pair.second == key && given(pair.first))) {
                return true;
            }
        }
        return false;
    }

    const CLI::App& app_;
    std::vector<std::string> command_line_;
    excluding_keys pairs_;
    config_reading& reading_;
};

}  // namespace

std::string toml_string(const std::string& text) {
    if (text.find_first_of("\r\n") != std::string::npos) {
        return "";
    }
    if (text.find_first_of("\"\\") == std::string::npos) {
        return "\"" + text + "\"";
    }
    // A literal string has no escapes; CLI11 reads it as it is.
    return text.find('\'') == std::string::npos ? "'" + text + "'" : "";
}

std::string toml_value(const std::string& text) {
    if (text == "true" || text == "false" || is_toml_number(text)) {
        return text;
    }
    return toml_string(text);
}

std::string toml_array(const std::vector<std::string>& texts) {
    std::string array = "[";
    for (const std::string& text : texts) {
        std::string value = toml_string(text);
        if (value.empty()) {
            return "";
        }
        array += (array.size() > 1 ? ", " : "") + value;
    }
    return array + "]";
}

std::string config_lines(const std::vector<config_entry>& entries) {
    std::string text;
    for (const config_entry& entry : entries) {
        if (entry.value.empty()) {
            // CLI11 would not read it back as it was; the file says so.
            text += "# " + entry.key +
                    ": um valor com quebra de linha, ou com aspas simples e duplas e barra "
                    "invertida, nao cabe neste arquivo\n";
        } else {
            text += entry.key + " = " + entry.value + "\n";
        }
    }
    return text;
}

std::vector<config_entry> given_options(const CLI::App& app, const std::vector<std::string>& skip) {
    std::vector<config_entry> entries;
    for (const CLI::Option* option : app.get_options()) {
        std::string key = option->get_single_name();
        if (option->count() == 0 || !option->get_configurable() || option->get_lnames().empty() ||
            std::find(skip.begin(), skip.end(), key) != skip.end()) {
            continue;
        }
        std::vector<std::string> values = option->reduced_results();
        std::string value;
        if (option->get_expected_min() == 0) {
            value = "true";
        } else if (option->get_expected_max() > 1) {
            value = toml_array(values);
        } else if (!values.empty()) {
            value = toml_value(values.back());
        }
        entries.push_back({key, value});
    }
    return entries;
}

void add_config_option(CLI::App& app, const std::string& help, const std::string& group,
                       const std::vector<std::string>& command_line, const excluding_keys& pairs,
                       config_reading& reading) {
    app.set_config("--config", "", help)->option_text("ARQUIVO")->group(group);
    app.allow_config_extras(CLI::config_extras_mode::error);
    app.config_formatter(std::make_shared<study_config>(app, command_line, pairs, reading));
}

std::vector<std::string> command_line_keys(const std::vector<std::string>& args) {
    std::vector<std::string> keys;
    for (const std::string& arg : args) {
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            keys.push_back(arg.substr(
                2, arg.find('=') == std::string::npos ? std::string::npos : arg.find('=') - 2));
        }
    }
    return keys;
}

std::string config_file_problem(const std::vector<std::string>& args, std::string& path) {
    path.clear();
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); i++) {
        if (args[i] == "--config" && i + 1 < args.size()) {
            files.push_back(args[i + 1]);
        } else if (args[i].rfind("--config=", 0) == 0) {
            files.push_back(args[i].substr(9));
        }
    }
    if (files.size() > 1) {
        return tr("--config pode ser dada uma vez so");
    }
    if (files.empty()) {
        return "";
    }
    path = files[0];
    struct stat info {};
    if (path.empty()) {
        return tr("a opcao --config precisa de um nome de arquivo");
    }
    if (stat(path.c_str(), &info) != 0) {
        return tr("O Arquivo ") + printable_name(path) + tr(" (--config) nao pode ser aberto.");
    }
    if (!S_ISREG(info.st_mode)) {
        return tr("O Arquivo ") + printable_name(path) + tr(" (--config) nao e um arquivo comum.");
    }
    if (info.st_size > max_config_bytes) {
        return tr("O Arquivo ") + printable_name(path) + tr(" (--config) passa de ") +
               std::to_string(max_config_bytes) + tr(" bytes.");
    }
    std::ifstream probe(path);
    if (!probe) {
        return tr("O Arquivo ") + printable_name(path) + tr(" (--config) nao pode ser lido.");
    }
    return "";
}

std::string config_error_message(const config_reading& reading, const std::string& what) {
    const std::string unknown = "INI was not able to parse ";
    std::string text = what;
    if (text.rfind(unknown, 0) == 0) {
        text = tr("chave desconhecida: ") + text.substr(unknown.size());
    } else if (text.find("disallowed flag override") != std::string::npos) {
        text = text.substr(0, text.find(' ')) + tr(" leva true ou false");
    } else if (text.find("not allowed in a configuration file") != std::string::npos) {
        text = tr("chave que nao vale num arquivo: ") + text.substr(0, text.find(':'));
    }
    return (reading.path.empty() ? std::string("--config") : printable_name(reading.path)) + ": " +
           text;
}

bool read_study_file(const std::string& path, study_file& file, std::string& error) {
    file = study_file();
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > max_config_bytes) {
        error =
            tr("O Arquivo ") + printable_name(path) + tr(" nao pode ser lido como configuracao.");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    std::string text = data.str();
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        file.lines.push_back(line);
    }
    std::istringstream stream(text);
    try {
        for (CLI::ConfigItem& item : CLI::ConfigTOML().from_config(stream)) {
            if (item.name == "++" || item.name == "--") {
                continue;
            }
            auto& into = item.parents.empty() ? file.options : file.recorded;
            into.emplace_back(item.name, item.inputs);
        }
    } catch (const CLI::ParseError& e) {
        error = printable_name(path) + ": " + e.what();
        return false;
    }
    return true;
}

std::string study_value(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& entries,
    const std::string& key) {
    for (const auto& entry : entries) {
        if (entry.first == key && !entry.second.empty()) {
            return entry.second.front();
        }
    }
    return "";
}
