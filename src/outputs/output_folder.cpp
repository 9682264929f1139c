/*
 * Holds an output folder for one batch and replaces its files through a staging folder inside it.
 * open_output_folder creates and locks the folder, begin_staging makes the hidden folder the
 * caller fills, and commit_staging moves each regular file to the same relative place outside it.
 * abandon_output_folder and close_output_folder both let go of the lock, but only the first
 * removes the staging folder and a folder created here that is still empty. The output_folder
 * passed along carries the path, the lock, the staging folder and its slot in the interrupt list.
 */
#include "outputs/output_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/interrupt_cleanup.h"
#include "language/language.h"
#include "runtime/printable.h"

namespace fs = std::filesystem;

namespace {

std::atomic<unsigned> staging_counter{0};

bool folder_error(output_error& error, const output_folder& folder, const std::string& what,
                  int errnum) {
    error.status = 1;
    error.message = tr("A pasta ") + printable_name(folder.path) + " (" + folder.option + ") " +
                    what + " (" + tr(error_reason(errnum)) + ").";
    return false;
}

void remove_staging(output_folder& folder) {
    if (!folder.staging.empty()) {
        // Errors are dropped, so that cleaning up after a failure does not hide the reason the
        // caller is about to report.
        std::error_code ignored;
        fs::remove_all(folder.staging, ignored);
        forget_temporary(folder.slot);
        folder.staging.clear();
        folder.slot = -1;
    }
}

}  // namespace

output_folder::~output_folder() {
    abandon_output_folder(*this);
}

bool open_output_folder(const std::string& path, const std::string& option, output_folder& folder,
                        output_error& error) {
    abandon_output_folder(folder);
    folder.path = path;
    folder.option = option;
    std::error_code failure;
    // Asked before the folder is made, since afterwards there is no telling; abandon_output_folder
    // may remove only a folder that was missing here.
    folder.created = !fs::exists(path, failure);
    fs::create_directories(path, failure);
    if (failure) {
        folder.created = false;
        return folder_error(error, folder, tr("nao pode ser criada"), failure.value());
    }
    folder.lock_fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.lock_fd < 0) {
        return folder_error(error, folder, tr("nao pode ser aberta"), errno);
    }
    // Held until the process ends: the kernel lets go of it then, however it ends.
    if (flock(folder.lock_fd, LOCK_EX | LOCK_NB) != 0) {
        int errnum = errno;
        close(folder.lock_fd);
        folder.lock_fd = -1;
        // Another batch may hold the folder by now even if this one made it, so it is no longer
        // this one's to remove.
        folder.created = false;
        if (errnum == EWOULDBLOCK) {
            error.status = 1;
            error.message = tr("A pasta ") + printable_name(path) + " (" + option +
                            tr(") esta em uso por outro lote; espere que ele termine.");
            return false;
        }
        return folder_error(error, folder, tr("nao pode ser travada"), errnum);
    }
    return true;
}

bool begin_staging(output_folder& folder, output_error& error) {
    remove_staging(folder);
    for (int attempt = 0; attempt < 100; attempt++) {
        // Inside the folder, hidden (no reader of a folder lists it), so that
        // the moves stay on one file system and need no right above it.
        std::string candidate = folder.path + "/.novos.tmp." +
                                std::to_string(static_cast<long>(getpid())) + "." +
                                std::to_string(staging_counter.fetch_add(1));
        // Listed before mkdir, so that a signal between the two leaves no folder behind; each
        // failure below gives the slot back.
        int slot = list_temporary_folder(candidate.c_str());
        if (slot < 0) {
            return folder_error(error, folder, tr("nao pode ser gravada"), ENAMETOOLONG);
        }
        if (mkdir(candidate.c_str(), 0777) != 0) {
            int errnum = errno;
            forget_temporary(slot);
            if (errnum == EEXIST) {
                continue;
            }
            return folder_error(error, folder, tr("nao pode ser gravada"), errnum);
        }
        folder.staging = candidate;
        folder.slot = slot;
        return true;
    }
    return folder_error(error, folder, tr("nao pode ser gravada"), EEXIST);
}

bool commit_staging(output_folder& folder, output_error& error) {
    // The files are collected first and moved afterwards, because renaming during the walk would
    // change the folders being read.
    std::vector<fs::path> files;
    std::error_code failure;
    for (fs::recursive_directory_iterator it(folder.staging, failure), end; !failure && it != end;
         it.increment(failure)) {
        if (it->is_regular_file(failure)) {
            files.push_back(it->path());
        }
    }
    for (const fs::path& file : files) {
        if (failure) {
            break;
        }
        // With path "log" and staging "log/.novos.tmp.77.0", the file
        // "log/.novos.tmp.77.0/ioh/x.dat" goes to "log/ioh/x.dat". Its parent folder is made
        // first, as rename creates none.
        const fs::path target = fs::path(folder.path) / file.lexically_relative(folder.staging);
        fs::create_directories(target.parent_path(), failure);
        if (!failure) {
            // Replaces a file of the same name; files in the folder that this batch did not write
            // stay.
            fs::rename(file, target, failure);
        }
    }
    if (failure) {
        int errnum = failure.value();
        remove_staging(folder);
        return folder_error(error, folder, tr("nao pode ser gravada"), errnum);
    }
    // The regular files have moved out, so this clears the subfolders that held them.
    remove_staging(folder);
    return true;
}

void abandon_output_folder(output_folder& folder) {
    // Before the rmdir, which removes only an empty folder and would fail with the staging folder
    // still inside.
    remove_staging(folder);
    if (folder.created) {
        rmdir(folder.path.c_str());  // only when still empty
        folder.created = false;
    }
    close_output_folder(folder);
}

void close_output_folder(output_folder& folder) {
    // Forgetting that the folder was created makes a later abandon, such as the destructor's, keep
    // it.
    folder.created = false;
    if (folder.lock_fd >= 0) {
        // Closing the descriptor also releases the flock taken through it.
        close(folder.lock_fd);
        folder.lock_fd = -1;
    }
}
