// Reading the one-file instance formats from a file or from its bytes, with
// the format given or detected by content (formats.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "instances/formats.h"
#include "instances/instance_data.h"

// Reads the instances of bytes into out, replacing what it held, with format's
// reader, or with that of the row of formats that detect_format finds when
// format is nullptr. file_name names the file in messages and, for a format of
// one instance, the instance. On failure returns false, sets error to one
// message naming the file (and the line, where there is one) and clears out;
// a format without a reader of one file is refused.
bool read_instance_bytes(std::string_view bytes, const std::string& file_name,
                         const format_list& formats, const instance_format* format,
                         std::vector<instance_data>& out, std::string& error);

// The same for the file at path, which messages name as given.
bool read_instance_file(const std::string& path, const format_list& formats,
                        const instance_format* format, std::vector<instance_data>& out,
                        std::string& error);

// The most bytes an instance file may hold: far beyond any instance the
// methods can run on, and a clear refusal for /dev/zero or a stream that
// never ends instead of memory filling up.
constexpr std::size_t max_instance_file_bytes = std::size_t{1} << 30;

// The whole contents of a file of at most limit bytes. On failure returns
// false with error "<path>: o arquivo nao pode ser aberto" (or "... lido",
// or "... passa de <limit> bytes, ..." for a longer one).
bool read_file_bytes(const std::string& path, std::string& bytes, std::string& error,
                     std::size_t limit = max_instance_file_bytes);
