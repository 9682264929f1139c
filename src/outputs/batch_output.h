// What a batch writes, as views of its results: the console's tables, the
// CSV, the statistics, the anytime tables, the IOH log, the page. Each output
// is one object of this interface, with its own options; the batch makes one
// of each in the list it is given (builtin_outputs.h), lets each declare and
// settle its options, and then drives those wanted through the same steps,
// every one in the list's order but commit and abandon, which go backwards
// (so the page, first, makes its folder before the CSV is opened in it and is
// written once the CSV is complete):
//
//   check        before anything is made: can it write where it was told?
//   open         before the first run: folders and temporaries
//   begin_instance / instance_done, for each instance
//   finish       after the last instance: closing tables, contents
//   commit       each file complete, in its place
//   abandon      on a failure or an interrupt instead: nothing half-made left
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/option_set.h"
#include "engine/batch.h"
#include "engine/batch_settings.h"
#include "engine/instance_set.h"
#include "engine/reference_optimum.h"
#include "engine/trajectories.h"
#include "outputs/output_file.h"

// Where an output writes, as the command line named it.
struct output_destination {
    enum class kind { file, folder };
    std::string path;
    kind type = kind::file;
    std::string option;  // "--csv"
    // A folder's claim on what is put in it: whether a file of this name
    // written straight into it by the output of that option would take one of
    // the folder's own names. Without one, the folder is its output's alone,
    // at every depth.
    bool (*claims)(const std::string& name, const std::string& option) = nullptr;
};

// The batch as the outputs see it before its runs.
struct batch_plan {
    const batch_settings& settings;
    const batch_config& config;
    const std::vector<batch_instance>& instances;
    const std::vector<std::string>& inputs;  // every file the batch reads: none may be replaced
    const std::vector<std::string>& args;    // the command line after the program's name
};

// One instance: its optimum before its runs; then its results ([method][run],
// as run_batch gives them, the failed runs left out) and every trajectory so
// far when an output needs them (this instance's from first_run on).
struct instance_view {
    const batch_instance& entry;
    const reference_optimum& optimum;
    const batch_config& config;
    const std::vector<std::vector<run_result>>& results;
    const anytime_record& trajectories;
    std::size_t first_run = 0;
    bool complete = false;  // every run of the shard done, none cut by the deadline
    // Every run, the failed ones (run_result::failure_status) too, as the CSV
    // writes them; nullptr when none failed and results holds them all.
    const std::vector<std::vector<run_result>>* every_run = nullptr;
};

// The end of the batch.
struct batch_end {
    const batch_config& config;
    const anytime_record& trajectories;
    // "lote incompleto: ..." when --max-seconds stopped the batch, in the
    // user's language; "" otherwise.
    std::string incomplete_mark;
    // The same in Portuguese, for the CSV, which never changes with the locale.
    std::string incomplete_record;
};

class batch_output;
using output_set = std::vector<std::unique_ptr<batch_output>>;

class batch_output {
  public:
    virtual ~batch_output() = default;

    // Its options, bound to the object itself; methods are the program's.
    virtual void declare(option_set& options, const method_list& methods) {
        (void)options;
        (void)methods;
    }
    // After the parse: the refusal of its options beside the program's and
    // the other outputs' ("" when they go together); what it needs of them
    // is taken here.
    virtual std::string settle(const batch_settings& settings, const output_set& outputs) {
        (void)settings;
        (void)outputs;
        return "";
    }
    // Whether it takes part in this batch; asked once every output is settled.
    virtual bool wanted() const = 0;
    // Whether it reads the runs' trajectories (run_limits::trajectory).
    virtual bool needs_trajectories() const { return false; }
    // Where it writes; none for the console.
    virtual std::vector<output_destination> destinations() const { return {}; }

    virtual bool check(const batch_plan& plan, output_error& error) {
        (void)plan;
        (void)error;
        return true;
    }
    virtual bool open(const batch_plan& plan, output_error& error) {
        (void)plan;
        (void)error;
        return true;
    }
    virtual void begin_instance(const instance_view& view) { (void)view; }
    virtual void instance_done(const instance_view& view) { (void)view; }
    virtual bool finish(const batch_end& end, output_error& error) {
        (void)end;
        (void)error;
        return true;
    }
    virtual bool commit(const batch_end& end, output_error& error) {
        (void)end;
        (void)error;
        return true;
    }
    virtual void abandon() {}
};

// Makes one output, afresh for every command line.
using output_maker = std::unique_ptr<batch_output> (*)();
// The outputs a program can write, in the order they are driven.
using output_list = std::vector<output_maker>;

// The first output of type T in outputs, or nullptr.
template <class T>
T* find_output(const output_set& outputs) {
    for (const std::unique_ptr<batch_output>& output : outputs) {
        if (T* found = dynamic_cast<T*>(output.get())) {
            return found;
        }
    }
    return nullptr;
}

// One of each output of list, in its order.
output_set make_outputs(const output_list& list);

// Where the wanted outputs write, against each other and the inputs, before
// anything is made: a file inside a folder that another output owns, two
// outputs on one folder, any output in a folder read by --instance (the next
// batch over it would take the file for an instance), a name longer than the
// system allows. Returns the refusal (status 2), or true.
bool check_destinations(const std::vector<batch_output*>& outputs, const batch_plan& plan,
                        output_error& error);

// The first part of path (or of what it makes, relative) too long for the
// system: "" when every part fits.
std::string overlong_name(const std::string& path);

// Settles every output, then refuses two that would write one file. Returns
// the first refusal, or "".
std::string settle_outputs(const output_set& outputs, const batch_settings& settings);
