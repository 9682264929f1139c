// An output that is not the program's, added the way a new one would be: its
// class with its option, and its maker for the list. --events FILE writes a
// line for each step the batch drives it through, so a test can see the
// order of the steps and what each is told.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "outputs/batch_output.h"
#include "outputs/output_file.h"

class event_log final : public batch_output {
  public:
    void declare(option_set& options, const method_list& methods) override;
    bool wanted() const override { return !path_.empty(); }
    std::vector<output_destination> destinations() const override;
    bool open(const batch_plan& plan, output_error& error) override;
    void begin_instance(const instance_view& view) override;
    void instance_done(const instance_view& view) override;
    bool finish(const batch_end& end, output_error& error) override;
    bool commit(const batch_end& end, output_error& error) override;
    void abandon() override;

  private:
    void note(const std::string& line);

    std::string path_;
    output_file file_;
};

std::unique_ptr<batch_output> make_event_log();

// The built-in outputs and this one after them.
output_list with_event_log();
