// The library of mochila-experimentos, whole: include this one header, link
// mochila::mochila (find_package(mochila CONFIG)). What each part declares:
//
//   instance.h, instance_data.h  an instance (items, capacity, penalty) and the
//                                run state a method works on; an instance as
//                                the files give it
//   read_instances.h, generator.h  reading any supported file format; the
//                                classic generated families
//   solution.h                   the objective and its one- and two-flip deltas,
//                                each a counted evaluation
//   evaluations.h                the count of evaluations, its budget, and the
//                                best solution and improvements noted
//   random.h                     the thread's generator and its draws
//   run_context.h                one run's surroundings: seed, console, count,
//                                budget, trajectory, reporter
//   parameters.h, method_descriptor.h  a method's parameters by name and what a
//                                method is to the programs
//   methods.h, run.h             the ten built-in methods; one silent run as the
//                                batch makes it
//   exact_result.h, optimum.h    the exact optimum and an optimal set
//   batch.h                      mochila::batch_main: the batch program with
//                                methods of one's own
//   version.h                    the version
//
// Names are at global scope, as the library's own code uses them, but for
// batch_main, in namespace mochila.
#pragma once

#include "mochila/batch.h"
#include "mochila/evaluations.h"
#include "mochila/exact_result.h"
#include "mochila/generator.h"
#include "mochila/instance.h"
#include "mochila/instance_data.h"
#include "mochila/item_orders.h"
#include "mochila/method_descriptor.h"
#include "mochila/methods.h"
#include "mochila/optimum.h"
#include "mochila/parameters.h"
#include "mochila/random.h"
#include "mochila/read_instances.h"
#include "mochila/run.h"
#include "mochila/run_context.h"
#include "mochila/solution.h"
#include "mochila/version.h"
