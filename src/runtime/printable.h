// Text from the user or from a file, made safe to show in a message.
#pragma once

#include <string>

// A name or a path as it is shown: each control byte (an escape, a NUL, a
// line end) written \xHH, so that no name moves the terminal's cursor, starts
// a line of its own or is cut short; every other byte as it is. Showing a
// shown text again changes nothing.
std::string printable_name(const std::string& name);
