/*
 * Opens, finishes or gives up one output destination, choosing by the kind of file found there
 * whether to write a temporary and rename it or to write straight through. open_output fills an
 * output_file, the caller writes to its stream, and then commit_output or abandon_output ends it.
 * The stream's writes and its close run through two callbacks that record the first error number
 * in write_errno, which commit_output reads for its message. A temporary is also listed with the
 * interrupt cleanup, and its slot is released once the file is renamed or removed.
 */
#include "outputs/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "engine/interrupt_cleanup.h"
#include "language/language.h"
#include "runtime/printable.h"

namespace {

// Names of temporaries differ within a process by this counter and between
// processes by the pid.
std::atomic<unsigned> temporary_counter{0};

// The folder part of a path, in a form that stat and open accept: "a/b" gives "a", "b" gives "."
// and "/b" gives "/" rather than an empty string.
std::string folder_of(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_in_folder(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Both numbers are needed: an inode number is unique only within its device.
bool same_identity(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The destination with its links followed, when it exists; else as given.
std::string resolved(const std::string& path) {
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer) != nullptr) {
        return buffer;
    }
    // Failure here is not reported: the path as given is used, and a real problem shows when the
    // temporary is opened or renamed.
    return path;
}

// The stream writes through these, so that the reason of a failed write (a
// full disk, a size limit) is kept for the message instead of lost in stdio.
ssize_t write_through(void* cookie, const char* data, std::size_t size) {
    // The cookie is the output_file given to fopencookie in attach_stream.
    output_file& file = *static_cast<output_file*>(cookie);
    std::size_t done = 0;
    while (done < size) {
        ssize_t written = write(file.fd, data + done, size - done);
        // A signal that interrupts the write before a byte is taken is no failure; the same bytes
        // are tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // Only the first reason is kept, as later failures often just follow from it. A write
            // that takes 0 bytes sets no errno, so it counts as EIO.
            if (file.write_errno == 0) {
                file.write_errno = written < 0 ? errno : EIO;
            }
            // With 10 bytes asked, 6 taken and then a full disk, this returns 6 and leaves ENOSPC
            // in write_errno; the short count tells stdio that the write failed.
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        done += static_cast<std::size_t>(written);
    }
    return static_cast<ssize_t>(done);
}

int close_through(void* cookie) {
    output_file& file = *static_cast<output_file*>(cookie);
    int fd = file.fd;
    // Cleared before the close, since the descriptor must not be used or closed again even when
    // close reports an error.
    file.fd = -1;
    if (close(fd) != 0) {
        if (file.write_errno == 0) {
            file.write_errno = errno;
        }
        return -1;
    }
    return 0;
}

// Wraps fd in a stream; on failure fd is closed.
bool attach_stream(output_file& file, int fd) {
    file.fd = fd;
    file.write_errno = 0;
    cookie_io_functions_t functions{};
    functions.write = write_through;
    functions.close = close_through;
    // The stream keeps the address of file, so file must stay in place until the stream is closed.
    // That is one reason why output_file cannot be copied.
    file.stream = fopencookie(&file, "w", functions);
    if (file.stream == nullptr) {
        close(fd);
        file.fd = -1;
        return false;
    }
    return true;
}

// Returns false in every case, so that a caller can fill the error and leave in one statement.
bool fail(output_error& error, int status, const std::string& message) {
    error.status = status;
    error.message = message;
    return false;
}

bool cannot_open(output_error& error, const std::string& destination, int errnum) {
    return fail(error, 1,
                tr("O Arquivo ") + printable_name(destination) + tr(" nao pode ser aberto (") +
                    tr(error_reason(errnum)) + ").");
}

bool cannot_write(output_error& error, const std::string& destination, int errnum) {
    return fail(error, 1,
                tr("Erro ao gravar o arquivo ") + printable_name(destination) + " (" +
                    tr(error_reason(errnum)) + ").");
}

// Refuses an input as the output before anything is created.
bool check_inputs(const std::string& destination, const struct stat& existing,
                  const std::vector<std::string>& inputs, output_error& error) {
    // An input that is empty or that stat cannot find is passed over: it cannot be the existing
    // destination. Comparing identities also catches an input reached by another path or link.
    for (const std::string& input : inputs) {
        struct stat info {};
        if (!input.empty() && stat(input.c_str(), &info) == 0 && same_identity(info, existing)) {
            return fail(error, 2,
                        tr("O arquivo de saida ") + printable_name(destination) +
                            tr(" e o mesmo arquivo que a entrada ") + printable_name(input) + ".");
        }
    }
    return true;
}

bool open_stream(const std::string& destination, int flags, output_file& file,
                 output_error& error) {
    // With O_NONBLOCK, opening a pipe for writing fails with ENXIO when nobody reads it, where a
    // plain open would wait. O_NOCTTY keeps a terminal opened here from becoming the controlling
    // one.
    int fd = open(destination.c_str(), flags | O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENXIO) {
            return fail(error, 1,
                        tr("O arquivo de saida ") + printable_name(destination) +
                            tr(" e um pipe sem leitor; abra o leitor antes."));
        }
        return cannot_open(error, destination, errno);
    }
    // Only the open was not to wait; the writes may.
    if ((flags & O_NONBLOCK) != 0) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    if (!attach_stream(file, fd)) {
        // attach_stream has already closed fd and tells only that it failed, so lack of memory is
        // given as the reason.
        return cannot_open(error, destination, ENOMEM);
    }
    file.mode = output_mode::stream;
    return true;
}

bool open_replacement(output_file& file, const struct stat* existing, output_error& error) {
    // For target "out/t.csv", pid 77 and counter 0 the candidate is "out/.t.csv.tmp.77.0". It sits
    // in the target's own folder because rename cannot cross file systems.
    std::string prefix = folder_of(file.target) + "/." + name_in_folder(file.target) + ".tmp." +
                         std::to_string(static_cast<long>(getpid())) + ".";
    for (int attempt = 0; attempt < 100; attempt++) {
        std::string candidate = prefix + std::to_string(temporary_counter.fetch_add(1));
        // Listed before it exists, so that a signal never leaves it behind.
        int slot = list_temporary(candidate.c_str());
        if (slot < 0) {
            return fail(error, 1,
                        tr("O Arquivo ") + printable_name(file.destination) +
                            tr(" nao pode ser aberto (arquivos temporarios demais)."));
        }
        // O_EXCL refuses a name that exists, such as one left by an earlier process with the same
        // pid; the loop then tries the next number, up to 100 times.
        int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            // Saved first, because forget_temporary may change errno.
            int errnum = errno;
            forget_temporary(slot);
            if (errnum == EEXIST) {
                continue;
            }
            return cannot_open(error, file.destination, errnum);
        }
        // The replacement keeps the owner (where allowed) and the permissions
        // of the file it replaces.
        if (existing != nullptr) {
            if (fchown(fd, existing->st_uid, existing->st_gid) != 0) {
                // Not the owner's to give: the file becomes the caller's.
            }
            // After fchown, which may clear the set-user-ID and set-group-ID bits. The mask drops
            // the file type from st_mode and keeps the permission bits.
            fchmod(fd, existing->st_mode & 07777);
        }
        if (!attach_stream(file, fd)) {
            // The descriptor is already closed by attach_stream; the name and its slot are still
            // to be given up.
            unlink(candidate.c_str());
            forget_temporary(slot);
            return cannot_open(error, file.destination, ENOMEM);
        }
        // From here on file owns the temporary, and remove_temporary cleans it up; the failures
        // above had to do it themselves.
        file.temporary = candidate;
        file.slot = slot;
        file.mode = output_mode::replace;
        return true;
    }
    return cannot_open(error, file.destination, EEXIST);
}

