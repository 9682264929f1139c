#include "engine/instance_set.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "instances/read_instance.h"
#include "instances/two_file_check.h"
#include "instances/two_files.h"
#include "instances/usable.h"
#include "language/language.h"

namespace {

bool is_folder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_file(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// A place from 1 to count written as whole decimal digits, or 0.
std::size_t place_in(const std::string& text, std::size_t count) {
    if (text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    unsigned long long place = std::stoull(text);
    return place <= count ? static_cast<std::size_t>(place) : 0;
}

instance_set_outcome refused(const std::string& error) {
    instance_set_outcome outcome;
    outcome.error = error;
    outcome.status = 1;
    return outcome;
}

// The menu program's reading and messages, with the diagnostics beside them.
void load_two_files(const instance_request& request, instance_set_outcome& outcome) {
    batch_instance entry;
    std::string failure;
    // The menu's message calls it a file; the batch says what it is.
    for (const auto& [path, option] : {std::pair{&request.weights_path, "--weights"},
                                       std::pair{&request.benefits_path, "--benefits"}}) {
        if (is_folder(*path)) {
            outcome.error = printable_name(*path) + " (" + option + ") e uma pasta, nao um arquivo.";
            outcome.status = 1;
            return;
        }
    }
    if (!load_instance(request.weights_path.c_str(), request.benefits_path.c_str(), request.n,
                       request.capacity, entry.inst, failure, request.widest)) {
        if (!failure.empty() && failure.back() == '\n') {
            failure.pop_back();
        }
        outcome.error = failure;
        outcome.status = 1;
        return;
    }
    for (const std::string* path : {&request.weights_path, &request.benefits_path}) {
        two_file_report report;
        std::string error;
        if (!check_two_file(*path, request.n, report, error)) {
            outcome.error = error;
            outcome.status = 1;
            return;
        }
        for (const std::string& warning : report.warnings) {
            outcome.warnings.push_back(warning);
        }
    }
    if (request.strict && !outcome.warnings.empty()) {
        outcome.error = outcome.warnings.front();
        outcome.status = 1;
        return;
    }
    const std::string weights = printable_name(request.weights_path);
    const std::string benefits = printable_name(request.benefits_path);
    entry.label = weights + " e " + benefits;
    entry.csv_name = weights + "+" + benefits;
    outcome.instances.push_back(std::move(entry));
}

// The k-th instance of a name already taken gets "#k" (the next free one)
// after both of its names, so that no two instances of a batch share one:
// the anytime tables, the log and merge tell instances apart by name.
void make_names_unique(instance_set_outcome& outcome) {
    std::map<std::string, int> seen;
    std::set<std::string> taken;
    for (const batch_instance& entry : outcome.instances) {
        taken.insert(entry.csv_name);
    }
    for (batch_instance& entry : outcome.instances) {
        int& count = seen[entry.csv_name];
        if (++count == 1) {
            continue;
        }
        std::string suffix;
        for (int k = count;; k++) {
            suffix = "#" + std::to_string(k);
            if (taken.insert(entry.csv_name + suffix).second) {
                break;
            }
        }
        outcome.warnings.push_back("a instancia " + entry.label +
                                   " aparece mais de uma vez no lote; esta se chama " +
                                   entry.label + suffix);
        entry.label += suffix;
        entry.csv_name += suffix;
    }
}

bool load_file(const std::string& path, const instance_request& request,
               instance_set_outcome& outcome) {
    std::string bytes;
    std::vector<instance_data> read;
    std::string error;
    const instance_format* format = request.format;
    bool readable = read_file_bytes(path, bytes, error);
    if (readable && format == nullptr) {
        // Detected here, so that the instances know whether they came from a
        // file of named instances; a file of no format is left to the reader
        // and its message.
        format = detect_format(*request.formats, bytes);
    }
    // Messages and names show the path as a terminal may print it.
    const std::string shown = printable_name(path);
    if (!readable ||
        !read_instance_bytes(bytes, shown, *request.formats, format, read, error)) {
        outcome.error = error;
        outcome.status = 1;
        return false;
    }
    bool named = format->named_instances;
    for (instance_data& data : read) {
        batch_instance entry;
        const std::string name = printable_name(data.name);
        entry.label = named ? shown + ": " + name : shown;
        entry.csv_name = named ? shown + ":" + name : shown;
        usability verdict =
            check_usable(data.weights, data.benefits, data.capacity, request.widest);
        if (verdict != usability::usable) {
            outcome.error = entry.label + ": " + usability_message(verdict, data.weights.size());
            outcome.status = 1;
            return false;
        }
        entry.known_optimum = data.known_optimum;
        entry.inst = make_instance(std::move(data.weights), std::move(data.benefits), data.capacity);
        outcome.instances.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

std::string instance_fingerprint(const instance& inst) {
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](long long value) {
        auto bits = static_cast<std::uint64_t>(value);
        for (int byte = 0; byte < 8; byte++) {
            hash = (hash ^ ((bits >> (8 * byte)) & 0xff)) * 1099511628211ull;
        }
    };
    add(inst.n);
    add(inst.capacity);
    add(inst.penalty);
    for (int w : inst.weights) {
        add(w);
    }
    for (int b : inst.benefits) {
        add(b);
    }
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool list_folder(const std::string& folder, std::vector<std::string>& files, std::string& error) {
    std::error_code failure;
    std::filesystem::directory_iterator it(folder, failure);
    if (failure) {
        error = folder + tr(": a pasta nao pode ser lida");
        return false;
    }
    std::vector<std::string> names;
    for (; it != std::filesystem::directory_iterator(); it.increment(failure)) {
        if (failure) {
            error = folder + tr(": a pasta nao pode ser lida");
            return false;
        }
        std::string name = it->path().filename().string();
        std::error_code kind_failure;
        if (!name.empty() && name[0] != '.' && it->is_regular_file(kind_failure)) {
            names.push_back(name);
        }
    }
    if (failure) {
        error = folder + tr(": a pasta nao pode ser lida");
        return false;
    }
    std::sort(names.begin(), names.end());
    std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    files.clear();
    for (const std::string& name : names) {
        files.push_back(prefix + name);
    }
    return true;
}

namespace {

instance_set_outcome load_every_instance(const instance_request& request) {
    instance_set_outcome outcome;
    if (request.paths.empty()) {
        load_two_files(request, outcome);
        return outcome;
    }
    for (const std::string& path : request.paths) {
        std::vector<std::string> files;
        if (is_folder(path)) {
            if (!list_folder(path, files, outcome.error)) {
                outcome.status = 1;
                return outcome;
            }
            if (files.empty()) {
                outcome.error =
                    printable_name(path) + tr(": a pasta nao tem arquivos de instancia");
                outcome.status = 1;
                return outcome;
            }
        } else {
            files.push_back(path);
        }
        for (const std::string& file : files) {
            if (!load_file(file, request, outcome)) {
                outcome.instances.clear();
                return outcome;
            }
        }
    }
    make_names_unique(outcome);
    return outcome;
}

}  // namespace

instance_set_outcome load_instance_set(const instance_request& request) {
    instance_set_outcome outcome = load_every_instance(request);
    for (batch_instance& entry : outcome.instances) {
        entry.fingerprint = instance_fingerprint(entry.inst);
    }
    return outcome;
}

instance_set_outcome load_one_instance(const std::string& label, const instance_request& request) {
    std::string file = label;
    std::string member;
    bool picked = false;
    if (!is_file(label)) {
        for (std::size_t colon = label.find(':'); colon != std::string::npos && !picked;
             colon = label.find(':', colon + 1)) {
            if (is_file(label.substr(0, colon))) {
                file = label.substr(0, colon);
                member = label.substr(colon + 1);
                picked = true;
            }
        }
    }
    instance_request one = request;
    one.paths = {file};
    instance_set_outcome outcome = load_instance_set(one);
    if (outcome.status != 0) {
        return outcome;
    }
    std::vector<batch_instance>& all = outcome.instances;
    const std::string count = std::to_string(all.size());
    const std::string shown = printable_name(file);
    const std::string by_place = shown + tr(":K (de 1 a ") + count + ")";
    std::vector<std::size_t> named;
    for (std::size_t i = 0; picked && i < all.size(); i++) {
        // A name repeated in the file was made unique with "#k" after it.
        const std::string& name = all[i].csv_name;
        const std::size_t at = label.size();
        const bool renamed = name.size() > at + 1 && name.compare(0, at, label) == 0 &&
                             name[at] == '#' &&
                             name.find_first_not_of("0123456789", at + 1) == std::string::npos;
        if (name == label || renamed) {
            named.push_back(i);
        }
    }
    std::size_t chosen = 0;  // from 1; 0: none
    if (!picked) {
        if (all.size() == 1) {
            return outcome;
        }
        return refused(printable_name(label) + ": " + count + tr(" instancias; escolha uma com ") +
                       (is_file(file) ? shown + tr(":NOME ou ") + by_place
                                      : tr("um arquivo e o nome ou a posicao nele")));
    } else if (named.size() == 1) {
        chosen = named[0] + 1;
    } else if (named.size() > 1) {
        return refused(shown + ": " + std::to_string(named.size()) + tr(" instancias se chamam '") +
                       printable_name(member) + tr("'; escolha uma pela posicao, ") + by_place);
    } else {
        chosen = place_in(member, all.size());
        if (chosen == 0) {
            return refused(shown + tr(": nenhuma instancia se chama '") + printable_name(member) +
                           tr("', e a posicao vai de 1 a ") + count);
        }
    }
    batch_instance kept = std::move(all[chosen - 1]);
    all.clear();
    all.push_back(std::move(kept));
    return outcome;
}
