// The three text menus and the reading of their replies.
#pragma once

// What a menu returns when input ends while it waits; it has printed "\n".
constexpr int menu_end_of_input = -1;

enum class reply_kind { number, not_a_number, out_of_range, end_of_input };

// Reads one reply as scanf("%d") would: leading white space is skipped, then an
// optional sign and digits are taken and whatever follows stays in the input.
// Text that is not a number has the rest of its line discarded.
reply_kind read_reply(int& value);

// Shows the menu until a reply in range arrives.
int main_menu();
int initial_solution_menu();
int descent_menu();
