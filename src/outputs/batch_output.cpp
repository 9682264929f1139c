#include "outputs/batch_output.h"

#include "language/language.h"

output_set make_outputs(const output_list& list) {
    output_set outputs;
    for (output_maker make : list) {
        outputs.push_back(make());
    }
    return outputs;
}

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
                       tr(" precisam de arquivos diferentes ('") + files[i].path +
                       tr("' repetido)");
            }
        }
    }
    return "";
}
