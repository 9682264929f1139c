#include "report/page.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <fstream>
#include <thread>

#include "language/language.h"

namespace {

std::string shell_word(const std::string& arg) {
    static const char plain[] = "-_./=:,+@%";
    bool quote = arg.empty();
    for (unsigned char c : arg) {
        if (!(std::isalnum(c) != 0 && c < 128) && std::strchr(plain, c) == nullptr) quote = true;
    }
    if (!quote) return arg;
    std::string text = "'";
    for (char c : arg) {
        if (c == '\'') {
            text += "'\\''";
        } else {
            text += c;
        }
    }
    return text + "'";
}

// An option begins a group: a dash and then anything but a digit, so that a
// negative number stays with the option before it, as does a lone "-".
bool starts_option(const std::string& arg) {
    return arg.size() >= 2 && arg[0] == '-' && std::isdigit(static_cast<unsigned char>(arg[1])) == 0;
}

}  // namespace

std::vector<std::string> command_line_lines(const std::vector<std::string>& arguments, std::size_t width) {
    // The program's name, and what follows it up to the first option (a
    // subcommand), make the first group.
    std::vector<std::string> groups;
    for (const std::string& arg : arguments) {
        if (groups.empty() || starts_option(arg)) {
            groups.push_back(shell_word(arg));
        } else {
            groups.back() += " " + shell_word(arg);
        }
    }
    static const std::string indent = "    ";
    static const std::string more = " \\";
    std::vector<std::string> lines;
    for (const std::string& group : groups) {
        // A group joins the line when the line, with the group and a
        // continuation mark, still fits.
        if (!lines.empty() && lines.back().size() + 1 + group.size() + more.size() <= width) {
            lines.back() += " " + group;
        } else {
            if (!lines.empty()) lines.back() += more;
            lines.push_back((lines.empty() ? "" : indent) + group);
        }
    }
    return lines;
}

std::string report_date_now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

std::string machine_summary() {
    const unsigned cores = std::thread::hardware_concurrency();
    std::string text = cores == 0
                           ? std::string(tr("núcleos: desconhecido"))
                           : std::to_string(cores) + (cores == 1 ? tr(" núcleo") : tr(" núcleos"));
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.compare(0, 10, "model name") != 0) continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) break;
        const std::size_t start = line.find_first_not_of(" \t", colon + 1);
        if (start != std::string::npos) text += " (" + line.substr(start) + ")";
        break;
    }
    return text;
}

const char* optimum_origin_text(optimum_origin origin) {
    switch (origin) {
        case optimum_origin::exact_proven:
            return tr("exato, provado");
        case optimum_origin::exact_not_proven:
            return tr("exato, não provado");
        case optimum_origin::from_file:
            return tr("do arquivo");
        case optimum_origin::unknown:
            break;
    }
    return "desconhecido";
}
