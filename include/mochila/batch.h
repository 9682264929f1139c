// The whole batch program, mochila-experimentos, with methods of one's own:
// every option, output and sub-command (generate, run-one, merge) of the
// installed program, the methods given here in its tables, CSV, logs,
// statistics, page, merge and run-one beside the built-in ones.
//
//   int main(int argc, char** argv) {
//       return mochila::batch_main(argc, argv, {my_method()});
//   }
#pragma once

#include <vector>

#include "mochila/method_descriptor.h"

namespace mochila {

// Runs the batch program on the command line with the built-in methods and
// then these, in this order, and returns its exit status (that of
// mochila-experimentos; 2 when a name is taken twice or a parameter's option
// clashes with another's column: method_list_error says which).
int batch_main(int argc, char** argv, const std::vector<method_descriptor>& methods);

}  // namespace mochila
