// The menu program driven as a person or a script at the other end drives it:
// each reply sent only once the prompt it answers has arrived, through a
// pseudo-terminal and through pipes. The program writes its output only when
// a read would wait, so a prompt that it failed to write before waiting shows
// here as a timeout, never as a hang. Also: the tabu trace file as it stands at
// each prompt, and standard output and standard error sharing one file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/menu_text.h"
#include "support/test_support.h"
#include "support/text.h"

namespace {

// Longest wait for one prompt; a sanitizer build takes well under a second.
constexpr int prompt_timeout_ms = 30000;

enum class channel { terminal, pipes };

void PrintTo(channel how, std::ostream* os) {
    *os << (how == channel::terminal ? "terminal" : "pipes");
}

// The program running in dir, its standard input and output on a
// pseudo-terminal or on two pipes; standard error goes to a file.
class session {
  public:
    session(const scratch_dir& dir, channel how) {
        int child_in = -1;
        int child_out = -1;
        if (how == channel::terminal) {
            int master = posix_openpt(O_RDWR | O_NOCTTY);
            if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
                throw std::runtime_error("no pseudo-terminal");
            }
            int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
            if (slave < 0) {
                throw std::runtime_error("no pseudo-terminal slave");
            }
            // Lines as typed (canonical input), but no echo of the replies
            // and no \r added before each \n, so the bytes are the program's.
            termios modes{};
            tcgetattr(slave, &modes);
            modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
            modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
            tcsetattr(slave, TCSANOW, &modes);
            to_program_ = master;
            from_program_ = master;
            child_in = slave;
            child_out = slave;
        } else {
            int in[2];
            int out[2];
            if (pipe(in) != 0 || pipe(out) != 0) {
                throw std::runtime_error("pipe failed");
            }
            to_program_ = in[1];
            from_program_ = out[0];
            child_in = in[0];
            child_out = out[1];
        }
        std::string err_path = dir.file(".stderr");
        pid_ = fork();
        if (pid_ < 0) {
            throw std::runtime_error("fork failed");
        }
        if (pid_ == 0) {
            setsid();
            int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err < 0 || chdir(dir.path().c_str()) != 0) {
                _exit(127);
            }
            dup2(child_in, 0);
            dup2(child_out, 1);
            dup2(err, 2);
            closefrom(3);
            signal(SIGPIPE, SIG_DFL);
            // A program that stalls with a pipe open is ended, not waited on forever.
            alarm(120);
            execl(MOCHILA_BINARY, MOCHILA_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(child_in);
        if (child_out != child_in) {
            close(child_out);
        }
        fcntl(from_program_, F_SETFL, fcntl(from_program_, F_GETFL) | O_NONBLOCK);
        err_path_ = err_path;
    }

    ~session() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(to_program_);
        if (from_program_ != to_program_) {
            close(from_program_);
        }
    }

    session(const session&) = delete;
    session& operator=(const session&) = delete;

    void send(const std::string& reply) {
        if (write(to_program_, reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) {
            throw std::runtime_error("reply not sent");
        }
    }

    // Reads until at least size bytes have come, the output ends or the time
    // is up; false when they did not come.
    bool receive_up_to(std::size_t size) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(prompt_timeout_ms);
        while (received_.size() < size && !ended_) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd ready = {from_program_, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
                return false;
            }
            read_available();
        }
        return received_.size() >= size;
    }

    // Everything to the end of the output, and the exit status (-1 when the
    // program did not end in time or was killed by a signal).
    int finish() {
        receive_up_to(static_cast<std::size_t>(-1));
        int status = 0;
        for (int tries = 0; tries < prompt_timeout_ms / 10; tries++) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -1;
    }

    const std::string& received() const { return received_; }
    std::string errors() const { return read_text_file(err_path_); }

  private:
    void read_available() {
        char chunk[1 << 16];
        for (;;) {
            ssize_t got = read(from_program_, chunk, sizeof chunk);
            if (got > 0) {
                received_.append(chunk, static_cast<std::size_t>(got));
                continue;
            }
            // End of a pipe; a terminal whose other side has closed gives EIO.
            if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                ended_ = true;
            }
            return;
        }
    }

    pid_t pid_ = -1;
    int to_program_ = -1;
    int from_program_ = -1;
    std::string err_path_;
    std::string received_;
    bool ended_ = false;
};

// One reply and the text the output ends with when the program next waits.
struct step {
    std::string reply;
    std::string prompt;  // a regular expression, searched from the last prompt on
};

