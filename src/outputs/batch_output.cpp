/*
 * Builds the outputs of a command line, settles their options and refuses destinations that clash,
 * before the batch writes anything. The set is made first, then settled, and the destinations of
 * the wanted outputs are checked last. Settling compares file paths as text; the later check
 * resolves them through the file system and weighs them against folders. Both stop at the first
 * refusal.
 */
#include "outputs/batch_output.h"

#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "language/language.h"
#include "runtime/printable.h"

namespace fs = std::filesystem;

namespace {

// One path as the system would reach it: absolute, without "." and "..",
// the links of the part that exists followed.
fs::path reached(const std::string& path) {
    std::error_code failure;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, failure), failure);
    // If the links cannot be resolved, the path is only made absolute and tidied as text, so it
    // can still be compared.
    return failure ? fs::absolute(path).lexically_normal() : resolved;
}

// Whether folder is path itself or holds it at some depth; the depth in
// depth (0: the same, 1: straight in it).
bool holds(const fs::path& folder, const fs::path& path, int& depth) {
    depth = 0;
    // Climbs from path one parent at a time: for folder /a and path /a/b/c it matches at depth 2.
    // The root is its own parent, which ends the climb; depth means nothing when the answer is
    // false.
    for (fs::path at = path; ; at = at.parent_path(), depth++) {
        if (at == folder) {
            return true;
        }
        if (at == at.parent_path()) {
            return false;
        }
    }
}

// Returns false in every case, so that a check can fill the error and leave in one statement.
bool refuse_with(output_error& error, const std::string& message) {
    error.status = 2;
    error.message = message;
    return false;
}

// What the batch writes of its own accord (the study file, the journal)
// goes by a description in parentheses rather than an option.
bool of_its_own(const output_destination& place) {
    return !place.option.empty() && place.option[0] == '(';
}

// An option gets its parentheses here, as in "runs.csv (--csv)"; a description already has its own
// and is appended as it stands.
std::string named(const output_destination& place) {
    return printable_name(place.path) + (of_its_own(place) ? " " : " (") + place.option +
           (of_its_own(place) ? "" : ")");
}

}  // namespace

std::string overlong_name(const std::string& path) {
    // PATH_MAX counts the closing zero byte, so a path of exactly that many bytes is already too
    // long. NAME_MAX does not count it, hence the strict comparison for each part below.
    if (path.size() >= PATH_MAX) {
        return path;
    }
    for (const fs::path& part : fs::path(path)) {
        if (part.string().size() > NAME_MAX) {
            return part.string();
        }
    }
    return "";
}

bool check_destinations(const std::vector<batch_output*>& outputs, const batch_plan& plan,
                        output_error& error) {
    std::vector<output_destination> places;
    for (const batch_output* output : outputs) {
        for (const output_destination& place : output->destinations()) {
            // An output may list a destination whose path was left empty; it names no place and
            // would only confuse the comparisons.
            if (!place.path.empty()) {
                places.push_back(place);
            }
        }
    }
    // What the command line named is reported before what follows from it.
    std::stable_partition(places.begin(), places.end(),
                          [](const output_destination& place) { return !of_its_own(place); });
    std::vector<fs::path> read_folders;
    for (const std::string& input : plan.settings.instance_paths) {
        struct stat info {};
        // An input that is a plain file, or that stat cannot read, sets no folder to keep clear
        // of.
        if (stat(input.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            read_folders.push_back(reached(input));
        }
    }
    for (const output_destination& place : places) {
        std::string overlong = overlong_name(place.path);
        if (!overlong.empty()) {
            return refuse_with(error, tr("O nome ") + named(place) +
                                          tr(" passa do limite do sistema (") +
                                          std::to_string(NAME_MAX) + tr(" bytes por nome, ") +
                                          std::to_string(PATH_MAX - 1) + tr(" no caminho)."));
        }
        const bool is_folder = place.type == output_destination::kind::folder;
        // A file's own link is where it is named, not where it leads (that
        // the output file's check of the inputs sees).
        const fs::path here =
            is_folder ? reached(place.path)
                      : reached(fs::path(place.path).parent_path().string()) /
                            fs::path(place.path).filename();
        for (const fs::path& read : read_folders) {
            int depth = 0;
            // A folder output is refused only when it is the read folder itself, and a file only
            // when it lies straight in it. Anything deeper passes.
            if (holds(read, here, depth) && depth == (is_folder ? 0 : 1)) {
                return refuse_with(error,
                                   tr("A saida ") + named(place) +
                                       tr(" ficaria na pasta lida por --instance, e o proximo "
                                          "lote sobre ela a leria como instancia."));
            }
        }
        // Each place is held against all the others, in both directions, since either may be the
        // folder around the other. Entries are told apart by address, so places must not grow or
        // be reordered from here on.
        for (const output_destination& other : places) {
            if (&other == &place || other.type != output_destination::kind::folder) {
                continue;
            }
            int depth = 0;
            if (!holds(reached(other.path), here, depth)) {
                continue;
            }
            if (is_folder && depth == 0) {
                // Reported once, for the first of the two.
                if (&other > &place) {
                    return refuse_with(error, place.option + tr(" e ") + other.option +
                                                  tr(" precisam de pastas diferentes ('") +
                                                  printable_name(place.path) + tr("' repetida)."));
                }
                continue;
            }
            // A folder without claims refuses whatever lies in it, at any depth. One with claims
            // refuses only a file straight in it whose name it would use itself; deeper files and
            // nested folders pass.
            bool taken = other.claims == nullptr ||
                         (depth == 1 && !is_folder &&
                          other.claims(here.filename().string(), place.option));
            if (taken) {
                return refuse_with(error, tr("A saida ") + named(place) +
                                              tr(" ficaria dentro da pasta ") + named(other) +
                                              tr(", no lugar de um arquivo dela."));
            }
        }
    }
    return true;
}

output_set make_outputs(const output_list& list) {
    output_set outputs;
    for (output_maker make : list) {
        outputs.push_back(make());
    }
    return outputs;
}

// The first loop must end before the second starts: wanted() may depend on other outputs, as the
// anytime table's does on the log. A refusal returns at once and leaves the later outputs
// unsettled.
std::string settle_outputs(const output_set& outputs, const batch_settings& settings) {
    for (const std::unique_ptr<batch_output>& output : outputs) {
        std::string refusal = output->settle(settings, outputs);
        if (!refusal.empty()) {
            return refusal;
        }
    }
    std::vector<output_destination> files;
    for (const std::unique_ptr<batch_output>& output : outputs) {
        if (!output->wanted()) {
            continue;
        }
        for (const output_destination& place : output->destinations()) {
            // Folders are left to check_destinations, which also looks at what lies inside them.
            if (place.type == output_destination::kind::file) {
                files.push_back(place);
            }
        }
    }
    // Two writers on one path would leave only the one that closed last.
    for (std::size_t i = 0; i < files.size(); i++) {
        for (std::size_t j = i + 1; j < files.size(); j++) {
            if (files[i].path == files[j].path) {
                return files[i].option + tr(" e ") + files[j].option +
                       tr(" precisam de arquivos diferentes ('") + printable_name(files[i].path) +
                       tr("' repetido)");
            }
        }
    }
    return "";
}
