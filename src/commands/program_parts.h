// What the batch program is made of: the methods it runs, the instance
// formats it reads and the outputs it can write. The built-in lists, or
// those with a caller's own added; every list outlives the program's run.
#pragma once

#include "instances/formats.h"
#include "model/method_descriptor.h"
#include "outputs/batch_output.h"
#include "outputs/builtin_outputs.h"

struct program_parts {
    // These methods with the built-in formats and outputs: what a caller that
    // only adds methods gives.
    program_parts(const method_list& methods)
        : methods(methods), formats(builtin_formats()), outputs(builtin_outputs()) {}
    program_parts(const method_list& methods, const format_list& formats,
                  const output_list& outputs)
        : methods(methods), formats(formats), outputs(outputs) {}

    const method_list& methods;
    const format_list& formats;
    const output_list& outputs;
};
