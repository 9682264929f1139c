// mochila._mochila: the library for Python. The package python/mochila wraps
// it; the batch is the batch program's own, run on arguments it builds.
#include <pybind11/stl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <stdexcept>

#include "commands/program.h"
#include "instances/usable.h"
#include "methods/starts.h"
#include "problem.h"
#include "runtime/io.h"
#include "runtime/memory.h"

namespace {

// Exposes the library to Python as classes with read-only properties and a few functions.
// Arguments are converted and checked first, while the interpreter lock is held; a single run, a
// batch or an optimum then computes with the lock released, and its result becomes Python objects
// once the lock is back. A run starts from an instance and a method descriptor, and a batch from
// argument strings and a list of methods. Failures met on the way leave as exceptions, except that
// a batch hands back its exit status with its captured output. A Problem is the other way in:
// Python code evaluates solutions itself, against a count and a budget.
const char* const batch_program = "mochila-experimentos";

// A method as Python holds it: a built-in one or one in Python.
struct py_method {
    // Held by value: descriptor_of hands out a reference to this member, so the Python object must
    // stay alive as long as that reference is used.
    method_descriptor descriptor;
};

// What run_one keeps of a run_result, with the method's name and the feasibility added. It holds
// plain C++ values; the Python integers, arrays and lists are made when a property is read.
struct py_result {
    std::string method;
    std::uint32_t seed = 0;
    wide_int objective = 0;
    long long weight = 0;
    bool feasible = false;
    std::vector<int> solution;
    long long evaluations = 0;
    double seconds = 0.0;
    std::vector<noted_improvement> trajectory;
};

// Holds two answers for one instance: the best penalised objective, where infeasible vectors
// compete too, and the best feasible value. Each has its own proven flag, so one can be settled
// while the other is not.
struct py_optimum {
    reference_optimum found;
};

std::vector<int> item_values(const py::handle& values, const char* what) {
    // Read as 64-bit numbers first, so that a value just past int still gets the message below:
    // 2147483648 converts here and is refused in the loop. One past 64 bits already fails in this
    // cast.
    std::vector<long long> given = values.cast<std::vector<long long>>();
    std::vector<int> out;
    for (long long v : given) {
        if (v < 0 || v > INT_MAX) {
            throw std::invalid_argument(std::string("os ") + what +
                                        " devem ser inteiros de 0 a 2147483647");
        }
        out.push_back(static_cast<int>(v));
    }
    return out;
}

py_instance make_py_instance(const py::handle& weights, const py::handle& benefits,
                             long long capacity, const std::string& name) {
    py_instance made;
    made.data.name = name;
    made.data.weights = item_values(weights, "pesos");
    made.data.benefits = item_values(benefits, "beneficios");
    made.data.capacity = capacity;
    // Comes before check_usable, which therefore only gets vectors of equal length; the capacity's
    // sign is settled before it too.
    if (made.data.weights.size() != made.data.benefits.size()) {
        throw std::invalid_argument("ha " + std::to_string(made.data.weights.size()) +
                                    " pesos e " + std::to_string(made.data.benefits.size()) +
                                    " beneficios");
    }
    if (capacity < 0) {
        throw std::invalid_argument("a capacidade deve ser 0 ou mais");
    }
    const usability verdict = check_usable(made.data.weights, made.data.benefits, capacity);
    if (verdict != usability::usable) {
        throw std::invalid_argument(usability_message(verdict, made.data.weights.size()));
    }
    return made;
}

std::vector<py_instance> read_py_instances(const std::string& path) {
    std::vector<instance_data> read;
    std::string error;
    // All or nothing: one malformed or unusable instance refuses the whole file, and the library's
    // message, which names the file, becomes the exception's text.
    if (!read_instances(path, read, error)) {
        throw std::invalid_argument(error);
    }
    std::vector<py_instance> out;
    for (instance_data& data : read) {
        // Each instance of a collection carries the same path; the name is what tells them apart.
        // The data is moved out, so read is not to be used after the loop.
        out.push_back({std::move(data), path});
    }
    return out;
}

py_instance generate_py_instance(const std::string& family, std::int64_t n, std::int64_t range,
                                 std::int64_t index, std::int64_t of, std::uint64_t seed) {
    const std::optional<instance_family> f = parse_family(family);
    if (!f) {
        throw std::invalid_argument("familia desconhecida '" + family + "' (esperado " +
                                    family_names() + ")");
    }
    generator_params params;
    params.family = *f;
    params.n = n;
    params.range = range;
    params.index = index;
    params.of = of;
    params.seed = seed;
    // The empty path marks an instance that came from no file; the path property turns it into
    // None.
    return {generate_instance(params), ""};
}

// Accepts a built-in method's name or a Method object. The result is a reference, into the
// built-in list or into the Python object, so a caller keeps the handle alive while using it;
// run_one's argument does so for the length of the call.
const method_descriptor& descriptor_of(const py::handle& method) {
    if (py::isinstance<py::str>(method)) {
        const std::string name = method.cast<std::string>();
        const method_descriptor* found = find_method(builtin_methods(), name);
        if (!found) {
            std::string names;
            for (const method_descriptor& m : builtin_methods()) {
                names += (names.empty() ? "" : ", ") + m.name;
            }
            throw std::invalid_argument("metodo desconhecido '" + name + "' (esperado " + names +
                                        " ou um mochila.method)");
        }
        return *found;
    }
    // Anything that is neither a string nor a Method makes this cast throw.
    return method.cast<const py_method&>().descriptor;
}

// A value as the row's option would take it on the command line.
std::string option_text(const py::handle& value) {
    // Tested before the rest because Python's bool is a kind of int whose text is "True" or
    // "False"; the option takes 1 or 0. For a float, repr gives digits that read back to the same
    // double.
    if (py::isinstance<py::bool_>(value)) return value.cast<bool>() ? "1" : "0";
    if (py::isinstance<py::float_>(value)) return py::repr(value).cast<std::string>();
    return py::str(value).cast<std::string>();
}

// The method's parameters at the batch's defaults (for vns, its cycles, not
// the menu's clock), with those given set over them.
parameter_values values_for(const method_descriptor& method, const py::dict& given) {
    parameter_values values;
    for (const parameter_row& row : method.parameters) {
        // Every row gets its default before any given value is looked at, so a parameter the
        // caller leaves out still has an explicit value in the run.
        values.set(row.column, row.default_value);
    }
    for (const auto& [key, value] : given) {
        std::string column = py::str(key).cast<std::string>();
        // Lets a key be spelt with hyphens, as options are: "a-b" finds the column a_b. The error
        // below shows the column after this change.
        for (char& c : column) {
            if (c == '-') c = '_';
        }
        const parameter_row* row = nullptr;
        std::string columns;
        // Goes through all the rows even after a match, since the same pass gathers the names that
        // the error message lists.
        for (const parameter_row& r : method.parameters) {
            if (r.column == column) row = &r;
            columns += (columns.empty() ? "" : ", ") + r.column;
        }
        if (!row) {
            throw std::invalid_argument("o metodo " + method.name + " nao tem o parametro '" +
                                        column + "' (tem: " +
                                        (columns.empty() ? "nenhum" : columns) + ")");
        }
        if (value.is_none()) {
            // None has no option text, so it is stored directly as an empty value and does not
            // pass through set_parameter.
            values.set(row->column, parameter_value());  // off, for a limit that may be
            continue;
        }
        // The value goes through as text so that it is read and checked by the row's own rules. An
        // empty refusal means it was accepted and stored in values.
        const std::string refusal = set_parameter(*row, option_text(value), values);
        if (!refusal.empty()) {
            throw std::invalid_argument(refusal);
        }
    }
    return values;
}

start_kind start_of(const std::string& name) {
    const start_info* start = find_start(name);
    if (!start) {
        throw std::invalid_argument("solucao inicial desconhecida '" + name +
                                    "' (esperado gulosa, parcial ou aleatoria)");
    }
    return start->kind;
}

// For the life of the object, this thread's exceptions from methods in Python
// are kept in slot.
struct kept_errors {
    // The destructor sets the slot to null, not to an earlier one, so two of these objects must
    // not overlap on one thread.
    explicit kept_errors(std::optional<py::error_already_set>* slot) { keep_python_errors(slot); }
    ~kept_errors() { keep_python_errors(nullptr); }
    kept_errors(const kept_errors&) = delete;
    kept_errors& operator=(const kept_errors&) = delete;
};

// Makes one silent run and returns its result by value. Everything that can refuse the arguments
// comes before the interpreter lock is released. With neither budget nor seconds the limits stay
// negative, which means none, and the method ends by its own rule; both may be given together.
py_result run_one(const py::handle& method, const py_instance& given, std::uint32_t seed,
                  std::optional<long long> budget, std::optional<double> seconds,
                  const std::string& start, const py::dict& parameters, bool restarts) {
    const method_descriptor& m = descriptor_of(method);
    const parameter_values values = values_for(m, parameters);
    run_limits limits;
    if (budget) {
        if (*budget < 1) throw std::invalid_argument("o orcamento de avaliacoes deve ser 1 ou mais");
        limits.evaluations = *budget;
    }
    if (seconds) {
        // Written as a negation so that NaN is refused as well: NaN > 0 is false, whereas a test
        // for seconds <= 0 would let it through.
        if (!(*seconds > 0)) throw std::invalid_argument("o orcamento em segundos deve ser maior que 0");
        limits.seconds = *seconds;
    }
    limits.restarts = restarts;
    limits.trajectory = true;
    const start_kind kind = start_of(start);
    const instance inst = instance_from(given.data);
    // Declared outside the block below because it is read after the slot has been withdrawn and
    // the lock taken back.
    std::optional<py::error_already_set> raised;
    run_result r;
    {
        // Other Python threads can go on during the run, so nothing in this block may touch a
        // Python object without taking the lock again. The two guards end in reverse order: the
        // slot is cleared first, then the lock is reacquired.
        py::gil_scoped_release free;
        const kept_errors keeping(&raised);
        r = silent_run(inst, m, kind, seed, values, limits);
    }
    // Looked at before the run's own status, so that an exception raised in a Python method
    // reaches the caller as itself and not as a general message about a failed run.
    if (raised) {
        throw std::move(*raised);
    }
    if (!r.failure_status.empty()) {
        throw std::runtime_error(m.name + ": " + r.failure_status + ": " + r.failure_message);
    }
    // Reached by a run that ended with a nonzero status but was given no failure_status; its own
    // message went to the silent console, so the seed and status are what can be told.
    if (r.status != 0) {
        throw std::runtime_error("a execucao de " + m.name + " com a semente " +
                                 std::to_string(seed) + " falhou (status " +
                                 std::to_string(r.status) + ")");
    }
    py_result out;
    out.method = m.name;
    out.seed = seed;
    out.objective = r.fo;
    out.weight = r.peso;
    // A weight equal to the capacity is feasible: with capacity 50, 50 passes and 51 does not.
    out.feasible = r.peso <= inst.capacity;
    out.solution = std::move(r.solution);
    out.evaluations = r.evaluations;
    out.seconds = r.seconds;
    out.trajectory = std::move(r.improvements);
    return out;
}

// Standard error's bytes while body runs, through a file in its place: the
// batch program reports its errors there, and they become the exception's text.
template <typename Body>
std::string capturing_standard_error(Body&& body) {
    // Empties what was written earlier into the real standard error, before the descriptor changes
    // hands.
    std::fflush(stderr);
    std::FILE* kept = std::tmpfile();
    // Without a temporary file or a spare descriptor the body still runs, uncaptured, and the text
    // comes back empty: -1 stands for either failure.
    const int saved = kept ? dup(STDERR_FILENO) : -1;
    if (saved < 0) {
        if (kept) std::fclose(kept);
        body();
        return "";
    }
    // The descriptor belongs to the process, not the thread: whatever other threads write to
    // standard error while body runs lands in the file too.
    dup2(fileno(kept), STDERR_FILENO);
    try {
        body();
    } catch (...) {
        // The same restoration as on the normal path, made before the exception goes on; otherwise
        // standard error would stay pointed at the temporary file.
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        std::fclose(kept);
        throw;
    }
    // Must come before dup2, or text still in the stream's buffer would go to the real standard
    // error and be missing from the result.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    // The file shares its offset with the descriptor that was written through, so it stands at the
    // end of the text and has to be taken back to the start before reading.
    std::rewind(kept);
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, kept)) > 0) {
        text.append(buffer, got);
    }
    std::fclose(kept);
    return text;
}

