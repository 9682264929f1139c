/*
 * Parses a command's output one line at a time and stops at the first breach of the protocol. A
 * line can be told apart as improvement or solution only by what follows it, so line() keeps the
 * newest non-blank line pending and has confirm_pending() parse the one before as an improvement.
 * finish() parses the line left over as the solution. Lines must come in order, with finish()
 * after the last; confirmed improvements can be drained at any point between.
 */
#include "external/protocol.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// The line's words, split at blanks.
std::vector<std::string_view> words_of(std::string_view text) {
    // The words are views into text, so they last only as long as its buffer does.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && blank(text[i])) {
            i++;
        }
        std::size_t begin = i;
        while (i < text.size() && !blank(text[i])) {
            i++;
        }
        if (i > begin) {
            words.push_back(text.substr(begin, i - begin));
        }
    }
    return words;
}

// A whole decimal integer, optionally signed, that fits a long long.
bool integer_word(std::string_view word, long long& value) {
    std::string text(word);
    // Checked before strtoll, which would skip leading white space such as a vertical tab and stop
    // at an embedded zero byte as if the word ended there.
    if (text.empty() || text.find_first_not_of("+-0123456789") != std::string::npos) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    // A word like "12-3" passes the character check but stops at the second sign, so *end is not
    // the terminator; errno catches values too large for a long long.
    return *end == '\0' && errno == 0 && end != text.c_str();
}

// An objective, which may pass 64 bits on a large instance.
bool integer_word(std::string_view word, wide_int& value) {
    return parse_wide(word, value);
}

// The line as a message quotes it: at most 60 characters, controls shown as '?'.
std::string quoted(std::string_view text) {
    std::string shown;
    for (char c : text.substr(0, 60)) {
        // The cast keeps bytes above 127, as in UTF-8 text, from counting as negative and turning
        // into '?'.
        shown += static_cast<unsigned char>(c) < 32 || c == 127 ? '?' : c;
    }
    return "'" + shown + (text.size() > 60 ? "...'" : "'");
}

}  // namespace

const char* failure_status(external_failure failure) {
    switch (failure) {
        case external_failure::none:
            return "ok";
        case external_failure::wrong_claim:
            return "wrong-claim";
        case external_failure::over_budget:
            return "over-budget";
        case external_failure::exit_status:
            return "exit-status";
        case external_failure::bad_output:
            return "bad-output";
        case external_failure::timeout:
            return "timeout";
    }
    return "ok";
}

protocol_reader::protocol_reader(int n, long long budget) : n_(n), budget_(budget) {}

// Keeps the first failure and its message, and returns false so that callers can return its result
// directly.
bool protocol_reader::fail(external_failure failure, const std::string& message) {
    if (failure_ == external_failure::none) {
        failure_ = failure;
        message_ = message;
    }
    return false;
}

bool protocol_reader::line(std::string_view text, double seconds) {
    if (failure_ != external_failure::none) {
        return false;
    }
    // Blank lines count too, so the numbers in messages match the lines of the real output.
    line_number_++;
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    // Returns before touching the pending line: blank lines after the solution must not turn it
    // into an improvement.
    if (words_of(text).empty()) {
        return true;
    }
    if (has_pending_ && !confirm_pending()) {
        return false;
    }
    // Copied because text is a view of the caller's buffer, while this line is parsed on a later
    // call.
    pending_.assign(text.data(), text.size());
    pending_line_ = line_number_;
    pending_seconds_ = seconds;
    has_pending_ = true;
    return true;
}

bool protocol_reader::confirm_pending() {
    has_pending_ = false;
    std::vector<std::string_view> words = words_of(pending_);
    long long evaluations = 0;
    wide_int fo = 0;
    std::string where = "linha " + std::to_string(pending_line_);
    if (words.size() != 2 || !integer_word(words[0], evaluations) ||
        !integer_word(words[1], fo)) {
        return fail(external_failure::bad_output,
                    where + " nao e \"avaliacoes fo\": " + quoted(pending_));
    }
    // Equal counts are allowed, so two improvements may share one evaluation count.
    if (evaluations < last_evaluations_ || evaluations < 0) {
        return fail(external_failure::bad_output,
                    where + ": as avaliacoes voltam de " + std::to_string(last_evaluations_) +
                        " para " + std::to_string(evaluations));
    }
    if (budget_ >= 0 && evaluations > budget_) {
        return fail(external_failure::over_budget,
                    where + ": " + std::to_string(evaluations) + " avaliacoes, acima do orcamento de " +
                        std::to_string(budget_));
    }
    // The first improvement may have any objective; later ones must be strictly better. After "10
    // 50", the line "12 50" fails and "12 51" passes.
    if (improvements_ > 0 && fo <= last_fo_) {
        return fail(external_failure::bad_output, where + ": fo " + wide_text(fo) +
                                                      " nao melhora " + wide_text(last_fo_));
    }
    if (++improvements_ > max_improvement_lines) {
        return fail(external_failure::bad_output,
                    "mais de " + std::to_string(max_improvement_lines) + " linhas de melhora");
    }
    last_evaluations_ = evaluations;
    last_fo_ = fo;
    confirmed_.push_back({evaluations, fo, pending_seconds_});
    return true;
}

std::vector<reported_improvement> protocol_reader::take_confirmed() {
    return std::exchange(confirmed_, {});
}

bool protocol_reader::finish() {
    if (failure_ != external_failure::none) {
        return false;
    }
    if (!has_pending_) {
        return fail(external_failure::bad_output, "nenhuma linha na saida padrao");
    }
    // A lone line such as "5 0101" fails here, since nothing before it was confirmed as an
    // improvement.
    if (improvements_ == 0) {
        return fail(external_failure::bad_output,
                    "nenhuma linha de melhora antes da solucao: " + quoted(pending_));
    }
    std::vector<std::string_view> words = words_of(pending_);
    std::string where = "ultima linha (" + std::to_string(pending_line_) + ")";
    long long evaluations = 0;
    // More than two words are fine because the digits may be spaced: "120 0101 1" gives 120
    // evaluations and the five items 0, 1, 0, 1, 1.
    if (words.size() < 2 || !integer_word(words[0], evaluations)) {
        return fail(external_failure::bad_output,
                    where + " nao e \"avaliacoes solucao\": " + quoted(pending_));
    }
    std::vector<int> solution;
    solution.reserve(static_cast<std::size_t>(n_));
    for (std::size_t w = 1; w < words.size(); w++) {
        for (char c : words[w]) {
            if (c != '0' && c != '1') {
                return fail(external_failure::bad_output,
                            where + ": a solucao tem mais que 0 e 1: " + quoted(pending_));
            }
            solution.push_back(c - '0');
        }
    }
    if (solution.size() != static_cast<std::size_t>(n_)) {
        return fail(external_failure::bad_output,
                    where + ": solucao de " + std::to_string(solution.size()) +
                        " itens, a instancia tem " + std::to_string(n_));
    }
    // Also rejects a negative count, as last_evaluations_ is never below 0.
    if (evaluations < last_evaluations_) {
        return fail(external_failure::bad_output,
                    where + ": " + std::to_string(evaluations) +
                        " avaliacoes no fim, menos que as " + std::to_string(last_evaluations_) +
                        " da ultima melhora");
    }
    if (budget_ >= 0 && evaluations > budget_) {
        return fail(external_failure::over_budget,
                    std::to_string(evaluations) + " avaliacoes, acima do orcamento de " +
                        std::to_string(budget_));
    }
    // Stored after all the checks, so solution() stays empty when finish() fails.
    final_evaluations_ = evaluations;
    solution_ = std::move(solution);
    return true;
}
