// Part of the library's public interface, defined once in include/mochila/methods.h;
// the code of this folder includes it by this name.
#pragma once

#include "mochila/methods.h"