// The batch program on these arguments, with the built-in methods and these:
// its exit status, its standard output and its standard error.
py::tuple run_batch_program(const std::vector<std::string>& args, const py::list& extra) {
    method_list all = builtin_methods();
    for (const py::handle& m : extra) {
        // The descriptors are copied while the interpreter lock is still held; the batch then
        // works on the list all, where they follow the built-in methods.
        all.push_back(m.cast<const py_method&>().descriptor);
    }
    std::string output;
    int status = 0;
    const std::string errors = capturing_standard_error([&]() {
        // Declared first in the body, so it is destroyed last: the run context is put back before
        // the lock is taken again, and the lock is held once more when the captured text is read.
        py::gil_scoped_release free;
        // The null input means that input has ended, so nothing in the batch can wait for a key;
        // the console's text gathers in output.
        run_settings settings = run_settings::console(output_sink::to_string(&output), nullptr);
        settings.seed = default_seed;
        run_context context(settings);
        status = run_reporting_memory(batch_program, [&]() {
            const program_parts parts(all);
            int s = run_experiments(args, parts);
            // Done while the context still directs the console to output, since its end puts the
            // earlier console back.
            out_flush();
            return s;
        });
    });
    // An interrupted batch becomes KeyboardInterrupt, and its captured text is dropped. Any other
    // status, failures included, is returned for the caller to judge. error_already_set takes up
    // the error that PyErr_SetNone has just set.
    if (status == interrupted_status) {
        PyErr_SetNone(PyExc_KeyboardInterrupt);
        throw py::error_already_set();
    }
    // Bytes rather than str, so that no decoding happens here and text that is not valid UTF-8
    // cannot raise.
    return py::make_tuple(status, py::bytes(output), py::bytes(errors));
}