const std::string menu_prompt = "Escolha: ";
const std::string sub_prompt = "escolha: ";

// The genetic algorithm's pauses after the reply 8 (whose line end the first
// pause takes): after each of individuals 1 to 5 of the first population
// (and its repair), after the best of it, and after each of the 12 choices of
// the two generations; the last key lets it finish and the menu come back.
std::vector<step> genetic_steps() {
    std::vector<step> steps;
    std::string reply = "8\n";
    for (int j = 1; j <= 5; j++) {
        std::string j_text = std::to_string(j);
        steps.push_back({reply, "Individuo " + j_text + " : fo[^\\n]*\\n(Individuo " + j_text +
                                    " reparado[^\\n]*\\n)?"});
        reply = "\n";
    }
    steps.push_back({reply, "fo do Melhor individuo da populacao inicial = [^\\n]*\\n"});
    for (int k = 0; k < 12; k++) {
        steps.push_back({"\n", "Individuo escolhido para proxima geracao = [^\\n]*\\n"});
    }
    steps.push_back({"\n", menu_prompt});
    return steps;
}

struct session_case {
    const char* name;
    // The last reply ends the program; its prompt is not looked for.
    std::vector<step> steps;
};

void PrintTo(const session_case& c, std::ostream* os) {
    *os << c.name;
}

std::vector<step> joined(std::vector<std::vector<step>> parts) {
    std::vector<step> all;
    for (auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

const std::vector<session_case>& session_cases() {
    static const std::vector<session_case> cases = {
        // Replies refused or guarded, two searches, a descent from the second.
        {"menus_guard_and_two_tabu_searches",
         {{"x\n", menu_prompt},
          {"99\n", menu_prompt},
          {"5\n", menu_prompt},
          {"1\n", sub_prompt},
          {"1\n", menu_prompt},
          {"5\n", menu_prompt},
          {"5\n", menu_prompt},
          {"2\n", sub_prompt},
          {"2\n", menu_prompt},
          {"0\n", "$"}}},
        // A search, then the genetic algorithm's pauses with its trace file held.
        {"tabu_then_genetic_pauses",
         joined({{{"1\n", sub_prompt}, {"3\n", menu_prompt}, {"5\n", menu_prompt}},
                 genetic_steps(),
                 {{"0\n", "$"}}})},
    };
    return cases;
}

std::string replies_of(const std::vector<step>& steps, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; i++) {
        text += steps[i].reply;
    }
    return text;
}

// The iteration and objective columns of a trace file, the times left out.
std::string without_times(const std::string& trace) {
    std::string columns;
    for (const std::string& line : split_lines(trace)) {
        columns += line.substr(line.find('\t')) + "\n";
    }
    return columns;
}

// Fifty items of which some do not fit, so that searches move and the
// genetic algorithm repairs.
void write_menu_instance(const scratch_dir& dir) {
    std::vector<int> weights;
    std::vector<int> benefits;
    for (int i = 0; i < 50; i++) {
        weights.push_back(1 + (i * 13 + 3) % 31);
        benefits.push_back(1 + (i * 19 + 7) % 41);
    }
    dir.write_instance(weights, benefits);
}

struct expected_prompt {
    std::size_t end;    // where the output stands while the program waits
    std::string trace;  // the trace file then, without its times
};

// Where each prompt ends in the whole session's output, and what the trace
// file holds then: that of a run given only the replies before it, which ends
// at the input's end right there.
std::vector<expected_prompt> expected_prompts(const std::vector<step>& steps,
                                              const std::string& whole) {
    std::vector<expected_prompt> prompts;
    std::size_t from = 0;
    std::vector<step> all = steps;
    all.insert(all.begin(), step{"", menu_prompt});
    for (std::size_t i = 0; i + 1 < all.size(); i++) {
        std::smatch found;
        std::string rest = whole.substr(from);
        if (!std::regex_search(rest, found, std::regex(all[i].prompt))) {
            ADD_FAILURE() << "prompt " << i << " not in the output: " << all[i].prompt;
            return prompts;
        }
        from += static_cast<std::size_t>(found.position(0) + found.length(0));
        scratch_dir prefix;
        write_menu_instance(prefix);
        run_mochila(prefix, replies_of(steps, i));
        prompts.push_back({from, without_times(prefix.read("valordefoBT.out"))});
    }
    return prompts;
}

class Interactive : public testing::TestWithParam<std::tuple<session_case, channel>> {};

TEST_P(Interactive, EachPromptArrivesBeforeItsReplyWithTheTraceFileComplete) {
    const session_case& c = std::get<0>(GetParam());
    scratch_dir dir;
    write_menu_instance(dir);
    program_result at_once = run_mochila(dir, replies_of(c.steps, c.steps.size()));
    ASSERT_EQ(at_once.status, 0);
    std::vector<expected_prompt> prompts = expected_prompts(c.steps, at_once.out);
    ASSERT_EQ(prompts.size(), c.steps.size());
    std::remove(dir.file("valordefoBT.out").c_str());

    session program(dir, std::get<1>(GetParam()));
    for (std::size_t i = 0; i < c.steps.size(); i++) {
        ASSERT_TRUE(program.receive_up_to(prompts[i].end))
            << "stalled before reply " << i << " (" << c.steps[i].reply << "): "
            << program.received().size() << " of " << prompts[i].end << " bytes came";
        ASSERT_EQ(program.received(), at_once.out.substr(0, prompts[i].end)) << "reply " << i;
        EXPECT_EQ(without_times(dir.read("valordefoBT.out")), prompts[i].trace)
            << "trace file at reply " << i;
        program.send(c.steps[i].reply);
    }
    EXPECT_EQ(program.finish(), 0);
    EXPECT_EQ(program.received(), at_once.out);
    EXPECT_EQ(program.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, Interactive,
    testing::Combine(testing::ValuesIn(session_cases()),
                     testing::Values(channel::terminal, channel::pipes)),
    [](const testing::TestParamInfo<std::tuple<session_case, channel>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == channel::terminal ? "_terminal" : "_pipes");
    });

// Standard output and standard error in one file (>file 2>&1): whatever the
// program printed before a message on standard error is in the file before it.
struct one_file_case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    run_options options;
    int status;
    std::string file;  // all of it
    bool needs_address_space = false;
};

