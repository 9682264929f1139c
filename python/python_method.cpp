/*
 * Runs a knapsack method written in Python as one run of the batch, and gives it the problem
 * object it evaluates solutions with. python_method turns the function's default parameters into
 * option rows and stores a closure over run_python. Each run builds a problem on the thread that
 * runs it, calls the function under the GIL, closes the problem, and writes the final solution
 * into the run's state. Python exceptions leave as C++ ones: budget spent, exit or failed run.
 * Inside a run the evaluation count belongs to the thread, so problem reads it from there and
 * keeps only a copy.
 */
#include <cfloat>
#include <climits>
#include <stdexcept>
#include <thread>
#include <utility>

#include "problem.h"

PyObject* budget_exhausted_type = nullptr;

std::vector<int> solution_from(const py::handle& x, int n) {
    // As reals, so that 0.5 is refused rather than cut to 0.
    const auto values = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(x);
    // The dimension test comes before shape(0) is read, since a plain number converts to an array
    // with no dimensions. A 1 x n matrix is refused too.
    if (!values || values.ndim() != 1) {
        throw std::invalid_argument("a solucao deve ser uma sequencia de " + std::to_string(n) +
                                    " valores 0 ou 1");
    }
    if (values.shape(0) != n) {
        throw std::invalid_argument("a solucao tem " + std::to_string(values.shape(0)) +
                                    " valores; a instancia tem " + std::to_string(n) + " itens");
    }
    std::vector<int> s(n);
    const double* v = values.data();
    for (int i = 0; i < n; i++) {
        // NaN differs from both values, so it is refused here as well.
        if (v[i] != 0.0 && v[i] != 1.0) {
            throw std::invalid_argument("a solucao tem um valor que nao e 0 nem 1 no item " +
                                        std::to_string(i));
        }
        s[i] = v[i] == 1.0 ? 1 : 0;
    }
    return s;
}

py::array_t<bool> bool_array(const std::vector<int>& s) {
    py::array_t<bool> a(static_cast<py::ssize_t>(s.size()));
    bool* out = a.mutable_data();
    for (std::size_t i = 0; i < s.size(); i++) {
        out[i] = s[i] != 0;
    }
    return a;
}

py::array_t<long long> int_array(const std::vector<int>& v) {
    py::array_t<long long> a(static_cast<py::ssize_t>(v.size()));
    long long* out = a.mutable_data();
    for (std::size_t i = 0; i < v.size(); i++) {
        out[i] = v[i];
    }
    return a;
}

problem::problem(instance inst, std::string name, long long budget, bool in_run)
    : inst_(std::move(inst)),
      name_(std::move(name)),
      budget_(budget),
      in_run_(in_run),
      thread_(std::this_thread::get_id()) {}

// While the run is open the thread's counter answers. After close() that counter may serve another
// run, so the copy left in done_ by the last evaluation is returned instead.
long long problem::evaluations() const {
    return in_run_ && open_ ? evaluations_so_far() : done_;
}

bool problem::budget_spent() const {
    // The :: is needed: without it the call would find this member function and recurse.
    return in_run_ && open_ ? ::budget_spent() : budget_ >= 0 && done_ >= budget_;
}

long long problem::weight(const py::handle& x) const {
    return total_weight(solution_from(x, inst_.n), inst_.n, inst_.weights);
}

