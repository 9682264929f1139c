// Makes a list of write calls and nothing else: pieces of the given sizes to
// standard output, and to a side file (the tabu trace), emptied where the list
// says. bench/trace_speed.sh gives it a session's floor, one write per read of
// input, so its time is the least that a program writing the same bytes can
// take while every prompt and trace line is out whenever it reads.
// What is written does not change what a write costs, so the bytes come from
// one buffer that is reused, as the program reuses its own.
//
//   mochila_write_replay CALLS [SIDE_FILE]
//
// CALLS holds one call per line: "o N" (N bytes to standard output), "t N"
// (N bytes to the side file), "z" (the side file emptied).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr std::size_t block = 1 << 20;

bool write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        std::size_t piece = n < block ? n : block;
        ssize_t written = write(fd, p, piece);
        if (written <= 0) {
            return false;
        }
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s CHAMADAS [ARQUIVO_LATERAL]\n", argv[0]);
        return 2;
    }
    struct call {
        char kind;
        std::size_t size;
    };
    std::vector<call> calls;
    std::ifstream list(argv[1]);
    char kind;
    while (list >> kind) {
        std::size_t size = 0;
        if (kind != 'z' && !(list >> size)) {
            break;
        }
        calls.push_back({kind, size});
    }
    std::vector<char> bytes(block, '0');
    int side = argc > 2 ? open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666) : -1;
    for (const call& c : calls) {
        if (c.kind == 'o') {
            if (!write_all(1, bytes.data(), c.size)) {
                return 1;
            }
        } else if (c.kind == 't' && side >= 0) {
            if (!write_all(side, bytes.data(), c.size)) {
                return 1;
            }
        } else if (c.kind == 'z' && side >= 0) {
            if (ftruncate(side, 0) != 0 || lseek(side, 0, SEEK_SET) != 0) {
                return 1;
            }
        }
    }
    return 0;
}