void PrintTo(const one_file_case& c, std::ostream* os) {
    *os << c.name;
}

run_options into_one_file() {
    run_options o;
    o.stdout_path = "saida.txt";
    o.stderr_with_stdout = true;
    return o;
}

run_options unwritable_output() {
    run_options o = into_one_file();
    o.stdout_read_only = true;
    return o;
}

run_options memory_limited() {
    run_options o = into_one_file();
    // Room for the instance below (the program is at its menu from about 55
    // MB), never for the genetic algorithm's rows of bytes (they fit from
    // about 85 MB).
    o.address_space_limit = 68u << 20;
    return o;
}

const std::string big_instance = "grande.txt";
constexpr int big_items = 2000000;

const one_file_case one_file_cases[] = {
    {"refused_argument",
     {"--bogus"},
     "0\n",
     into_one_file(),
     2,
     "mochila: argumento invalido: '--bogus'\nUse mochila --help para ver o uso.\n"},
    {"output_that_cannot_be_written", {}, "1\n1\n0\n", unwritable_output(), 1,
     "mochila: erro ao escrever na saida padrao\n"},
    {"memory_exhausted_after_the_menu",
     {big_instance},
     "8\n0\n",
     memory_limited(),
     1,
     main_menu + "Falta memoria para alocar a matriz de ponteiros.\n" +
         "mochila: memoria insuficiente para alocar a populacao do algoritmo genetico\n",
     true},
};

class OneFile : public testing::TestWithParam<one_file_case> {};

TEST_P(OneFile, HoldsStandardOutputUpToEachMessageOnStandardError) {
    const one_file_case& c = GetParam();
    if (c.needs_address_space && address_sanitizer) {
        GTEST_SKIP() << "RLIMIT_AS does not work with the address sanitizer";
    }
    scratch_dir dir;
    write_menu_instance(dir);
    if (!c.args.empty() && c.args[0] == big_instance) {
        std::string items = std::to_string(big_items) + " " + std::to_string(big_items) + "\n";
        for (int i = 0; i < big_items; i++) {
            items += "1 1\n";
        }
        dir.write(big_instance, items);
    }
    run_options options = c.options;
    options.stdout_path = dir.file(options.stdout_path);
    if (options.stdout_read_only) {
        dir.write("saida.txt", "");
    }
    program_result r = run_binary(MOCHILA_BINARY, c.args, dir, c.input, options);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(dir.read("saida.txt"), c.file);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneFile, testing::ValuesIn(one_file_cases),
                         [](const testing::TestParamInfo<one_file_case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
