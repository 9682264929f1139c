#include "instances/read_instance.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "instances/text_lines.h"
#include "instances/usable.h"
#include "mochila/read_instances.h"
#include "runtime/printable.h"

namespace {

// "nem arquivo unico (...) nem colecao (...)": every format that can be told
// by content.
std::string detectable_shapes(const format_list& formats) {
    std::string text;
    for (const instance_format& format : formats) {
        if (format.detect && !format.shape.empty()) {
            text += (text.empty() ? "nem " : " nem ") + format.shape;
        }
    }
    return text;
}

}  // namespace

bool read_instance_bytes(std::string_view bytes, const std::string& file_name,
                         const format_list& formats, const instance_format* format,
                         std::vector<instance_data>& out, std::string& error) {
    out.clear();
    if (format == nullptr) {
        format = detect_format(formats, bytes);
        if (format == nullptr) {
            text_cursor cursor = start_text(bytes);
            std::string_view line;
            bool blank = !next_nonblank_line(cursor, line);
            error = at_line(file_name, cursor.line,
                            blank ? "arquivo vazio"
                                  : "formato nao reconhecido: " + detectable_shapes(formats));
            return false;
        }
    }
    if (!format->read) {
        error = printable_name(file_name) + ": o formato " + format->name +
                " nao se le de um arquivo so";
        return false;
    }
    if (!format->read(bytes, file_name, out, error)) {
        out.clear();
        return false;
    }
    return true;
}

bool read_instance_file(const std::string& path, const format_list& formats,
                        const instance_format* format, std::vector<instance_data>& out,
                        std::string& error) {
    out.clear();
    std::string bytes;
    return read_file_bytes(path, bytes, error) &&
           read_instance_bytes(bytes, path, formats, format, out, error);
}

bool read_file_bytes(const std::string& path, std::string& bytes, std::string& error,
                     std::size_t limit) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = printable_name(path) + ": o arquivo nao pode ser aberto";
        return false;
    }
    // A directory opens on this system but cannot be read as a file.
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        error = printable_name(path) + ": o arquivo nao pode ser aberto";
        return false;
    }
    const std::string too_large = printable_name(path) + ": o arquivo passa de " +
                                  std::to_string(limit) +
                                  " bytes, o maximo de um arquivo de instancia";
    bytes.clear();
    if (S_ISREG(info.st_mode)) {
        if (static_cast<std::uintmax_t>(info.st_size) > limit) {
            std::fclose(file);
            error = too_large;
            return false;
        }
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    // A stream (a pipe, a device) says nothing of its length: it is read in
    // pieces, the bound checked as they come, and joined once it is known to
    // be within it, so that a refusal never holds more than the bound.
    std::vector<std::string> pieces;
    std::size_t total = bytes.size();
    std::size_t got = 0;
    char buffer[65536];
    while (total <= limit &&
           (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (S_ISREG(info.st_mode)) {
            bytes.append(buffer, got);
        } else {
            if (pieces.empty() || pieces.back().size() + got > (std::size_t{1} << 20)) {
                pieces.emplace_back();
                pieces.back().reserve(std::size_t{1} << 20);
            }
            pieces.back().append(buffer, got);
        }
        total += got;
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (total > limit) {
        bytes = std::string();
        error = too_large;
        return false;
    }
    bytes.reserve(total);
    for (const std::string& piece : pieces) {
        bytes += piece;
    }
    if (failed) {
        error = printable_name(path) + ": o arquivo nao pode ser lido";
        return false;
    }
    return true;
}

bool read_instances(const std::string& path, std::vector<instance_data>& out, std::string& error) {
    if (!read_instance_file(path, builtin_formats(), nullptr, out, error)) {
        return false;
    }
    for (const instance_data& data : out) {
        usability verdict = check_usable(data.weights, data.benefits, data.capacity);
        if (verdict != usability::usable) {
            error = printable_name(path) +
                    (out.size() > 1 ? ": " + printable_name(data.name) : "") + ": " +
                    usability_message(verdict, data.weights.size());
            out.clear();
            return false;
        }
    }
    return true;
}

instance instance_from(const instance_data& data) {
    return make_instance(data.weights, data.benefits, data.capacity);
}
