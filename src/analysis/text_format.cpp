#include "analysis/text_format.h"

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "language/language.h"
#include "runtime/error_reason.h"
#include "runtime/printable.h"

std::string printf_string(const char* pattern, ...) {
    std::va_list args;
    va_start(args, pattern);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string out;
    if (length > 0) {
        out.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(&out[0], out.size(), pattern, again);
        out.pop_back();
    }
    va_end(again);
    return out;
}

std::string csv_field(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string quoted = "\"";
    for (char ch : s) {
        if (ch == '"') quoted += '"';
        quoted += ch;
    }
    return quoted + "\"";
}

std::string write_text_file(const std::string& path, const std::string& text) {
    std::error_code ec;
    const std::filesystem::path where(path);
    if (where.has_parent_path()) std::filesystem::create_directories(where.parent_path(), ec);
    errno = 0;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    int failure = out == nullptr ? errno : 0;
    if (out != nullptr) {
        if (std::fwrite(text.data(), 1, text.size(), out) != text.size() && failure == 0) {
            failure = errno != 0 ? errno : EIO;
        }
        if (std::fclose(out) != 0 && failure == 0) failure = errno != 0 ? errno : EIO;
    }
    if (failure == 0) return std::string();
    return tr("Nao foi possivel escrever ") + printable_name(path) + " (" +
           tr(error_reason(failure)) + ")";
}
