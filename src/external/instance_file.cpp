/*
 * Writes an instance to a temporary file and counts its users, so that runs on equal data share
 * one file. The constructor of instance_file takes an entry in a table kept for the whole process,
 * and the destructor gives it back. Under one mutex the table looks for a live file with equal
 * contents; failing that, it removes the unheld files and writes a new one. Giving an entry back
 * lowers its count and nothing more, so the file stays for the next run.
 */
#include "external/instance_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/interrupt_cleanup.h"
#include "instances/single_file.h"
#include "language/language.h"

namespace {

// While live is true, path names a completely written file and weights, benefits and capacity copy
// its data, for comparison with later requests. When live is false the slot is free for reuse.
struct shared_file {
    std::vector<int> weights;
    std::vector<int> benefits;
    long long capacity = 0;
    std::string path;
    int slot = -1;  // on the interrupt handler's list
    int holders = 0;
    bool live = false;
};

// A batch runs one instance at a time, so this holds one file, or a few when
// runs on several instances overlap.
class file_table {
  public:
    ~file_table() {
        for (shared_file& f : files_) {
            remove(f);
        }
    }

    int hold(const instance& inst, std::string& path, std::string& error) {
        std::lock_guard<std::mutex> guard(lock_);
        for (std::size_t i = 0; i < files_.size(); i++) {
            shared_file& f = files_[i];
            if (f.live && f.capacity == inst.capacity && f.weights == inst.weights &&
                f.benefits == inst.benefits) {
                f.holders++;
                path = f.path;
                return static_cast<int>(i);
            }
        }
        // Another instance: the files nobody holds go.
        for (shared_file& f : files_) {
            if (f.live && f.holders == 0) {
                remove(f);
            }
        }
        // Freed slots are reused and none is erased, because holders keep their index: with slot 0
        // held and slot 1 freed, the new file takes slot 1.
        std::size_t i = 0;
        while (i < files_.size() && files_[i].live) {
            i++;
        }
        if (i == files_.size()) {
            files_.emplace_back();
        }
        shared_file& f = files_[i];
        if (!make(inst, f, error)) {
            return -1;
        }
        f.holders = 1;
        path = f.path;
        return static_cast<int>(i);
    }

    // The file stays live even at zero holders; hold() removes it when it needs room for different
    // data, or the destructor does at exit.
    void release(int entry) {
        std::lock_guard<std::mutex> guard(lock_);
        files_[static_cast<std::size_t>(entry)].holders--;
    }

  private:
    static void remove(shared_file& f) {
        if (f.live) {
            unlink(f.path.c_str());
            forget_temporary(f.slot);
            f.live = false;
            f.weights.clear();
            f.benefits.clear();
        }
    }

    // Named by the process and a count, listed for the handler before it exists.
    bool make(const instance& inst, shared_file& f, std::string& error) {
        const char* folder = std::getenv("TMPDIR");
        std::string base = folder != nullptr && *folder != '\0' ? folder : "/tmp";
        instance_data data;
        data.weights = inst.weights;
        data.benefits = inst.benefits;
        data.capacity = inst.capacity;
        const std::string text = single_file_text(data);
        for (int attempt = 0; attempt < 100; attempt++) {
            f.path = base + "/.mochila-instancia." + std::to_string(getpid()) + "." +
                     std::to_string(++made_) + ".txt";
            f.slot = list_temporary(f.path.c_str());
            int fd = open(f.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) {
                // Saved first, since forget_temporary may change errno before it is tested and
                // reported.
                int errnum = errno;
                forget_temporary(f.slot);
                if (errnum == EEXIST) {
                    continue;
                }
                error = f.path + ": " + std::strerror(errnum);
                return false;
            }
            std::size_t done = 0;
            // One write may take part of the text, so the loop goes on from done; an interrupted
            // call is repeated, and a write of 0 bytes is reported as EIO.
            while (done < text.size()) {
                ssize_t wrote = write(fd, text.data() + done, text.size() - done);
                if (wrote <= 0) {
                    if (wrote < 0 && errno == EINTR) {
                        continue;
                    }
                    error = f.path + ": " + std::strerror(wrote < 0 ? errno : EIO);
                    close(fd);
                    unlink(f.path.c_str());
                    forget_temporary(f.slot);
                    return false;
                }
                done += static_cast<std::size_t>(wrote);
            }
            close(fd);
            f.weights = inst.weights;
            f.benefits = inst.benefits;
            f.capacity = inst.capacity;
            // Set after the last byte is written, so a failed attempt leaves the slot free.
            f.live = true;
            return true;
        }
        error = base + tr(": nenhum nome livre para o arquivo da instancia");
        return false;
    }

    std::mutex lock_;
    std::vector<shared_file> files_;
    long long made_ = 0;
};

file_table& table() {
    static file_table files;
    return files;
}

}  // namespace

instance_file::instance_file(const instance& inst) {
    entry_ = table().hold(inst, path_, error_);
}

// A failed hold left entry_ at -1, and then there is no count to lower.
instance_file::~instance_file() {
    if (entry_ >= 0) {
        table().release(entry_);
    }
}
