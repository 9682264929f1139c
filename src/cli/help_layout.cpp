#include "cli/help_layout.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <sstream>

#include "language/language.h"

std::string wrap(const std::string& text, std::size_t width) {
    std::istringstream words(text);
    std::string word;
    std::string out;
    std::size_t line = 0;
    while (words >> word) {
        if (line > 0 && line + 1 + word.size() > width) {
            out += '\n';
            line = 0;
        } else if (line > 0) {
            out += ' ';
            line++;
        }
        out += word;
        line += word.size();
    }
    return out;
}

namespace {

// The help laid out for 80 columns, in Portuguese: "-h, --help", the value's
// name after the option, the description wrapped beside it.
class help_formatter : public CLI::Formatter {
  public:
    help_formatter() { column_width(help_column); }

    std::string make_option_name(const CLI::Option* opt, bool) const override {
        std::string name;
        for (const std::string& s : opt->get_snames()) {
            name += "-" + s + ", ";
        }
        for (const std::string& l : opt->get_lnames()) {
            name += "--" + l;
        }
        return name;
    }

    std::string make_option_opts(const CLI::Option* opt) const override {
        return opt->get_option_text().empty() ? "" : " " + opt->get_option_text();
    }

    std::string make_option_desc(const CLI::Option* opt) const override {
        return wrap(opt->get_description(), help_width - help_column);
    }

    std::string make_group(std::string group, bool is_positional,
                           std::vector<const CLI::Option*> opts) const override {
        std::string out = group + ":\n";
        for (const CLI::Option* opt : opts) {
            out += make_option(opt, is_positional);
        }
        return out;
    }

    std::string make_help(const CLI::App* app, std::string,
                          CLI::AppFormatMode mode) const override {
        std::string out;
        if (app->get_parent() != nullptr) {
            out = tr("Uso: ") + app->get_parent()->get_name() + " " + app->get_name() +
                  tr(" [opcoes]\n\n");
        } else if (app->get_name().find(' ') != std::string::npos) {
            // run-one and merge, each an app of its own named "program command".
            bool files =
                !app->get_options([](const CLI::Option* o) { return o->get_positional(); }).empty();
            out = tr("Uso: ") + app->get_name() + tr(" [opcoes]") +
                  (files ? tr(" ARQUIVO.csv...") : "") + "\n\n";
        } else {
            out = tr("Uso: ") + app->get_name() + tr(" [opcoes]\n     ") + app->get_name() +
                  tr(" generate [opcoes]\n     ") + app->get_name() +
                  tr(" run-one [opcoes]\n     ") + app->get_name() +
                  tr(" merge [opcoes] ARQUIVO.csv...\n\n");
        }
        out += wrap(app->get_description(), help_width) + "\n\n";
        out += make_groups(app, mode);
        std::istringstream paragraphs(app->get_footer());
        std::string paragraph;
        out += "\n";
        while (std::getline(paragraphs, paragraph)) {
            out += (paragraph.empty() ? "" : wrap(paragraph, help_width)) + "\n";
        }
        return out;
    }
};

}  // namespace

void use_help_layout(CLI::App& app) {
    app.formatter(std::make_shared<help_formatter>());
}
