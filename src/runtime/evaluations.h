// Part of the library's public interface, defined once in include/mochila/evaluations.h;
// the code of this folder includes it by this name.
#pragma once

#include "mochila/evaluations.h"
