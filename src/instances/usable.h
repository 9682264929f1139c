// Whether the methods can run on an instance, whatever file it came from: the
// one check both programs make after reading.
#pragma once

#include <string>
#include <vector>

#include "model/instance.h"

// Fewer items and some methods would never end (the sampled descent, VND).
constexpr int min_items = 2;

enum class usability { usable, too_few_items, too_large };

// too_few_items below min_items; too_large when its objective needs wider
// arithmetic (objective_width, model/instance.h) than widest. The methods
// run each instance in the width it needs, up to 128 bits, which int items
// never pass: the refusal is kept for a caller that asks for 64.
usability check_usable(const std::vector<int>& weights, const std::vector<int>& benefits,
                       long long capacity,
                       arithmetic_width widest = arithmetic_width::bits_128);

// The sentence for a refusal, without a line end: "a instancia tem 1 item; os
// metodos precisam de ao menos 2.", "Instancia grande demais para aritmetica
// de 64 bits.". Each program puts the file's name before it as its messages
// do; "" for a usable instance.
std::string usability_message(usability verdict, std::size_t items);
