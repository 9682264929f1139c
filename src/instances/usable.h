// Whether the methods can run on an instance, whatever file it came from: the
// one check both programs make after reading.
#pragma once

#include <string>
#include <vector>

// Fewer items and some methods would never end (the sampled descent, VND).
constexpr int min_items = 2;

enum class usability { usable, too_few_items, too_large };

// too_few_items below min_items; too_large when some objective would not fit
// 64-bit arithmetic (fits_64_bit_arithmetic, model/instance.h).
usability check_usable(const std::vector<int>& weights, const std::vector<int>& benefits,
                       long long capacity);

// The sentence for a refusal, without a line end: "a instancia tem 1 item; os
// metodos precisam de ao menos 2.", "Instancia grande demais para aritmetica
// de 64 bits.". Each program puts the file's name before it as its messages
// do; "" for a usable instance.
std::string usability_message(usability verdict, std::size_t items);
