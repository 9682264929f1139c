#include "instances/formats.h"

#include "instances/collection.h"
#include "instances/single_file.h"
#include "language/language.h"

const format_list& builtin_formats() {
    static const format_list formats = {
        {"single", tr_noop("arquivo unico"), "arquivo unico (\"n C\" e linhas \"beneficio peso\")",
         single_file_sign, read_single_file_instance, false},
        {"collection", tr_noop("colecao"), "colecao (nome e \"n N\", \"c C\", ...)",
         collection_sign, read_collection_bytes, true},
        {"two-files", tr_noop("os dois arquivos de --weights e --benefits"), "", nullptr, nullptr,
         false},
    };
    return formats;
}

const instance_format* find_format(const format_list& formats, const std::string& name) {
    for (const instance_format& format : formats) {
        if (format.name == name) {
            return &format;
        }
    }
    return nullptr;
}

const instance_format* detect_format(const format_list& formats, std::string_view bytes) {
    const instance_format* fitting = nullptr;
    for (const instance_format& format : formats) {
        format_sign sign = format.detect ? format.detect(bytes) : format_sign::none;
        if (sign == format_sign::marked) {
            return &format;
        }
        if (sign == format_sign::fits && fitting == nullptr) {
            fitting = &format;
        }
    }
    return fitting;
}
