#include "runtime/child_groups.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>

namespace {

// 0: free; otherwise the group's id. The handler reads them, so only
// lock-free atomics.
std::atomic<pid_t> groups[max_child_groups];

static_assert(std::atomic<pid_t>::is_always_lock_free);

}  // namespace

bool prepare_child(pid_t parent) {
    setpgid(0, 0);
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) {
        return true;  // the listing alone then ends it on an interrupt
    }
    return getppid() == parent;
}

int list_child_group(pid_t child) {
    setpgid(child, child);
    for (int i = 0; i < max_child_groups; i++) {
        pid_t expected = 0;
        if (groups[i].compare_exchange_strong(expected, child)) {
            return i;
        }
    }
    return -1;
}

void forget_child_group(int slot) {
    if (slot >= 0 && slot < max_child_groups) {
        groups[slot].store(0);
    }
}

void kill_child_groups() {
    for (std::atomic<pid_t>& group : groups) {
        pid_t id = group.load();
        if (id > 0) {
            kill(-id, SIGKILL);
        }
    }
}

int listed_child_group_count() {
    int count = 0;
    for (const std::atomic<pid_t>& group : groups) {
        count += group.load() > 0 ? 1 : 0;
    }
    return count;
}
