// Declaring options the way every command of the batch program does: each
// value checked as it is read, by a check that stores it or says why not, the
// first refusal kept for the message, the last of repeated values winning.
// The program declares its own options with these, and so does each output
// (outputs/batch_output.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// Stores a value, or returns the message for one it refuses ("" when taken).
using value_check = std::function<std::string(const std::string&)>;

// The options of one command line, added to app; the message of the first
// value refused goes to refusal, which outlives the parse.
class option_set {
  public:
    option_set(CLI::App& app, std::string& refusal) : app_(app), refusal_(refusal) {}

    CLI::App& app() { return app_; }
    std::string& refusal() { return refusal_; }

    // An option with a value of this name, in this group of the help.
    void add_valued(const std::string& name, const std::string& value_name, const std::string& help,
                    const std::string& group, value_check accept);
    // A file or folder name, refused when empty.
    void add_file(const std::string& name, const std::string& help, const std::string& group,
                  std::string& path);
    void add_folder(const std::string& name, const std::string& help, const std::string& group,
                    std::string& path);
    // A number of seconds above 0 and up to max_seconds.
    void add_seconds(const std::string& name, const std::string& help, const std::string& group,
                     double& target);
    // A whole number from low to high.
    template <class T>
    void add_integer(const std::string& name, const std::string& value_name,
                     const std::string& help, const std::string& group, long long low,
                     long long high, T& target) {
        add_valued(name, value_name, help, group,
                   [name, low, high, &target](const std::string& value) {
                       long long number = 0;
                       std::string refused = integer_in_range(name, value, low, high, number);
                       if (refused.empty()) {
                           target = static_cast<T>(number);
                       }
                       return refused;
                   });
    }
    // A flag without a value ("--stats=1" is refused).
    void add_flag(const std::string& name, const std::string& help, const std::string& group,
                  bool& target);

    // After the parse: whether the option was on the command line.
    bool given(const std::string& name) const;

    static constexpr double max_seconds = 1e6;

    // The message for a value that is no whole number from low to high, or ""
    // with value set.
    static std::string integer_in_range(const std::string& option, const std::string& text,
                                        long long low, long long high, long long& value);

  private:
    CLI::App& app_;
    std::string& refusal_;
};

// A whole argument that is a decimal integer, with an optional minus sign.
bool parse_integer(const std::string& text, long long& value);
// A whole argument that is a finite decimal number.
bool parse_number(const std::string& text, double& value);
// A number as the help shows it: "60", "0.5".
std::string number_text(double value);
// "a, b ou c".
std::string spoken_list(const std::vector<std::string>& items);