long long problem::evaluate(const py::handle& x) {
    if (!open_) {
        throw std::invalid_argument("o problema pertence a uma execucao que ja terminou");
    }
    // Checked before anything is counted, so a malformed solution uses up no evaluation.
    std::vector<int> s = solution_from(x, inst_.n);
    const long long inviabilidade = excess(total_weight(s, inst_.n, inst_.weights), inst_.capacity);
    long long fo;
    if (in_run_) {
        if (std::this_thread::get_id() != thread_) {
            throw std::invalid_argument(
                "o problema de uma execucao so avalia na thread que chamou o metodo");
        }
        // The run's count, which throws in place of the first evaluation past the budget.
        fo = objective(s, inst_.n, inst_.benefits, inviabilidade, inst_.penalty);
        // Must come before s is moved into best_ below.
        note_solution(s, fo);
        done_ = evaluations_so_far();
    } else {
        // With a budget of 100, the 100th call finds done_ at 99 and passes, and the 101st throws.
        // A budget of 0 refuses the first call, and a negative one never refuses.
        if (budget_ >= 0 && done_ >= budget_) {
            throw evaluation_budget_spent{};
        }
        ++done_;
        // The penalty is charged per unit of excess weight: benefits of 20, an excess of 2 and a
        // penalty of 5 give 10.
        fo = benefit_sum(s, inst_.n, inst_.benefits) - inviabilidade * inst_.penalty;
        if (fo > best_fo_) {
            trajectory_.push_back({done_, 0.0, fo});
        }
    }
    // best_fo_ starts at 0 and the test is strict, so best_ stays empty until a solution scores
    // above 0, and on a tie the earlier solution is kept.
    if (fo > best_fo_) {
        best_fo_ = fo;
        best_ = std::move(s);
    }
    return fo;
}

