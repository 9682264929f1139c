// Part of the library's public interface, defined once in include/mochila/wide.h;
// the code of this folder includes it by this name.
#pragma once

#include "mochila/wide.h"
