#include "engine/interrupt_cleanup.h"

#include <limits.h>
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

extern "C" void on_interrupt(int signal) {
    // The children first, so that none writes a file after it was removed.
    kill_child_groups();
    for (temporary_slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == slot_listed) {
            unlink(slot.path);
        }
    }
    if (stderr_is_terminal) {
        write_all("\n");
    }
    write_all(message_prefix);
    write_all(": interrompido pelo sinal ");
    write_all(signal_name(signal));
    write_all("; arquivos temporarios removidos, resultados anteriores mantidos\n");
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

int listed_temporary_count() {
    int count = 0;
    for (const temporary_slot& slot : slots) {
        if (slot.state.load() == slot_listed) {
            count++;
        }
    }
    return count;
}
