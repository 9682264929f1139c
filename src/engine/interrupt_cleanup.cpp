#include "engine/interrupt_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "runtime/child_groups.h"

namespace {

// A slot is free, being written (never read by the handler) or listed.
enum slot_state : int { slot_free = 0, slot_writing = 1, slot_listed = 2 };

struct temporary_slot {
    std::atomic<int> state{slot_free};
    bool folder = false;  // a folder is removed with all it holds
    char path[PATH_MAX];
};

// The handler reads the states; only lock-free atomics are safe there.
static_assert(std::atomic<int>::is_always_lock_free);

temporary_slot slots[max_temporary_files];

// "<program>: interrompido pelo sinal SIGxxx; ..." is assembled at install time
// but for the signal's name, so that the handler only copies.
char message_prefix[128] = "mochila-experimentos";

// A progress line redrawn on a terminal is ended before the message.
bool stderr_is_terminal = false;

const int handled_signals[] = {SIGINT, SIGTERM, SIGHUP};

const char* signal_name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "desconhecido";
    }
}

void write_all(const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0) {
            return;  // nothing more can be said; the exit still follows
        }
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

// The journal the handler keeps: its descriptor (-1: none), its path and its
// count of runs, all set before the descriptor is published.
std::atomic<int> journal_fd{-1};
char journal_name[PATH_MAX];
std::atomic<const std::atomic<long long>*> journal_runs{nullptr};

static_assert(std::atomic<const std::atomic<long long>*>::is_always_lock_free);
static_assert(std::atomic<long long>::is_always_lock_free);

// A count in decimal, into memory of the handler's own.
void write_count(long long count) {
    char digits[24];
    int at = static_cast<int>(sizeof digits) - 1;
    digits[at] = '\0';
    do {
        digits[--at] = static_cast<char>('0' + count % 10);
        count /= 10;
    } while (count > 0 && at > 0);
    write_all(digits + at);
}

// Set before the commands' groups are killed: a run that ends after it was
// cut short by the signal, not failed.
std::atomic<bool> interrupting{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Removes what the folder fd holds, then nothing else: its caller removes the
// folder. Only openat, getdents64, unlinkat and close, on the stack.
void empty_folder(int fd, int depth) {
    alignas(8) char entries[4096];
    for (;;) {
        long got = syscall(SYS_getdents64, fd, entries, sizeof entries);
        if (got <= 0) {
            return;
        }
        bool removed = false;
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(entries + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
                continue;
            }
            if (unlinkat(fd, name, 0) == 0) {
                removed = true;
                continue;
            }
            // A folder of its own (the log's are a few levels deep).
            int inner = depth < 16 ? openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW) : -1;
            if (inner >= 0) {
                empty_folder(inner, depth + 1);
                close(inner);
                removed = unlinkat(fd, name, AT_REMOVEDIR) == 0 || removed;
            }
        }
        // Entries removed while listing: the listing starts over from the top.
        if (removed) {
            lseek(fd, 0, SEEK_SET);
        }
    }
}

void remove_listed(const temporary_slot& slot) {
    if (!slot.folder) {
        unlink(slot.path);
        return;
    }
    int fd = open(slot.path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd >= 0) {
        empty_folder(fd, 0);
        close(fd);
    }
    rmdir(slot.path);
}

extern "C" void on_interrupt(int signal) {
    interrupting.store(true);
    // The children first, so that none writes a file after it was removed.
    kill_child_groups();
    for (temporary_slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == slot_listed) {
            remove_listed(slot);
        }
    }
    if (stderr_is_terminal) {
        write_all("\n");
    }
    int journal = journal_fd.load(std::memory_order_acquire);
    if (journal >= 0) {
        fdatasync(journal);
    }
    write_all(message_prefix);
    write_all(": interrompido pelo sinal ");
    write_all(signal_name(signal));
    write_all("; arquivos temporarios removidos, resultados anteriores mantidos");
    const std::atomic<long long>* runs = journal_runs.load(std::memory_order_acquire);
    if (journal >= 0 && runs != nullptr) {
        write_all("; ");
        write_count(runs->load());
        write_all(" execucoes concluidas estao em ");
        write_all(journal_name);
        write_all(" (--resume as retoma)");
    }
    write_all("\n");
    _exit(128 + signal);
}

}  // namespace

void install_interrupt_cleanup(const char* program_name) {
    std::strncpy(message_prefix, program_name, sizeof message_prefix - 1);
    message_prefix[sizeof message_prefix - 1] = '\0';
    stderr_is_terminal = isatty(STDERR_FILENO) != 0;
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    // A second signal while the first is being handled waits for the exit.
    for (int s : handled_signals) {
        sigaddset(&action.sa_mask, s);
    }
    for (int s : handled_signals) {
        sigaction(s, &action, nullptr);
    }
}

void remove_interrupt_cleanup() {
    for (int s : handled_signals) {
        std::signal(s, SIG_DFL);
    }
}

namespace {

int list_path(const char* path, bool folder) {
    std::size_t length = std::strlen(path);
    if (length >= PATH_MAX) {
        return -1;
    }
    for (int i = 0; i < max_temporary_files; i++) {
        int expected = slot_free;
        if (slots[i].state.compare_exchange_strong(expected, slot_writing)) {
            std::memcpy(slots[i].path, path, length + 1);
            slots[i].folder = folder;
            slots[i].state.store(slot_listed, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

}  // namespace

int list_temporary(const char* path) {
    return list_path(path, false);
}

int list_temporary_folder(const char* path) {
    return list_path(path, true);
}

void forget_temporary(int slot) {
    if (slot >= 0 && slot < max_temporary_files) {
        slots[slot].state.store(slot_free, std::memory_order_release);
    }
}

void list_journal(int fd, const char* path, const std::atomic<long long>* runs) {
    journal_fd.store(-1, std::memory_order_release);
    std::strncpy(journal_name, path, sizeof journal_name - 1);
    journal_name[sizeof journal_name - 1] = '\0';
    journal_runs.store(runs, std::memory_order_release);
    journal_fd.store(fd, std::memory_order_release);
}

void forget_journal() {
    journal_fd.store(-1, std::memory_order_release);
    journal_runs.store(nullptr, std::memory_order_release);
}

bool interrupt_under_way() {
    return interrupting.load();
}

int listed_temporary_count() {
    int count = 0;
    for (const temporary_slot& slot : slots) {
        if (slot.state.load() == slot_listed) {
            count++;
        }
    }
    return count;
}
