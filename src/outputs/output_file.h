// Every file a batch writes goes through here, so that a batch that fails or
// is interrupted never leaves a half-written file nor spoils the one it had.
//
// A regular destination (or one that does not exist yet) is written to a
// temporary file in the same folder, ".<name>.tmp.<pid>.<n>", which commit
// flushes, syncs to disk and renames over it; until then the destination is
// not touched, and a failure, an abandonment or a signal (interrupt_cleanup.h)
// removes the temporary. A symbolic link is followed: its target is replaced
// and the link kept.
//
// A destination that is not a regular file is written as a stream, opened
// once and never renamed: a named pipe that a reader holds open, a character
// device (/dev/null, a terminal), and standard output or standard error
// themselves (/dev/stdout, or a path that is the same file) through the
// program's own stream, so that the order of what both write is kept. A named
// pipe with no reader is refused at once rather than waited for, so nothing
// hangs on who opens it first. Directories, block devices and sockets are
// refused.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/error_reason.h"

enum class output_mode { replace, stream };

struct output_file {
    std::string destination;  // as given, for messages
    std::string target;       // what commit replaces: the destination, links followed
    std::string temporary;    // empty when streaming
    std::FILE* stream = nullptr;
    output_mode mode = output_mode::replace;
    bool borrowed = false;  // stream is stdout or stderr: flushed, never closed
    int slot = -1;          // the temporary's place in the interrupt list
    int fd = -1;            // under stream, unless borrowed
    int write_errno = 0;    // why the first failed write failed

    output_file() = default;
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    // What was neither committed nor abandoned is abandoned.
    ~output_file();
};

// Why a file could not be opened or written: the message (a sentence with
// neither the program's name nor a line end) and the exit status it calls for, 2 when
// the command line named an input as the output, 1 otherwise.
struct output_error {
    int status = 0;
    std::string message;
};

// Opens destination for writing. Refuses, before creating anything, a
// destination that is the same file (device and inode) as any of inputs.
bool open_output(const std::string& destination, const std::vector<std::string>& inputs,
                 output_file& file, output_error& error);

// Finishes the file: for a replacement, checks every write, syncs, renames
// over the target; for a stream, flushes it. On failure nothing is renamed,
// the temporary is removed and the destination is as it was.
bool commit_output(output_file& file, output_error& error);

// Closes without committing and removes the temporary. Safe to call twice.
void abandon_output(output_file& file);

// Whether two paths name the same file: by device and inode when both exist,
// otherwise by their folder's device and inode and the name in it.
bool same_file(const std::string& a, const std::string& b);