py::list trajectory_list(const std::vector<noted_improvement>& t) {
    py::list out;
    for (const noted_improvement& i : t) {
        // The objective goes through python_int because it is a wide_int and may be past 64 bits;
        // the other two fields convert by themselves.
        out.append(py::make_tuple(i.evaluations, i.seconds, python_int(i.fo)));
    }
    return out;
}

}  // namespace

PYBIND11_MODULE(_mochila, m) {
    m.doc() = "O problema da mochila 0-1 e as heuristicas da biblioteca mochila";
    // Static so that the type outlives this function: the translator below captures nothing and
    // reaches it through budget_exhausted_type. As a subclass of RuntimeError, it is also caught
    // by code that handles only that.
    static py::exception<evaluation_budget_spent> budget_error(m, "BudgetExhausted",
                                                               PyExc_RuntimeError);
    budget_exhausted_type = budget_error.ptr();
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            // An exception of another type leaves this try block uncaught, and pybind11 then
            // offers it to the other registered translators.
            if (p) std::rethrow_exception(p);
        } catch (const evaluation_budget_spent&) {
            PyErr_SetString(budget_exhausted_type, "orcamento de avaliacoes esgotado");
        }
    });
    m.attr("__version__") = mochila_version;

    // No property has a setter, so an instance stays as it was when checked. Reading penalty
    // builds a whole library instance each time, so a loop should read it once and keep it.
    py::class_<py_instance>(m, "Instance")
        .def(py::init(&make_py_instance), py::arg("weights"), py::arg("benefits"),
             py::arg("capacity"), py::arg("name") = "instancia")
        .def_property_readonly("name", [](const py_instance& i) { return i.data.name; })
        .def_property_readonly("n", [](const py_instance& i) { return i.data.weights.size(); })
        .def_property_readonly("capacity", [](const py_instance& i) { return i.data.capacity; })
        .def_property_readonly("weights", [](const py_instance& i) { return int_array(i.data.weights); })
        .def_property_readonly("benefits",
                               [](const py_instance& i) { return int_array(i.data.benefits); })
        .def_property_readonly("penalty",
                               [](const py_instance& i) { return instance_from(i.data).penalty; })
        .def_property_readonly("known_optimum",
                               [](const py_instance& i) { return i.data.known_optimum; })
        .def_property_readonly("path", [](const py_instance& i) -> std::optional<std::string> {
            if (i.path.empty()) return std::nullopt;
            return i.path;
        })
        .def("__repr__", [](const py_instance& i) {
            return "<mochila.Instance " + i.data.name + ": " + std::to_string(i.data.weights.size()) +
                   " itens, capacidade " + std::to_string(i.data.capacity) + ">";
        });

    m.def("read_instances", &read_py_instances, py::arg("path"));
    m.def("generate", &generate_py_instance, py::arg("family"), py::arg("n") = 100,
          py::arg("range") = 1000, py::arg("index") = 1, py::arg("of") = 100, py::arg("seed") = 1);
    m.def("families", []() {
        std::vector<std::string> names;
        // Relies on the enumerators running from 0 without gaps and on similar_weights being the
        // last: a family added after it would not be listed until this bound changes.
        for (int f = 0; f <= static_cast<int>(instance_family::similar_weights); f++) {
            names.push_back(family_name(static_cast<instance_family>(f)));
        }
        return names;
    });

    py::class_<py_optimum>(m, "Optimum")
        .def_property_readonly("value", [](const py_optimum& o) { return o.found.penalised.value; })
        .def_property_readonly("upper_bound",
                               [](const py_optimum& o) { return o.found.penalised.upper_bound; })
        .def_property_readonly("proven", [](const py_optimum& o) { return o.found.penalised.proven; })
        .def_property_readonly("solution",
                               [](const py_optimum& o) { return bool_array(o.found.penalised.solution); })
        .def_property_readonly("weight", [](const py_optimum& o) { return o.found.penalised.weight; })
        .def_property_readonly("feasible_value",
                               [](const py_optimum& o) { return o.found.feasible.value; })
        .def_property_readonly("feasible_proven",
                               [](const py_optimum& o) { return o.found.feasible.proven; })
        .def_property_readonly("seconds", [](const py_optimum& o) { return o.found.seconds; })
        .def("__repr__", [](const py_optimum& o) {
            // Describes the penalised optimum alone; the feasible one may differ in value and in
            // whether it is proven.
            return "<mochila.Optimum " + std::to_string(o.found.penalised.value) +
                   (o.found.penalised.proven ? " (provado)>" : " (nao provado)>");
        });
    m.def(
        "optimum",
        [](const py_instance& given, double seconds) {
            if (!(seconds > 0)) throw std::invalid_argument("o limite de tempo deve ser maior que 0");
            const instance inst = instance_from(given.data);
            py_optimum out;
            // Released only after the instance has been built and the result declared. The result
            // holds no Python object, so it can be filled without the lock; pybind11 converts it
            // after the lambda has returned and the lock is back.
            py::gil_scoped_release free;
            out.found = compute_reference_optimum(inst, seconds);
            return out;
        },
        py::arg("instance"), py::arg("seconds") = 60.0);

    // Shared by evaluate and __call__, so that a Problem can itself be handed to code that expects
    // an objective function.
    const auto evaluate = [](problem& p, const py::handle& x) { return python_int(p.evaluate(x)); };
    py::class_<problem, std::shared_ptr<problem>>(m, "Problem")
        .def(py::init([](const py_instance& given, std::optional<long long> budget) {
                 // Inside the problem a negative budget means none, so a negative one from the
                 // caller is refused rather than silently lifting the limit. Unlike in run, 0 is
                 // accepted.
                 if (budget && *budget < 0) {
                     throw std::invalid_argument("o orcamento de avaliacoes deve ser 0 ou mais");
                 }
                 return std::make_shared<problem>(instance_from(given.data), given.data.name,
                                                  budget ? *budget : -1, false);
             }),
             py::arg("instance"), py::arg("budget") = py::none())
        .def("evaluate", evaluate, py::arg("solution"))
        .def("__call__", evaluate, py::arg("solution"))
        .def("weight", &problem::weight, py::arg("solution"))
        .def_property_readonly("name", &problem::name)
        .def_property_readonly("n", [](const problem& p) { return p.inst().n; })
        .def_property_readonly("capacity", [](const problem& p) { return p.inst().capacity; })
        .def_property_readonly("penalty", [](const problem& p) { return p.inst().penalty; })
        .def_property_readonly("weights", [](const problem& p) { return int_array(p.inst().weights); })
        .def_property_readonly("benefits",
                               [](const problem& p) { return int_array(p.inst().benefits); })
        .def_property_readonly("evaluations", &problem::evaluations)
        .def_property_readonly("budget", [](const problem& p) -> std::optional<long long> {
            // Undoes the constructor's mapping: the -1 that stands for no budget reads as None
            // again.
            if (p.budget() < 0) return std::nullopt;
            return p.budget();
        })
        .def_property_readonly("spent", &problem::budget_spent)
        .def_property_readonly("best_objective", [](const problem& p) -> py::object {
            // An empty best solution is the sign that nothing has been recorded, in which case the
            // objective has no meaning to report; the two best_ properties give None together.
            if (p.best_solution().empty()) return py::none();
            return python_int(p.best_fo());
        })
        .def_property_readonly("best_solution", [](const problem& p) -> py::object {
            if (p.best_solution().empty()) return py::none();
            return bool_array(p.best_solution());
        })
        .def_property_readonly("trajectory",
                               [](const problem& p) { return trajectory_list(p.trajectory()); });

    py::class_<py_method>(m, "Method")
        .def_property_readonly("name", [](const py_method& pm) { return pm.descriptor.name; })
        .def_property_readonly("display_name",
                               [](const py_method& pm) { return pm.descriptor.display_name; })
        .def_property_readonly("parameters", [](const py_method& pm) {
            py::dict out;
            for (const parameter_row& row : pm.descriptor.parameters) {
                // Maps each column to its command-line option and its default as text, the same
                // defaults values_for starts from.
                out[py::str(row.column)] = py::make_tuple(row.option, parameter_text(row.default_value));
            }
            return out;
        })
        .def("__repr__", [](const py_method& pm) { return "<mochila.Method " + pm.descriptor.name + ">"; });
    m.def(
        "method",
        [](const std::string& name, py::function fn, std::optional<py::dict> parameters,
           const std::string& display_name) {
            py_method made{python_method(name, std::move(fn), parameters ? *parameters : py::dict(),
                                         display_name)};
            // The new descriptor is checked in the list a batch would use, the built-ins followed
            // by it, so a refusal comes when the method is made. Methods made in Python are not
            // compared with one another here.
            method_list all = builtin_methods();
            all.push_back(made.descriptor);
            const std::string error = method_list_error(all);
            if (!error.empty()) throw std::invalid_argument(error);
            return made;
        },
        py::arg("name"), py::arg("fn"), py::arg("parameters") = py::none(),
        py::arg("display_name") = "");
    m.def("builtin_methods", []() {
        std::vector<py_method> out;
        // Each Method gets its own copy of the descriptor, and each call makes new objects.
        for (const method_descriptor& d : builtin_methods()) out.push_back({d});
        return out;
    });

    py::class_<py_result>(m, "Result")
        .def_readonly("method", &py_result::method)
        .def_readonly("seed", &py_result::seed)
        .def_property_readonly("objective",
                               [](const py_result& r) { return python_int(r.objective); })
        .def_readonly("weight", &py_result::weight)
        .def_readonly("feasible", &py_result::feasible)
        .def_readonly("evaluations", &py_result::evaluations)
        .def_readonly("seconds", &py_result::seconds)
        .def_property_readonly("solution", [](const py_result& r) { return bool_array(r.solution); })
        .def_property_readonly("trajectory", [](const py_result& r) { return trajectory_list(r.trajectory); })
        .def("__repr__", [](const py_result& r) {
            return "<mochila.Result " + r.method + " semente " + std::to_string(r.seed) + ": fo " +
                   wide_text(r.objective) + ", peso " + std::to_string(r.weight) + ", " +
                   std::to_string(r.evaluations) + " avaliacoes>";
        });
    // The default dictionary is one object shared by all calls that leave parameters out, so
    // run_one must go on only reading it. The fixed default seed makes repeated calls draw the
    // same random sequence unless a seed is given.
    m.def("run", &run_one, py::arg("method"), py::arg("instance"), py::arg("seed") = default_seed,
          py::arg("budget") = py::none(), py::arg("seconds") = py::none(),
          py::arg("start") = "gulosa", py::arg("parameters") = py::dict(),
          py::arg("restarts") = false);

    m.def("_run_batch_program", &run_batch_program);
}
