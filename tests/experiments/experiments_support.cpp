#include "experiments/experiments_support.h"

program_result run_experiments_binary(const scratch_dir& dir,
                                      const std::vector<std::string>& args) {
    return run_binary(MOCHILA_EXPERIMENTS_BINARY, args, dir, "");
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}
