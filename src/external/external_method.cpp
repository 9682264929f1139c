#include "external/external_method.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "external/child_process.h"
#include "external/instance_file.h"
#include "external/protocol.h"
#include "language/language.h"
#include "model/solution.h"
#include "runtime/evaluations.h"

namespace {

bool name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

bool good_name(const std::string& name) {
    if (name.empty() || name[0] == '-' || name[0] == '_') {
        return false;
    }
    for (char c : name) {
        if (!name_char(c)) {
            return false;
        }
    }
    return true;
}

std::string column_of(const std::string& name, const std::string& key) {
    std::string column = name + "_" + key;
    for (char& c : column) {
        c = c == '-' ? '_' : c;
    }
    return column;
}

// The value of "--opt value" or "--opt=value" at args[i], which is taken
// out; false when option is not there.
bool take_value(std::vector<std::string>& args, std::size_t i, const std::string& option,
                std::string& value, std::string& error) {
    const std::string& arg = args[i];
    if (arg == option) {
        if (i + 1 >= args.size()) {
            error = tr("a opcao ") + option + tr(" precisa de um valor");
            return true;
        }
        value = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        return true;
    }
    if (arg.rfind(option + "=", 0) == 0) {
        value = arg.substr(option.size() + 1);
        args.erase(args.begin() + static_cast<long>(i));
        return true;
    }
    return false;
}

// "<what>: <its last line on standard error>", or what alone.
std::string with_error(const std::string& what, const child_outcome& outcome) {
    return outcome.last_error.empty() ? what : what + ": " + outcome.last_error;
}

[[noreturn]] void fail_run(external_failure failure, const std::string& message) {
    throw failed_run{failure_status(failure), message};
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

void run_command(const external_command& command, double max_seconds, const method_call& call) {
    const instance& inst = call.inst;
    instance_file file(inst);
    if (!file.ok()) {
        // The batch's own failure, not the command's: it ends the batch.
        throw method_failure{"O arquivo da instancia para o comando externo nao pode ser gravado.\n"};
    }
    // A restart (--restarts) runs the command again on what is left of the budget.
    const long long base = evaluations_so_far();
    const double began = run_seconds();
    const run_budget budget = current_budget();
    const long long evaluations_left = budget.evaluations >= 0 ? budget.evaluations - base : -1;
    double seconds = max_seconds;
    std::string time_rule = seconds_text(max_seconds) + " s (--external-time)";
    double seconds_left = -1.0;
    if (budget.seconds >= 0) {
        seconds_left = budget.seconds - began;
        seconds_left = seconds_left > 0 ? seconds_left : 0.0;
        if (seconds_left + external_grace_seconds < seconds) {
            seconds = seconds_left + external_grace_seconds;
            time_rule = seconds_text(seconds) + " s (o que restava de --budget-seconds e " +
                        seconds_text(external_grace_seconds) + " s de folga)";
        }
    }

    child_request request;
    request.argv = {"/bin/sh", "-c", command.command + " \"$@\"", command.name,
                    "--instance", file.path(), "--seed", std::to_string(call.seed)};
    if (evaluations_left >= 0) {
        request.argv.push_back("--budget-evaluations");
        request.argv.push_back(std::to_string(evaluations_left));
    }
    if (seconds_left >= 0) {
        request.argv.push_back("--budget-seconds");
        request.argv.push_back(seconds_text(seconds_left));
    }
    for (const auto& [key, declared] : command.parameters) {
        const parameter_value* value = call.values.find(column_of(command.name, key));
        request.argv.push_back("--" + key);
        request.argv.push_back(value != nullptr ? parameter_text(*value) : declared);
    }
    request.seconds = seconds;
    const std::size_t items = static_cast<std::size_t>(inst.n);
    request.max_line = 2 * items + 1024;
    request.max_output = external_output_bytes + 4 * items;
    protocol_reader reader(inst.n, evaluations_left);
    request.on_line = [&](std::string_view line, double at) {
        bool good = reader.line(line, began + at);
        for (const reported_improvement& step : reader.take_confirmed()) {
            note_reported_improvement(base + step.evaluations, step.fo, step.seconds);
        }
        return good;
    };

    child_outcome outcome = run_child(request);
    switch (outcome.how) {
        case child_outcome::end::not_started:
            fail_run(external_failure::exit_status, "o comando nao pode ser iniciado: " + outcome.error);
        case child_outcome::end::timed_out:
            fail_run(external_failure::timeout, "passou de " + time_rule + " e foi morto");
        case child_outcome::end::too_much:
            fail_run(external_failure::bad_output,
                     "mais de " + std::to_string(request.max_output) +
                         " bytes na saida padrao, ou uma linha de mais de " +
                         std::to_string(request.max_line) + "; foi morto");
        case child_outcome::end::stopped:
            fail_run(reader.failure(), reader.message());
        case child_outcome::end::signalled: {
            const char* name = sigabbrev_np(outcome.status);
            fail_run(external_failure::exit_status,
                     with_error("morto pelo sinal " + std::to_string(outcome.status) +
                                    (name != nullptr ? std::string(" (SIG") + name + ")" : ""),
                                outcome));
        }
        case child_outcome::end::exited:
            break;
    }
    if (outcome.status != 0) {
        // A shell tells a command that a signal ended by 128 and the signal.
        std::string shell_signal;
        if (outcome.status > 128 && outcome.status < 128 + 65) {
            const char* name = sigabbrev_np(outcome.status - 128);
            shell_signal = " (128 + o sinal " + std::to_string(outcome.status - 128) +
                           (name != nullptr ? std::string(", SIG") + name : "") + ")";
        }
        fail_run(external_failure::exit_status,
                 with_error("saiu com status " + std::to_string(outcome.status) + shell_signal,
                            outcome));
    }
    if (!reader.finish()) {
        fail_run(reader.failure(), reader.message());
    }
    // The batch's own count of what the solution is worth; no evaluation of the method's.
    const std::vector<int>& s = reader.solution();
    long long peso = total_weight(s, inst.n, inst.weights);
    long long fo = benefit_sum(s, inst.n, inst.benefits) - inst.penalty * excess(peso, inst.capacity);
    if (fo != reader.claimed_fo()) {
        fail_run(external_failure::wrong_claim,
                 "a solucao final vale " + std::to_string(fo) + ", nao " +
                     std::to_string(reader.claimed_fo()) + " como a ultima melhora disse");
    }
    note_reported_improvement(base + reader.evaluations(), fo, run_seconds());
    note_reported_solution(s, fo);
    call.state.s = s;
    call.state.fo = fo;
    call.state.peso = peso;
    call.state.inviabilidade = excess(peso, inst.capacity);
}

}  // namespace

bool take_external_options(std::vector<std::string>& args, external_options& options,
                           std::string& error) {
    std::vector<std::string> parameters;
    std::size_t i = 0;
    while (i < args.size() && error.empty()) {
        std::string value;
        if (take_value(args, i, "--external", value, error)) {
            if (!error.empty()) {
                break;
            }
            std::size_t equals = value.find('=');
            std::string name = value.substr(0, equals);
            if (equals == std::string::npos || !good_name(name) || equals + 1 == value.size()) {
                error = tr("valor invalido para --external: '") + value +
                        tr("' (esperado NOME=COMANDO, o nome de letras, digitos, - e _)");
                break;
            }
            for (const external_command& earlier : options.commands) {
                if (earlier.name == name) {
                    error = tr("metodo externo repetido: ") + name;
                }
            }
            options.commands.push_back({name, value.substr(equals + 1), {}});
        } else if (take_value(args, i, "--external-param", value, error)) {
            parameters.push_back(value);
        } else if (take_value(args, i, "--external-time", value, error)) {
            errno = 0;
            char* end = nullptr;
            double seconds = std::strtod(value.c_str(), &end);
            if (error.empty() && (value.empty() || *end != '\0' || errno != 0 ||
                                  !(seconds > 0.0) || seconds > 1e6)) {
                error = tr("valor invalido para --external-time: '") + value +
                        tr("' (esperado segundos, maior que 0 e ate 1000000)");
            }
            options.seconds = seconds;
        } else {
            i++;
        }
    }
    // Parameters after every command, so that they may come before theirs.
    for (const std::string& value : parameters) {
        if (!error.empty()) {
            break;
        }
        std::size_t colon = value.find(':');
        std::size_t equals = value.find('=', colon == std::string::npos ? 0 : colon);
        external_command* command = nullptr;
        for (external_command& c : options.commands) {
            if (colon != std::string::npos && c.name == value.substr(0, colon)) {
                command = &c;
            }
        }
        std::string key = colon == std::string::npos || equals == std::string::npos
                              ? ""
                              : value.substr(colon + 1, equals - colon - 1);
        if (command == nullptr || !good_name(key) ||
            value.find_first_of("\r\n") != std::string::npos) {
            error = tr("valor invalido para --external-param: '") + value +
                    tr("' (esperado NOME:CHAVE=VALOR, NOME de um --external)");
            break;
        }
        for (const auto& [earlier, ignored] : command->parameters) {
            if (earlier == key) {
                error = tr("parametro repetido em --external-param: ") + value.substr(0, equals);
            }
        }
        command->parameters.push_back({key, value.substr(equals + 1)});
    }
    return error.empty();
}

method_descriptor external_method(const external_command& command, double seconds) {
    method_descriptor m = describe_method(command.name, command.name + tr(" (comando externo)"), 0,
                                          0, start_guard::none, false);
    for (const auto& [key, value] : command.parameters) {
        parameter_row row;
        row.option = "--" + command.name + "-" + key;
        row.value_name = "V";
        row.column = column_of(command.name, key);
        row.help = tr("o parametro --") + key + tr(" do comando");
        row.range = tr("um texto");
        row.default_value = value;
        row.parse = [option = row.option](const std::string& text, std::string& error) {
            if (text.find_first_of("\r\n") != std::string::npos) {
                error = parameter_refusal(option, text, tr("um texto de uma linha"));
                return parameter_value();
            }
            return parameter_value(text);
        };
        m.parameters.push_back(row);
    }
    // In this process, while the command runs: the final line it writes (a
    // byte an item), the solution read from it and the result; the command's
    // own memory is its process's.
    m.bytes_per_item = [](const parameter_values&) { return 16.0; };
    m.run = [command, seconds](const method_call& call) { run_command(command, seconds, call); };
    return m;
}
