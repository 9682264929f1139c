#include "engine/interrupt_cleanup.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace {

// A slot is free, being written (never read by the handler) or listed.
enum slot_state : int { slot_free = 0, slot_writing = 1, slot_listed = 2 };

struct temporary_slot {
    std::atomic<int> state{slot_free};
    char path[PATH_MAX];
};

// The handler reads the states; only lock-free atomics are safe there.
static_assert(std::atomic<int>::is_always_lock_free);

temporary_slot slots[max_temporary_files];

// 0: free; otherwise a process group to kill.
std::atomic<int> child_groups[max_child_groups];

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

extern "C" void on_interrupt(int signal) {
    interrupting.store(true);
    for (std::atomic<int>& group : child_groups) {
        int id = group.load(std::memory_order_acquire);
        if (id > 0) {
            kill(-id, SIGKILL);
        }
    }
    for (temporary_slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == slot_listed) {
            unlink(slot.path);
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

int list_temporary(const char* path) {
    std::size_t length = std::strlen(path);
    if (length >= PATH_MAX) {
        return -1;
    }
    for (int i = 0; i < max_temporary_files; i++) {
        int expected = slot_free;
        if (slots[i].state.compare_exchange_strong(expected, slot_writing)) {
            std::memcpy(slots[i].path, path, length + 1);
            slots[i].state.store(slot_listed, std::memory_order_release);
            return i;
        }
    }
    return -1;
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

int list_child_group(int group) {
    for (int i = 0; i < max_child_groups; i++) {
        int expected = 0;
        if (child_groups[i].compare_exchange_strong(expected, group)) {
            return i;
        }
    }
    return -1;
}

void forget_child_group(int slot) {
    if (slot >= 0 && slot < max_child_groups) {
        child_groups[slot].store(0, std::memory_order_release);
    }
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
