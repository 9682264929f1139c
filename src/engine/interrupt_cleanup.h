// What an interrupted batch leaves behind: nothing but the files it had
// before. The temporary files of the results being written are listed here in
// advance, so that on SIGINT, SIGTERM or SIGHUP the handler itself can remove
// them, say so on standard error and exit with 128 + the signal's number
// (130, 143, 129) at once, whichever thread the signal lands on and however
// long the run in progress would still take; the children it started
// (runtime/child_groups.h) are killed first. The handler uses only kill,
// unlink, write and _exit on memory prepared beforehand (and, for a folder,
// openat, getdents64, unlinkat and close).
#pragma once

#include <atomic>

// Most temporary files open at once; a batch writes a handful.
constexpr int max_temporary_files = 32;

// Installs the handlers; program_name starts the message (copied, so it may
// be a temporary). Call once, before the first temporary file is made.
void install_interrupt_cleanup(const char* program_name);

// Puts back the default actions (tests, and a program done with its batch).
void remove_interrupt_cleanup();

// Lists path for removal on a signal before the file is created, so that no
// moment exists when the file is there but unlisted. Returns the slot to pass
// to forget_temporary, or -1 when the path is too long or every slot is taken.
int list_temporary(const char* path);

// The same for a folder the program fills before it moves what it holds into
// place: on a signal it is removed with everything in it.
int list_temporary_folder(const char* path);

// Takes the path off the list once it was renamed or removed.
void forget_temporary(int slot);

// The batch's journal (engine/journal.h): on a signal the handler syncs it,
// keeps it and says how many runs it holds (runs, read as the handler runs).
// One at a time; forget_journal before fd is closed.
void list_journal(int fd, const char* path, const std::atomic<long long>* runs);
void forget_journal();
// Whether the handler runs: a run that ends now was cut short by it (its
// command killed), and is left out of the journal to be run again.
bool interrupt_under_way();

// Paths still listed, for tests.
int listed_temporary_count();