// Does nothing when there is no temporary, so streams and repeated calls may come here. The file
// is unlinked before its slot is let go, so a signal in between still finds it listed.
void remove_temporary(output_file& file) {
    if (!file.temporary.empty()) {
        unlink(file.temporary.c_str());
        forget_temporary(file.slot);
        file.temporary.clear();
        file.slot = -1;
    }
}

// A rename is only durable once the folder holding it is on disk too.
void sync_folder(const std::string& path) {
    // Errors are ignored: the rename has already happened, and the new file is in place.
    int fd = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

output_file::~output_file() {
    abandon_output(*this);
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    bool a_exists = stat(a.c_str(), &sa) == 0;
    bool b_exists = stat(b.c_str(), &sb) == 0;
    // When just one exists they are different files. When neither does, "t.csv" and "./t.csv"
    // still match: both folders are "." and both names are "t.csv".
    if (a_exists || b_exists) {
        return a_exists && b_exists && same_identity(sa, sb);
    }
    struct stat fa {};
    struct stat fb {};
    return stat(folder_of(a).c_str(), &fa) == 0 && stat(folder_of(b).c_str(), &fb) == 0 &&
           same_identity(fa, fb) && name_in_folder(a) == name_in_folder(b);
}

bool open_output(const std::string& destination, const std::vector<std::string>& inputs,
                 output_file& file, output_error& error) {
    // Whatever file still holds from an earlier use is given up first, so one output_file can
    // serve several destinations in turn.
    abandon_output(file);
    error = output_error{};
    file.destination = destination;
    file.target = destination;
    file.borrowed = false;
    if (destination.empty()) {
        return cannot_open(error, destination, ENOENT);
    }
    struct stat existing {};
    if (stat(destination.c_str(), &existing) != 0) {
        // Only ENOENT means a file to be created; other reasons, such as a folder that may not be
        // searched, are reported as they are.
        if (errno != ENOENT) {
            return cannot_open(error, destination, errno);
        }
        return open_replacement(file, nullptr, error);
    }
    // Comes before the choice of mode, so an input is refused also when it is a pipe, a device or
    // the program's own output.
    if (!check_inputs(destination, existing, inputs, error)) {
        return false;
    }
    // Standard output named as a file (/dev/stdout, or the file it was sent
    // to) shares the program's stream, so what both write stays in order.
    struct stat standard {};
    for (std::FILE* own : {stdout, stderr}) {
        // Checked before the file kinds below: standard output sent to a regular file would
        // otherwise be replaced by a rename while the program still writes to the old one.
        if (fstat(fileno(own), &standard) == 0 && same_identity(standard, existing)) {
            file.stream = own;
            file.borrowed = true;
            file.mode = output_mode::stream;
            return true;
        }
    }
    if (S_ISREG(existing.st_mode)) {
        // Resolved before the temporary is named, so that the temporary lands in the folder of the
        // link's target and not in the link's.
        file.target = resolved(destination);
        return open_replacement(file, &existing, error);
    }
    if (S_ISFIFO(existing.st_mode)) {
        return open_stream(destination, O_NONBLOCK, file, error);
    }
    if (S_ISCHR(existing.st_mode)) {
        return open_stream(destination, 0, file, error);
    }
    if (S_ISDIR(existing.st_mode)) {
        return fail(
            error, 1,
            tr("O arquivo de saida ") + printable_name(destination) + tr(" e um diretorio."));
    }
    return fail(error, 1,
                tr("O arquivo de saida ") + printable_name(destination) +
                    tr(" nao e um arquivo comum, um pipe nem um terminal."));
}

bool commit_output(output_file& file, output_error& error) {
    error = output_error{};
    if (file.stream == nullptr) {
        return cannot_write(error, file.destination, EIO);
    }
    std::FILE* stream = file.stream;
    int errnum = 0;
    // ferror catches a write that failed earlier, fflush one that fails on what is still buffered.
    // A borrowed stream does not write through write_through, so its reason may be unknown and EIO
    // stands in.
    if (std::ferror(stream) != 0 || std::fflush(stream) != 0) {
        errnum = file.write_errno != 0 ? file.write_errno : EIO;
    }
    if (file.borrowed) {
        // Cleared without closing: the program goes on using its stdout or stderr, and a later
        // abandon has nothing left to flush.
        file.stream = nullptr;
        if (errnum != 0 || std::ferror(stream) != 0) {
            return cannot_write(error, file.destination, errnum != 0 ? errnum : EIO);
        }
        return true;
    }
    // Must come before the rename, so that after a crash the target's name does not lead to data
    // that never reached the disk. It also needs the descriptor that fclose is about to close.
    if (errnum == 0 && file.mode == output_mode::replace && fsync(file.fd) != 0) {
        errnum = errno;
    }
    // fclose ends the stream even when it fails, so the pointer is dropped first and
    // abandon_output cannot close it a second time.
    file.stream = nullptr;
    if (std::fclose(stream) != 0 && errnum == 0) {
        errnum = file.write_errno != 0 ? file.write_errno : EIO;
    }
    // The rename happens only when every step before it succeeded; it replaces the target in one
    // step, so a reader sees either the old file or the new one.
    if (errnum == 0 && file.mode == output_mode::replace &&
        std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
        errnum = errno;
    }
    if (errnum != 0) {
        // Has no effect for a stream, whose temporary is empty.
        remove_temporary(file);
        return cannot_write(error, file.destination, errnum);
    }
    if (file.mode == output_mode::replace) {
        // Renamed: the name is gone, so the list lets go of it.
        forget_temporary(file.slot);
        file.temporary.clear();
        file.slot = -1;
        sync_folder(file.target);
    }
    return true;
}

void abandon_output(output_file& file) {
    if (file.stream != nullptr) {
        if (file.borrowed) {
            std::fflush(file.stream);
        } else {
            // Closing may still write buffered data, but for a replacement it goes to the
            // temporary, which is removed next.
            std::fclose(file.stream);
        }
        file.stream = nullptr;
    }
    remove_temporary(file);
    file.borrowed = false;
}
