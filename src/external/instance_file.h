// The instance a command run as a method reads: a file in the single-file
// format, made once and shared by every run on the same instance while any
// holds it, removed when none does and another instance is wanted, at the
// end of the program, or by the interrupt handler.
#pragma once

#include <string>

#include "model/instance.h"

class instance_file {
  public:
    // Holds the file of inst, made when no holder has it yet; ok() tells.
    explicit instance_file(const instance& inst);
    ~instance_file();
    instance_file(const instance_file&) = delete;
    instance_file& operator=(const instance_file&) = delete;

    bool ok() const { return entry_ >= 0; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

  private:
    int entry_ = -1;
    std::string path_;
    std::string error_;
};