namespace {

// Not owned: the slot must outlive the runs made on this thread while it is set. Null means errors
// are not kept.
thread_local std::optional<py::error_already_set>* kept_error = nullptr;

// The Python function, released under the GIL wherever its last holder lets
// go: descriptors are copied and dropped by threads that do not hold it.
using shared_function = std::shared_ptr<py::function>;

// Copying the shared_ptr touches only its own count, not Python's, so copies need no GIL. Only the
// final delete takes it.
shared_function share(py::function fn) {
    return shared_function(new py::function(std::move(fn)), [](py::function* f) {
        py::gil_scoped_acquire gil;
        delete f;
    });
}

// Dashes become underscores in the whole column: name "ga" and key "max-iter" give "ga_max_iter".
// The key can't be recovered from it, so run_python takes the key from the option.
std::string column_of(const std::string& name, const std::string& key) {
    std::string column = name + "_" + key;
    for (char& c : column) {
        if (c == '-') c = '_';
    }
    return column;
}

parameter_row row_for(const std::string& name, const std::string& key, const py::handle& value) {
    const parameter_names names{"--" + name + "-" + key, column_of(name, key),
                                "o parametro " + key + " do metodo em Python"};
    // bool is an int to Python; a flag is 0 or 1 here.
    if (py::isinstance<py::bool_>(value) || py::isinstance<py::int_>(value)) {
        return count_row(names, LLONG_MIN + 1, LLONG_MAX, value.cast<long long>());
    }
    if (py::isinstance<py::float_>(value)) {
        return real_row(names, -DBL_MAX, false, DBL_MAX, "", value.cast<double>());
    }
    if (py::isinstance<py::str>(value)) {
        parameter_row row;
        row.option = names.option;
        row.value_name = "V";
        row.column = names.column;
        row.help = names.help;
        row.range = "um texto";
        row.default_value = value.cast<std::string>();
        row.parse = [option = row.option](const std::string& text, std::string& error) {
            if (text.find_first_of("\r\n") != std::string::npos) {
                error = parameter_refusal(option, text, "um texto de uma linha");
                return parameter_value();
            }
            return parameter_value(text);
        };
        return row;
    }
    throw std::invalid_argument("o parametro " + key + " do metodo " + name +
                                " deve ter um valor int, float ou str");
}

py::object python_value(const parameter_value& value) {
    if (const long long* i = std::get_if<long long>(&value)) return py::int_(*i);
    if (const double* d = std::get_if<double>(&value)) return py::float_(*d);
    if (const std::string* s = std::get_if<std::string>(&value)) return py::str(*s);
    return py::none();
}

// "ValueError: text", on one line as the CSV's message column wants it.
std::string error_line(const py::error_already_set& e) {
    std::string text = py::str(e.type().attr("__name__")).cast<std::string>();
    const std::string message = py::str(e.value()).cast<std::string>();
    if (!message.empty()) text += ": " + message;
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// Uses benefit_sum rather than objective, which counts against the budget: a method that spent its
// budget can still have its final solution scored.
void set_final_solution(const instance& inst, run_state& state, std::vector<int> s) {
    state.peso = total_weight(s, inst.n, inst.weights);
    state.inviabilidade = excess(state.peso, inst.capacity);
    state.fo = benefit_sum(s, inst.n, inst.benefits) - state.inviabilidade * inst.penalty;
    state.s = std::move(s);
    note_solution(state.s, state.fo);
}

void run_python(const shared_function& fn, const std::vector<parameter_row>& rows,
                const std::string& name, const method_call& call) {
    // Declared first so that it is released last, after the Python objects below are destroyed,
    // also when an exception leaves.
    py::gil_scoped_acquire gil;
    auto p = std::make_shared<problem>(call.inst, name, current_budget().evaluations, true);
    py::dict kwargs;
    for (std::size_t i = 0; i < rows.size(); i++) {
        const parameter_value* given = call.values.find(rows[i].column);
        // The option is "--", name, "-", key, so the key starts at name.size() + 3:
        // "--ga-max-iter" with name "ga" is cut at 5, giving "max-iter".
        const std::string key = rows[i].option.substr(name.size() + 3);
        kwargs[py::str(key)] = python_value(given ? *given : rows[i].default_value);
    }
    py::object returned;
    try {
        returned = (*fn)(py::cast(p), call.seed, **kwargs);
    } catch (py::error_already_set& e) {
        // The function may have stored the problem somewhere that outlives the run. Closing it on
        // failure as well as on return keeps a later evaluate from counting in another run.
        p->close();
        if (e.matches(budget_exhausted_type)) {
            // The run ends as any method's does at its budget: with the best it held.
            throw evaluation_budget_spent{};
        }
        if (e.matches(PyExc_KeyboardInterrupt)) {
            // Ctrl-C stops the whole batch, as it stops the program.
            if (kept_error) kept_error->emplace(std::move(e));
            throw run_exit{interrupted_status};
        }
        // The text is built before e is moved into the slot on the next line.
        failed_run failure{"exception", error_line(e)};
        if (kept_error) kept_error->emplace(std::move(e));
        throw failure;
    }
    p->close();
    std::vector<int> s;
    if (returned.is_none()) {
        s = p->best_solution();
        // Nothing scored above 0, or nothing was evaluated, so the run ends with no item taken.
        if (s.empty()) s.assign(call.inst.n, 0);
    } else {
        try {
            s = solution_from(returned, call.inst.n);
        } catch (const std::invalid_argument& e) {
            // No Python exception ended the run here, so the slot of kept_error is left as it was.
            throw failed_run{"bad-output", std::string("o metodo devolveu ") + e.what()};
        }
    }
    set_final_solution(call.inst, call.state, std::move(s));
}

}  // namespace

void keep_python_errors(std::optional<py::error_already_set>* slot) {
    kept_error = slot;
}

method_descriptor python_method(const std::string& name, py::function fn,
                                const py::dict& parameters, const std::string& display_name) {
    method_descriptor m = describe_method(
        name, display_name.empty() ? name + " (Python)" : display_name, 0, 0, start_guard::none,
        false);
    for (const auto& [key, value] : parameters) {
        m.parameters.push_back(row_for(name, py::str(key).cast<std::string>(), value));
    }
    m.evaluation_cost = "uma chamada de problem.evaluate (a solucao inteira)";
    // The problem's best solution, the function's own lists or arrays of a
    // solution (8 bytes a slot in a list), the one it returns and the result.
    m.bytes_per_item = [](const parameter_values&) { return 48.0; };
    // The rows are copied after the loop has filled them, so each run sees every parameter. The
    // closure holds its own copies and doesn't depend on the descriptor.
    m.run = [fn = share(std::move(fn)), rows = m.parameters, name](const method_call& call) {
        run_python(fn, rows, name, call);
    };
    return m;
}
