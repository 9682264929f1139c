// The menu's start: the seed, the instance and a fresh run state, or the
// file's message, one pause and status 1.
#pragma once

#include <string>

#include "model/instance.h"
#include "runtime/run_context.h"

// Seeds the generator, loads the instance from the two files and makes a fresh
// run state; on a missing or unusable file shows its message, waits for one key
// and ends the run with status 1.
void start_up(instance& inst, run_state& state, const char* weights_path = default_weights_file,
              const char* benefits_path = default_benefits_file, int n = default_item_count,
              long long capacity = default_capacity);

// The same for an instance file (single or collection format, one instance),
// failing through report with the reader's message.
void start_up_from_file(instance& inst, run_state& state, const std::string& path,
                        run_reporter& report);
