#include "runtime/printable.h"

std::string printable_name(const std::string& name) {
    std::string shown;
    for (char ch : name) {
        unsigned char byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7f) {
            static const char digits[] = "0123456789abcdef";
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 15];
        } else {
            shown += ch;
        }
    }
    return shown;
}
