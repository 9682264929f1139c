// Why a system call failed, in the words of the program's messages.
#pragma once

// A short Portuguese reason for a system error number: "disco cheio",
// "permissao negada"; "erro do sistema" for one without words of its own.
// Marked for the catalogue; the batch shows it through tr().
const char* error_reason(int errnum);
