// The child processes a program starts (gnuplot for the page, a user's
// program behind a method), each in a process group of its own and listed
// here while it lives, so that an interrupt ends them with the program:
// nothing it started goes on writing into its folders after it has gone.
//
// The window between fork and the parent's listing is closed from the child's
// side: it asks the kernel to kill it when its parent dies, and ends at once
// when the parent died before it asked.
#pragma once

#include <sys/types.h>

// Most children alive at once; each run starts at most one.
constexpr int max_child_groups = 1088;

// In the child between fork and exec (async-signal-safe calls only): its own
// process group, SIGKILL when the thread that forked it dies. parent is the
// parent's getpid() taken before the fork. False when the parent is already
// gone: the child should _exit without running anything.
bool prepare_child(pid_t parent);

// In the parent right after fork: makes the child's group (as the child does,
// so that a kill right away reaches it) and lists it. Returns the slot for
// forget_child_group, or -1 when every slot is taken (the child then dies
// with its parent all the same).
int list_child_group(pid_t child);

// Takes a group off the list once its leader has been waited for.
void forget_child_group(int slot);

// SIGKILL to every listed group; safe in a signal handler.
void kill_child_groups();

// Groups still listed, for tests.
int listed_child_group_count();
