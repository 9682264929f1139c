#include "report/html_writer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "language/language.h"
#include "report/gnuplot.h"
#include "runtime/printable.h"

namespace fs = std::filesystem;

namespace {

// Readable on a laptop and in print; tables scroll sideways rather than squeeze.
const char* const style_sheet = R"(
body { font-family: system-ui, "DejaVu Sans", Arial, sans-serif; color: #1b1b1b; background: #fff;
       margin: 0 auto; padding: 1.5em 2em 3em; max-width: 72em; line-height: 1.45; }
h1 { font-size: 1.7em; margin: 0 0 .4em; }
h2 { font-size: 1.35em; margin: 2em 0 .5em; padding-bottom: .2em; border-bottom: 2px solid #3a6ea5; }
h3 { font-size: 1.1em; margin: 1.6em 0 .3em; }
dl.header { display: grid; grid-template-columns: max-content auto; gap: .15em 1.2em; margin: .6em 0 1em; }
dl.header dt { font-weight: 600; color: #444; }
dl.header dd { margin: 0; }
code, pre { font-family: "DejaVu Sans Mono", Consolas, monospace; font-size: .92em; }
pre { background: #f5f6f8; border: 1px solid #dde1e6; padding: .7em 1em; overflow-x: auto; }
nav ul { margin: .3em 0; padding-left: 1.3em; }
.scroll { overflow-x: auto; margin: .4em 0 1em; }
table { border-collapse: collapse; font-size: .93em; }
caption { text-align: left; font-weight: 600; padding: .3em 0; white-space: nowrap; }
th, td { border: 1px solid #cfd5dc; padding: .25em .6em; }
th { background: #e8eef5; text-align: left; }
tbody tr:nth-child(even) { background: #f7f9fb; }
th.num { text-align: right; }
td.num { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
p.read { color: #333; margin: .2em 0 .5em; max-width: 50em; }
figure { margin: 1em 0 2em; }
figure img { max-width: 100%; height: auto; border: 1px solid #e3e6ea; }
p.files { font-size: .88em; color: #555; margin: .2em 0; }
div.missing { border: 2px dashed #b0892c; background: #fdf8ea; padding: .8em 1em; margin: .5em 0; }
ul.links { padding-left: 1.3em; }
dl.header .wide { grid-column: 1 / -1; }
dl.header dd.wide pre { margin: .1em 0 .4em; }
span.word { white-space: nowrap; }
span.absent { color: #a33; }
)";

// The command's lines fit the page's text at 800 pixels without scrolling.
constexpr std::size_t command_width = 78;

std::string escape(const std::string& text) { return html_escape(text); }

// Percent-encodes what a relative URL may not hold as it is.
std::string url_path(const std::string& file) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : file) {
        if ((c < 128 && std::isalnum(c) != 0) || std::strchr("-_.~/", c) != nullptr) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A file's name in the page's directory: no directory part, not hidden.
bool is_plain_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name[0] != '.' &&
           name.find('\0') == std::string::npos;
}

// A path below the page's directory.
bool is_inside(const std::string& file) {
    if (file.empty() || file[0] == '/') return false;
    for (const auto& part : fs::path(file)) {
        if (part == "..") return false;
    }
    return true;
}

// A number, also as a percentage, a count in millions and up (1.2M, 3.4G) or
// an expected time never reached (inf): right-aligned like the others.
bool looks_numeric(const std::string& cell) {
    std::size_t start = cell.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    std::string text = cell.substr(start);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text == "inf") return true;
    if (!text.empty() && std::strchr("%MGTPE", text.back()) != nullptr) text.pop_back();
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    (void)value;
    return end == text.c_str() + text.size() && std::isalpha(static_cast<unsigned char>(text[0])) == 0;
}

bool is_blank_cell(const std::string& cell) {
    return cell.find_first_not_of(' ') == std::string::npos || cell == "n/d" || cell == "-";
}

std::string paragraph(const std::string& text, const char* css_class) {
    if (text.empty()) return "";
    return std::string("<p class=\"") + css_class + "\">" + escape(text) + "</p>\n";
}

std::string table_html(const report_table& table) {
    std::size_t width = table.columns.size();
    for (const auto& row : table.rows) width = std::max(width, row.size());
    std::vector<bool> numeric(width, false);
    for (std::size_t c = 0; c < width; ++c) {
        bool any = false;
        bool all = true;
        for (const auto& row : table.rows) {
            const std::string cell = c < row.size() ? row[c] : "";
            if (looks_numeric(cell)) {
                any = true;
            } else if (!is_blank_cell(cell)) {
                all = false;
            }
        }
        numeric[c] = any && all;
    }
    std::string out = paragraph(table.how_to_read, "read") + "<div class=\"scroll\"><table>\n";
    if (!table.caption.empty()) out += "<caption>" + escape(table.caption) + "</caption>\n";
    out += "<thead><tr>";
    for (std::size_t c = 0; c < width; ++c) {
        out += std::string(numeric[c] ? "<th scope=\"col\" class=\"num\">" : "<th scope=\"col\">") +
               (c < table.columns.size() ? escape(table.columns[c]) : "") + "</th>";
    }
    out += "</tr></thead>\n<tbody>\n";
    for (const auto& row : table.rows) {
        out += "<tr>";
        for (std::size_t c = 0; c < width; ++c) {
            out += numeric[c] ? "<td class=\"num\">" : "<td>";
            if (c < row.size()) out += escape(row[c]);
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</tbody></table></div>\n";
    return out;
}

// A block under its heading, of the level given ("h3").
std::string statistics_html(const report_statistics& block, const char* heading = "h3") {
    std::string out = std::string("<") + heading + ">" + escape(block.title) + "</" + heading + ">\n";
    out += paragraph(block.how_to_read, "read");
    if (!block.table.columns.empty() || !block.table.rows.empty()) out += table_html(block.table);
    if (!block.text.empty()) out += "<pre>" + escape(block.text) + "</pre>\n";
    return out;
}

// One link, or its label marked absent when the file is not beside the page.
std::string link_html(const std::string& dir, const report_link& link, std::vector<std::string>& notes) {
    const std::string label = escape(link.label.empty() ? link.file : link.label);
    std::error_code ignored;
    if (is_inside(link.file) && fs::is_regular_file(fs::path(dir) / link.file, ignored)) {
        return "<a href=\"" + escape(url_path(link.file)) + "\">" + label + "</a> <code>" +
               escape(link.file) + "</code>";
    }
    notes.push_back(tr("link para arquivo ausente: ") + link.file);
    return label + " <span class=\"absent\">(" + tr("arquivo ausente: ") + "<code>" +
           escape(link.file) + "</code>)</span>";
}

std::string links_html(const std::string& dir, const std::vector<report_link>& links,
                       std::vector<std::string>& notes) {
    if (links.empty()) return "";
    std::string out = "<h3>" + std::string(tr("Arquivos")) + "</h3>\n<ul class=\"links\">\n";
    for (const report_link& link : links) out += "<li>" + link_html(dir, link, notes) + "</li>\n";
    return out + "</ul>\n";
}

struct drawn_picture {
    bool drawn = false;
    std::string reason;  // why not, for the page
    std::string svg;
    bool data_present = false;
    std::string script;  // the copy beside the page; empty when none was made
    int width = 0;  // from the picture's viewBox, so the page keeps its place while it loads
    int height = 0;
};

// The size in the viewBox near the start of an SVG file, which gnuplot's
// dynamic pictures give instead of a width and a height.
void read_svg_size(const fs::path& path, int& width, int& height) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return;
    char head[2048];
    const std::size_t got = std::fread(head, 1, sizeof head - 1, file);
    std::fclose(file);
    head[got] = '\0';
    const char* box = std::strstr(head, "viewBox=");
    double x = 0, y = 0, w = 0, h = 0;
    if (box != nullptr && std::sscanf(box + 9, "%lf %lf %lf %lf", &x, &y, &w, &h) == 4 && w >= 1 &&
        h >= 1 && w < 100000 && h < 100000) {
        width = static_cast<int>(w + 0.5);
        height = static_cast<int>(h + 0.5);
    }
}

// For a command shown to be pasted into a shell.
std::string shell_double_quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '$' || c == '`' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string svg_name_of(const report_picture& picture) {
    if (!picture.svg_file.empty()) return picture.svg_file;
    return fs::path(picture.data_file).stem().string() + ".svg";
}

// The first lines of what gnuplot said, enough to see why it failed.
std::string first_lines(const std::string& text, int count) {
    std::string out;
    std::size_t start = 0;
    for (int i = 0; i < count && start < text.size(); ++i) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (!out.empty()) out += " / ";
        out += text.substr(start, end - start);
        start = end + 1;
    }
    return out;
}

bool read_whole(const fs::path& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char buffer[8192];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

// The whole file to a hidden temporary beside it, renamed over it: a reader
// of the folder never sees half of it.
bool write_beside(const std::string& path, const std::string& contents, std::string& error) {
    const fs::path target(path);
    const fs::path partial = target.parent_path() / ("." + target.filename().string() + ".partial");
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        error = partial.string() + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    const int write_errno = errno;
    if (std::fclose(file) != 0) ok = false;
    std::error_code ignored;
    if (!ok) {
        error = printable_name(path) + ": " + std::strerror(write_errno != 0 ? write_errno : EIO);
        fs::remove(partial, ignored);
        return false;
    }
    std::error_code renamed;
    fs::rename(partial, target, renamed);
    if (renamed) {
        error = printable_name(path) + ": " + renamed.message();
        fs::remove(partial, ignored);
        return false;
    }
    return true;
}

class picture_drawer {
  public:
    picture_drawer(const std::string& dir, const report_parameters& params, const report_file_writer& write)
        : dir_(dir), params_(params), write_(write), gnuplot_(find_program(params.gnuplot)) {}

    drawn_picture draw(const report_picture& picture) {
        drawn_picture out;
        out.svg = svg_name_of(picture);
        if (!is_plain_name(picture.data_file) || !is_plain_name(out.svg) ||
            fs::path(out.svg).extension() != ".svg") {
            out.reason = tr("nome de arquivo inválido (dados '") + picture.data_file +
                         tr("', figura '") + out.svg + "')";
            return out;
        }
        if (!svgs_.insert(out.svg).second) {
            out.reason = tr("outra figura desta página já se chama ") + out.svg;
            return out;
        }
        const fs::path data_path = fs::path(dir_) / picture.data_file;
        if (!picture.data.empty()) {
            std::string error;
            if (!write_(data_path.string(), picture.data, error)) {
                out.reason = error;
                return out;
            }
        }
        std::error_code ignored;
        out.data_present = fs::is_regular_file(data_path, ignored);
        if (!out.data_present) {
            out.reason = tr("arquivo de dados ausente: ") + picture.data_file;
            return out;
        }
        for (const gnuplot_variable& v : picture.variables) {
            const bool value_ok = v.is_text ? v.value.find_first_of("\n\r") == std::string::npos
                                            : is_gnuplot_number(v.value);
            if (!is_gnuplot_name(v.name) || !value_ok) {
                out.reason = tr("variável inválida para o gnuplot: ") + v.name + "=" + v.value;
                return out;
            }
        }
        // The script goes beside its data, so that the folder alone can draw
        // the picture again (as PNG, say) wherever it is taken; so do the
        // files it loads.
        if (!copy_beside(picture.script, out.script, out.reason)) {
            out.script.clear();
            return out;
        }
        for (const std::string& helper : picture.helpers) {
            std::string ignored_name;
            if (!copy_beside(helper, ignored_name, out.reason)) return out;
        }
        if (gnuplot_.empty()) {
            out.reason = tr("gnuplot não encontrado (") + params_.gnuplot +
                         tr("); no Debian, instale gnuplot-nox e gere a página de novo");
            return out;
        }
        const fs::path svg_path = fs::path(dir_) / out.svg;
        fs::remove(svg_path, ignored);
        std::vector<gnuplot_variable> variables = {
            {"dados", picture.data_file, true}, {"formato", "svg", true}, {"saida", out.svg, true}};
        variables.insert(variables.end(), picture.variables.begin(), picture.variables.end());
        const program_run run = run_program(
            gnuplot_, {"-e", gnuplot_definitions(variables), out.script}, dir_, params_.gnuplot_seconds);
        const bool made = fs::is_regular_file(svg_path, ignored) && fs::file_size(svg_path, ignored) > 0;
        if (run.timed_out) {
            out.reason = tr("o gnuplot passou de ") + std::to_string(params_.gnuplot_seconds) +
                         tr(" s e foi parado");
        } else if (run.status != 0 || !made) {
            out.reason = tr("o gnuplot falhou (") +
                         (run.status < 0 ? std::string(tr("sinal"))
                                         : tr("saída ") + std::to_string(run.status)) +
                         ")" + (run.output.empty() ? "" : ": " + first_lines(run.output, 3));
        } else {
            out.drawn = true;
            read_svg_size(svg_path, out.width, out.height);
            return out;
        }
        fs::remove(svg_path, ignored);
        return out;
    }

  private:
    // Copies a script into the page's directory once, under its own name;
    // two different files of one name cannot both be there. Messages name
    // the file alone: the page shows no path of the machine it was made on.
    bool copy_beside(const std::string& given, std::string& name, std::string& reason) {
        std::error_code ignored;
        const fs::path script = fs::absolute(given, ignored);
        name = script.filename().string();
        if (!fs::is_regular_file(script, ignored) || !is_plain_name(name)) {
            reason = tr("script do gnuplot não encontrado: ") + name;
            return false;
        }
        const fs::path copy = fs::path(dir_) / name;
        const auto known = scripts_.find(name);
        if (known != scripts_.end() && known->second != script) {
            reason = tr("dois scripts diferentes com o nome ") + name;
            return false;
        }
        if (known == scripts_.end() && !fs::equivalent(script, copy, ignored)) {
            std::string text;
            std::string error;
            if (!read_whole(script, text)) {
                reason = tr("não foi possível ler o script ") + name;
                return false;
            }
            if (!write_(copy.string(), text, error)) {
                reason = error;
                return false;
            }
        }
        scripts_[name] = script;
        return true;
    }

    std::string dir_;
    report_parameters params_;
    report_file_writer write_;
    std::string gnuplot_;
    std::set<std::string> svgs_;
    std::map<std::string, fs::path> scripts_;  // copied beside the page, by name
};

std::string picture_html(const report_picture& picture, const drawn_picture& drawn) {
    std::string out = "<figure>\n<h3>" + escape(picture.title) + "</h3>\n";
    out += paragraph(picture.how_to_read, "read");
    if (drawn.drawn) {
        out += "<img src=\"" + escape(url_path(drawn.svg)) + "\" alt=\"" + escape(picture.title) + "\"";
        if (drawn.width > 0) {
            out += " width=\"" + std::to_string(drawn.width) + "\" height=\"" + std::to_string(drawn.height) + "\"";
        }
        out += ">\n";
    } else {
        out += "<div class=\"missing\">" + std::string(tr("Figura não desenhada: ")) +
               escape(drawn.reason) + ".</div>\n";
    }
    std::string files;
    if (drawn.data_present) {
        files += std::string(tr("dados: ")) + "<a href=\"" + escape(url_path(picture.data_file)) +
                 "\">" + escape(picture.data_file) + "</a>; ";
    }
    if (drawn.script.empty()) {
        files += "script: <code>" + escape(fs::path(picture.script).filename().string()) + "</code>";
    } else {
        files += "script: <a href=\"" + escape(url_path(drawn.script)) + "\">" + escape(drawn.script) + "</a>";
        if (drawn.data_present) {
            const std::string png = fs::path(drawn.svg).stem().string() + ".png";
            std::vector<gnuplot_variable> variables = {
                {"dados", picture.data_file, true}, {"formato", "png", true}, {"saida", png, true}};
            variables.insert(variables.end(), picture.variables.begin(), picture.variables.end());
            files += std::string(tr("; em PNG, nesta pasta: ")) + "<code>gnuplot -e " +
                     escape(shell_double_quoted(gnuplot_definitions(variables))) + " " +
                     escape(drawn.script) + "</code>";
        }
    }
    out += "<p class=\"files\">" + files + "</p>\n</figure>\n";
    return out;
}

std::string number_text(long long value) { return std::to_string(value); }

std::string seconds_text(double seconds) {
    if (!(seconds >= 0.0) || std::isinf(seconds))
        return tr("não executado");
    char text[64];
    // A fast solve keeps its digits: 0.000019 s, not 0.000 s.
    std::snprintf(text, sizeof text, seconds < 0.1 ? "%.6f s" : seconds < 10.0 ? "%.3f s" : "%.1f s",
                  seconds);
    return text;
}

// Escaped text with each word that holds a hyphen kept on one line: a
// method's or an option's name is not to be read in two halves.
std::string unbroken_words(const std::string& html) {
    std::string out;
    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t end = std::min(html.find(' ', at), html.size());
        const std::string word = html.substr(at, end - at);
        out += word.find('-') == std::string::npos ? word : "<span class=\"word\">" + word + "</span>";
        if (end < html.size()) out += ' ';
        at = end + 1;
    }
    return out;
}

std::string definition(const std::string& term, const std::string& value_html) {
    return "<dt>" + escape(term) + "</dt><dd>" + value_html + "</dd>\n";
}

std::string header_html(const report_instance_header& h) {
    std::string optimum;
    switch (h.origin) {
        case optimum_origin::exact_proven:
            optimum = number_text(h.optimum) + " (" + optimum_origin_text(h.origin) + ")";
            break;
        case optimum_origin::exact_not_proven:
            optimum = number_text(h.optimum) + " (" + optimum_origin_text(h.origin) +
                      tr("; limite superior ") + number_text(h.bound) + ")";
            break;
        case optimum_origin::from_file:
            optimum = number_text(h.optimum) + " (" + optimum_origin_text(h.origin) + ")";
            break;
        case optimum_origin::unknown:
            optimum = std::string(optimum_origin_text(h.origin)) + tr(" (sem gaps)");
            break;
    }
    std::string out = "<dl class=\"header\">\n";
    out += definition(tr("Itens (n)"), number_text(h.n));
    out += definition(tr("Capacidade"), number_text(h.capacity));
    out += definition(tr("Ótimo"), escape(optimum));
    out += definition(tr("Tempo do solver exato"), escape(seconds_text(h.exact_seconds)));
    for (const auto& [label, value] : h.extra) out += definition(label, escape(value));
    return out + "</dl>\n";
}

struct section_parts {
    const report_table* table;
    const std::vector<report_statistics>* statistics;
    const std::vector<report_picture>* pictures;
    const std::vector<report_link>* links;
};

std::string section_body(const std::string& dir, const section_parts& parts, picture_drawer& drawer,
                         report_outcome& outcome) {
    std::string out;
    if (!parts.table->columns.empty() || !parts.table->rows.empty()) out += table_html(*parts.table);
    for (const report_statistics& block : *parts.statistics) out += statistics_html(block);
    for (const report_picture& picture : *parts.pictures) {
        const drawn_picture drawn = drawer.draw(picture);
        if (drawn.drawn) {
            ++outcome.pictures_drawn;
        } else {
            outcome.notes.push_back(tr("figura '") + picture.title + tr("' não desenhada: ") +
                                    drawn.reason);
        }
        out += picture_html(picture, drawn);
    }
    out += links_html(dir, *parts.links, outcome.notes);
    return out;
}

bool has_summary(const report_page& page) {
    return !page.summary.columns.empty() || !page.summary.rows.empty() || !page.statistics.empty() ||
           !page.pictures.empty() || !page.links.empty();
}

std::string instance_id(std::size_t index) { return "instancia-" + std::to_string(index + 1); }
std::string note_id(std::size_t index) { return "nota-" + std::to_string(index + 1); }

std::string page_html(const std::string& dir, const report_page& page, const report_parameters& params,
                      const report_file_writer& write, report_outcome& outcome) {
    const std::string title = page.title.empty() ? tr("Experimento") : page.title;
    std::string out =
        // TRANSLATORS: the page's language, as HTML's lang attribute names it.
        "<!DOCTYPE html>\n<html lang=\"" + std::string(tr("pt")) +
        "\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "img-src 'self' file: data:; style-src 'unsafe-inline'\">\n"
        "<title>" +
        escape(title) + "</title>\n<style>" + style_sheet + "</style>\n</head>\n<body>\n";
    out += "<header>\n<h1>" + escape(title) + "</h1>\n<dl class=\"header\">\n";
    out += definition(tr("Versão"), escape(page.run.version));
    for (const auto& [label, value] : page.run.settings) {
        out += definition(label, unbroken_words(escape(value)));
    }
    if (!page.run.arguments.empty()) {
        // Broken between options only, so that none is read in two halves;
        // the lines paste back into a shell as they are.
        std::string command;
        for (const std::string& line : command_line_lines(page.run.arguments, command_width)) {
            command += (command.empty() ? "" : "\n") + escape(line);
        }
        out += "<dt class=\"wide\">" + std::string(tr("Comando")) +
               "</dt><dd class=\"wide\"><pre>" + command + "</pre></dd>\n";
    }
    out += definition(tr("Data"), escape(page.run.date));
    out += definition(tr("Máquina"), escape(page.run.machine));
    out += definition(tr("Instâncias"), std::to_string(page.instances.size()));
    for (const auto& [label, value] : page.run.extra) {
        out += definition(label, unbroken_words(escape(value)));
    }
    out += "</dl>\n</header>\n";

    const bool summary = has_summary(page);
    if (page.instances.size() > 1 || ((summary || !page.notes.empty()) && !page.instances.empty())) {
        out += "<nav>\n<h2>" + std::string(tr("Conteúdo")) + "</h2>\n<ul>\n";
        for (std::size_t i = 0; i < page.notes.size(); ++i) {
            out += "<li><a href=\"#" + note_id(i) + "\">" + escape(page.notes[i].title) + "</a></li>\n";
        }
        if (summary)
            out +=
                "<li><a href=\"#resumo\">" + std::string(tr("Todas as instâncias")) + "</a></li>\n";
        for (std::size_t i = 0; i < page.instances.size(); ++i) {
            out += "<li><a href=\"#" + instance_id(i) + "\">" + escape(page.instances[i].header.name) +
                   "</a></li>\n";
        }
        out += "</ul>\n</nav>\n";
    }

    for (std::size_t i = 0; i < page.notes.size(); ++i) {
        out += "<section id=\"" + note_id(i) + "\">\n" + statistics_html(page.notes[i], "h2") +
               "</section>\n";
    }

    picture_drawer drawer(dir, params, write);
    if (summary) {
        out += "<section id=\"resumo\">\n<h2>" + std::string(tr("Todas as instâncias")) + "</h2>\n";
        out += section_body(dir, {&page.summary, &page.statistics, &page.pictures, &page.links}, drawer,
                            outcome);
        out += "</section>\n";
    }
    for (std::size_t i = 0; i < page.instances.size(); ++i) {
        const report_instance& inst = page.instances[i];
        out += "<section id=\"" + instance_id(i) + "\">\n<h2>" + tr("Instância ") +
               escape(inst.header.name) + "</h2>\n";
        out += header_html(inst.header);
        out += section_body(dir, {&inst.table, &inst.statistics, &inst.pictures, &inst.links}, drawer,
                            outcome);
        out += "</section>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace

std::string html_escape(const std::string& text) {
    static const char replacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            switch (c) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                case '\'': out += "&#39;"; break;
                case '\t': case '\n': out += static_cast<char>(c); break;
                case '\r': break;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        out += replacement;
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        // A well-formed sequence of 2 to 4 bytes: no overlong forms, no
        // surrogates, nothing above U+10FFFF.
        std::size_t length = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        }
        bool valid = length > 0 && i + length <= size;
        for (std::size_t k = 1; valid && k < length; ++k) {
            const unsigned char next = bytes[i + k];
            valid = k == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
        }
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            out += replacement;
            ++i;
        }
    }
    return out;
}

report_outcome write_report(const std::string& dir, const report_page& page,
                            const report_parameters& params) {
    report_outcome outcome;
    std::error_code error;
    fs::create_directories(dir, error);
    if (error || !fs::is_directory(dir)) {
        outcome.error = dir + tr(": nao foi possivel criar o diretorio") +
                        (error ? " (" + error.message() + ")" : std::string());
        return outcome;
    }
    const report_file_writer write = params.write_file ? params.write_file : report_file_writer(write_beside);
    const std::string html = page_html(dir, page, params, write, outcome);
    if (!write((fs::path(dir) / "index.html").string(), html, outcome.error)) return outcome;
    outcome.written = true;
    return outcome;
}
