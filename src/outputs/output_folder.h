// A folder a batch writes into (--report, --log): made before the first run,
// locked for the batch so that a second batch on it is refused rather than
// mixed with this one, and, for a folder written at the end, filled in a
// hidden folder inside it whose files are moved into place only once every
// one was written, so that a full disk or a size limit leaves the previous
// files whole.
#pragma once

#include <string>

#include "outputs/output_file.h"

struct output_folder {
    std::string path;
    std::string option;  // "--log", for messages
    int lock_fd = -1;
    bool created = false;  // made by this batch: removed again if left empty
    std::string staging;   // the hidden folder being filled, while it is
    int slot = -1;         // the staging folder's place in the interrupt list

    output_folder() = default;
    output_folder(const output_folder&) = delete;
    output_folder& operator=(const output_folder&) = delete;
    ~output_folder();
};

// Makes the folder (and those above it) when missing and locks it. Refused
// when it cannot be made, or another batch holds it.
bool open_output_folder(const std::string& path, const std::string& option, output_folder& folder,
                        output_error& error);

// Makes the hidden folder in the destination, listed for removal on a
// signal; the files are then written under folder.staging.
bool begin_staging(output_folder& folder, output_error& error);

// Moves every file of the staging folder to the same place under the
// destination, replacing any of that name, and removes the staging folder.
bool commit_staging(output_folder& folder, output_error& error);

// Removes the staging folder and, when the batch made the destination and
// nothing was put in it, the destination; lets go of the lock. Safe twice.
void abandon_output_folder(output_folder& folder);

// Lets go of the lock, keeping what was written.
void close_output_folder(output_folder& folder);
