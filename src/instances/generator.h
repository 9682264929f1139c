// Part of the library's public interface, defined once in include/mochila/generator.h;
// the code of this folder includes it by this name.
#pragma once

#include "mochila/generator.h"
