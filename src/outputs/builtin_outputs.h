// The outputs of the batch program, in the order they are driven.
#pragma once

#include "outputs/batch_output.h"

const output_list& builtin_outputs();
