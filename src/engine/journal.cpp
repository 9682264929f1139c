/*
 * Keeps a batch's finished work on disk as text lines, so that a resumed batch can take it up
 * again. create_journal writes a header of version, settings and instances; journal_optimum and
 * journal_run then turn results into lines that add_line appends under the journal's lock. To
 * resume, read_journal parses the lines back, journal_mismatch compares the two headers, and
 * reopen_journal cuts off an unfinished tail before appending goes on. A line ends with a hash of
 * its text, and names are escaped so that neither spaces nor newlines in them can break the
 * format. While the journal is open the interrupt handler knows its descriptor and its count of
 * runs, so closing must withdraw both first.
 */
#include "engine/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/interrupt_cleanup.h"
#include "language/language.h"
#include "runtime/printable.h"

namespace {

// The first line of a journal, compared whole by read_journal: changing it makes journals already
// on disk unreadable.
const char* const magic = "mochila-experimentos diario 1";
// Least time between two syncs made by add_line. It is looked at only when a line is added, so
// lines written since the last sync wait for a later line, sync_journal or close_journal.
constexpr double sync_seconds = 0.5;

// 32-bit FNV-1a; the product wraps modulo 2^32 by design. Its result is stored in the lines, so a
// change here invalidates existing journals.
std::uint32_t line_hash(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

// Ends a line with " #", eight hex digits and the newline. unchecked counts on that fixed width:
// without the newline the check is the last 10 characters.
std::string checked(const std::string& text) {
    char check[16];
    std::snprintf(check, sizeof check, " #%08x\n", line_hash(text));
    return text + check;
}

// The text of a whole line without its check, or false when the check fails.
bool unchecked(const std::string& line, std::string& text) {
    // Ten characters are the check of an empty text, so anything shorter cannot be a line of ours.
    // This also keeps the subtractions below from wrapping.
    if (line.size() < 10 || line.compare(line.size() - 10, 2, " #") != 0) {
        return false;
    }
    text = line.substr(0, line.size() - 10);
    char* end = nullptr;
    unsigned long hash = std::strtoul(line.c_str() + line.size() - 8, &end, 16);
    return *end == '\0' && hash == line_hash(text);
}

// A name as one word (spaces escaped too), or the rest of a line.
std::string escaped(const std::string& name, bool word = true) {
    std::string text;
    for (unsigned char c : name) {
        // A '%' in the name is escaped too, so that unescaped can tell it from a code: "a b%"
        // becomes "a%20b%25" as a word and "a b%25" as the rest of a line. Control characters and
        // bytes from 0x7f up are escaped in both forms.
        if ((c > ' ' || (c == ' ' && !word)) && c < 0x7f && c != '%') {
            text += static_cast<char>(c);
        } else {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            text += code;
        }
    }
    return text.empty() ? "%" : text;  // an empty name still takes its place
}

// Undoes escaped in both its forms. A lone "%" can only stand for the empty name, as a real '%' is
// written "%25". A '%' without two hex digits after it is kept as it is.
std::string unescaped(const std::string& text) {
    if (text == "%") {
        return "";
    }
    std::string name;
    for (std::size_t i = 0; i < text.size(); i++) {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) != 0 &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) != 0) {
            name += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            name += text[i];
        }
    }
    return name;
}

// Packs four items into a hex digit, the first item in the lowest bit: {1,0,1,1,0,1} gives 1+4+8 =
// d, then 2, so "d2". An empty set is "-", so that it still counts as a word of the line.
std::string set_hex(const std::vector<int>& set) {
    if (set.empty()) {
        return "-";
    }
    std::string hex;
    for (std::size_t i = 0; i < set.size(); i += 4) {
        int digit = 0;
        for (std::size_t b = 0; b < 4 && i + b < set.size(); b++) {
            digit |= (set[i + b] != 0 ? 1 : 0) << b;
        }
        hex += "0123456789abcdef"[digit];
    }
    return hex;
}

// The inverse of set_hex for n items. The digits must number n/4 rounded up (6 items: 2 digits),
// and only lower-case hex is taken. "-" gives an empty set whatever n is.
bool read_set(const std::string& hex, int n, std::vector<int>& set) {
    set.clear();
    if (hex == "-") {
        return true;
    }
    if (n < 0 || hex.size() != (static_cast<std::size_t>(n) + 3) / 4 ||
        hex.find_first_not_of("0123456789abcdef") != std::string::npos) {
        return false;
    }
    set.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; i++) {
        char c = hex[static_cast<std::size_t>(i / 4)];
        // Valid because the characters were checked above: a digit or a to f.
        int digit = c >= 'a' ? c - 'a' + 10 : c - '0';
        // Item i is bit i % 4 of digit i / 4: item 5 is bit 1 of the second digit, which is set in
        // "d2".
        set[static_cast<std::size_t>(i)] = (digit >> (i % 4)) & 1;
    }
    return true;
}

// Nine significant digits, so a time read back from the journal may differ from the measured one
// in the digits beyond.
std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", seconds);
    return text;
}

// Goes on after a short write or a signal until all the text is out. On false, part of the text
// may already be in the file.
bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// "a/b" gives "a", "b" gives "." and "/b" gives "/", so the result can always be opened or have a
// name put after it.
std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A file's new or removed name is kept by its folder, so syncing the file alone does not make the
// name last through a crash. This is a best effort: a failure is not reported.
void sync_folder(const std::string& path) {
    int dir = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

// Appends a whole line; syncs when the last sync is old enough.
void add_line(run_journal& journal, const std::string& text, bool run) {
    std::string line = checked(text);
    std::lock_guard<std::mutex> guard(journal.lock);
    // The first write error is final. A failed write may have left half a line, and a line added
    // after it would be joined to that half and fail its check as well.
    if (journal.fd < 0 || journal.write_errno != 0) {
        return;
    }
    if (!write_all(journal.fd, line)) {
        // A write that returns 0 need not set errno, and write_errno must not be 0 after a
        // failure, since 0 means that lines are still accepted.
        journal.write_errno = errno != 0 ? errno : EIO;
        return;
    }
    if (run) {
        // Counted after the write, so the number the interrupt handler prints never includes a run
        // whose line is not in the file.
        journal.runs.fetch_add(1);
    }
    auto now = std::chrono::steady_clock::now();
    if (std::chrono::duration<double>(now - journal.synced).count() >= sync_seconds) {
        fdatasync(journal.fd);
        journal.synced = now;
    }
}

// Takes the journal's lock so that a second batch on it is refused, and
// tells the interrupt handler about it.
bool attach(run_journal& journal, int fd, const std::string& path, journal_failure& failure) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // On failure the descriptor is closed here, so the caller must not close it again.
        close(fd);
        failure = {tr("o diario ") + printable_name(path) + tr(" esta em uso por outro lote"), 0};
        return false;
    }
    journal.path = path;
    journal.fd = fd;
    journal.synced = std::chrono::steady_clock::now();
    // The handler keeps the address of journal.runs, so the journal must stay where it is in
    // memory until close_journal withdraws it.
    list_journal(fd, path.c_str(), &journal.runs);
    return true;
}

// Splits at white space. Names written as one word by escaped hold none, so the number of words
// can be checked exactly.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> list;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        list.push_back(word);
    }
    return list;
}

// The whole text must be a decimal integer that fits: errno catches overflow and *end catches
// trailing characters, as in "12x". On false, value may still have been changed.
bool to_integer(const std::string& text, long long& value) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

// As to_integer, the text must be consumed to its end; an empty one is refused first, because
// strtod would stop at its end as well.
bool to_real(const std::string& text, double& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0';
}

// Reads "otimo INDEX N", then value, bound and proven flag of the penalised optimum, the same
// three of the feasible one, the seconds and the penalised solution: 11 words, as in "otimo 0 6
// 340 340 1 340 340 1 0.25 d2". The feasible solution is not in the line, so it is not restored.
bool read_optimum(const std::vector<std::string>& w, const journal_header& header,
                  std::size_t& index, reference_optimum& optimum) {
    long long k = 0;
    long long n = 0;
    long long v[6] = {};
    // The index must name an instance of the header already read, and the limit on n keeps the
    // later conversion to int in range.
    if (w.size() != 11 || !to_integer(w[1], k) || k < 0 ||
        static_cast<std::size_t>(k) >= header.instances.size() || !to_integer(w[2], n) || n < 0 ||
        n > 100000000 || !to_real(w[9], optimum.seconds)) {
        return false;
    }
    for (int i = 0; i < 6; i++) {
        if (!to_integer(w[static_cast<std::size_t>(3 + i)], v[i])) {
            return false;
        }
    }
    index = static_cast<std::size_t>(k);
    optimum.penalised.value = v[0];
    optimum.penalised.upper_bound = v[1];
    optimum.penalised.proven = v[2] != 0;
    optimum.feasible.value = v[3];
    optimum.feasible.upper_bound = v[4];
    optimum.feasible.proven = v[5] != 0;
    return read_set(w[10], static_cast<int>(n), optimum.penalised.solution);
}

// Reads what journal_run writes. On false, run may be partly filled, and read_journal then drops
// it.
bool read_run(const std::vector<std::string>& w, run_result& run, std::string& method) {
    // execucao task method seed fo peso seconds evaluations distance status
    // failure message count points...
    long long seed = 0;
    long long status = 0;
    long long count = 0;
    // The size is tested first, so the words up to w[12] exist when they are read. That last one
    // gives the number of points, and the line must hold exactly that many more: with 2 points, 15
    // words. The upper limit of the seed is the largest 32-bit unsigned value.
    if (w.size() < 13 || !to_integer(w[1], run.task) || !to_integer(w[3], seed) || seed < 0 ||
        seed > 4294967295LL || !to_integer(w[4], run.fo) || !to_integer(w[5], run.peso) ||
        !to_real(w[6], run.seconds) || !to_integer(w[7], run.evaluations) ||
        !to_integer(w[8], run.distance) || !to_integer(w[9], status) || !to_integer(w[12], count) ||
        count < 0 || w.size() != 13 + static_cast<std::size_t>(count)) {
        return false;
    }
    run.seed = static_cast<std::uint32_t>(seed);
    run.status = static_cast<int>(status);
    method = unescaped(w[2]);
    run.failure_status = unescaped(w[10]);
    run.failure_message = unescaped(w[11]);
    for (std::size_t i = 13; i < w.size(); i++) {
        const std::string& point = w[i];
        // A point is "evaluations:seconds:fo", such as "120:0.5:340"; a missing colon refuses the
        // whole run.
        std::size_t a = point.find(':');
        std::size_t b = a == std::string::npos ? a : point.find(':', a + 1);
        noted_improvement p;
        if (b == std::string::npos || !to_integer(point.substr(0, a), p.evaluations) ||
            !to_real(point.substr(a + 1, b - a - 1), p.seconds) ||
            !to_integer(point.substr(b + 1), p.fo)) {
            return false;
        }
        run.improvements.push_back(p);
    }
    return true;
}

// The rest of a header line after its first word.
std::string after(const std::string& text, const char* word) {
    std::size_t length = std::strlen(word);
    return text.size() > length ? text.substr(length + 1) : "";
}

}  // namespace

// Closing here also withdraws the address of runs from the interrupt handler before the member is
// destroyed.
run_journal::~run_journal() {
    close_journal(*this);
}

std::string journal_path(const std::string& beside) {
    return beside + ".journal";
}

// A bad line in the header fails the whole read, since nothing after it could be matched to a
// batch. A bad line after "inicio" is only counted in unreadable and skipped, so its run is
// missing from contents and the others are kept.
bool read_journal(const std::string& path, journal_contents& contents, journal_failure& failure) {
    contents = journal_contents();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        failure = {tr("o diario ") + printable_name(path) + tr(" nao pode ser lido"), errno};
        return false;
    }
    std::string data;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        data.append(buffer, got);
    }
    std::fclose(file);
    bool in_header = true;
    std::size_t begin = 0;
    int line_number = 0;
    while (begin < data.size()) {
        std::size_t end = data.find('\n', begin);
        if (end == std::string::npos) {
            break;  // cut by the interrupt: that run is run again
        }
        line_number++;
        std::string text;
        bool whole = unchecked(data.substr(begin, end - begin), text);
        begin = end + 1;
        if (in_header) {
            bool first = line_number == 1;
            if (!whole || (first && text != magic)) {
                failure = {printable_name(path) + ":" + std::to_string(line_number) +
                               tr(": nao e o cabecalho de um diario de mochila-experimentos"),
                           0};
                return false;
            }
            journal_header& h = contents.header;
            // The first line was compared with magic above and carries nothing else. Further down,
            // a header line of an unknown kind is passed over without an error.
            if (first) {
            } else if (text.rfind("versao ", 0) == 0) {
                h.version = after(text, "versao");
            } else if (text.rfind("ajuste ", 0) == 0) {
                h.settings.push_back(unescaped(after(text, "ajuste")));
            } else if (text.rfind("trajetorias ", 0) == 0) {
                h.trajectories = after(text, "trajetorias") == "1";
            } else if (text.rfind("instancia ", 0) == 0) {
                std::vector<std::string> w = words(text);
                if (w.size() != 4) {
                    failure = {printable_name(path) + ":" + std::to_string(line_number) +
                                   tr(": instancia mal formada"),
                               0};
                    return false;
                }
                // The number in w[1] is not used: an instance's index is the place of its line,
                // and the "otimo" lines refer to that index.
                h.instances.push_back({unescaped(w[3]), w[2]});
            } else if (text == "inicio") {
                in_header = false;
            }
            contents.length = static_cast<long long>(begin);
            continue;
        }
        // Counts lines that fail their check too, so reopen_journal leaves them in place and cuts
        // only what follows the last newline.
        contents.length = static_cast<long long>(begin);
        std::vector<std::string> w = words(text);
        bool read = false;
        if (whole && !w.empty() && w[0] == "otimo") {
            std::size_t index = 0;
            reference_optimum optimum;
            read = read_optimum(w, contents.header, index, optimum);
            if (read) {
                // Unlike a run, an optimum found twice keeps its last line.
                contents.optima[index] = optimum;
            }
        } else if (whole && !w.empty() && w[0] == "execucao") {
            run_result run;
            std::string method;
            read = read_run(w, run, method);
            // A task twice (never written so) keeps its first line.
            if (read && contents.runs.count(run.task) == 0) {
                contents.methods[run.task] = method;
                contents.runs[run.task] = std::move(run);
            }
        }
        // A repeated task was read and so is not counted here; a failed check, an unknown first
        // word or malformed fields are.
        contents.unreadable += read ? 0 : 1;
    }
    if (in_header) {
        failure = {printable_name(path) + tr(": o cabecalho do diario esta incompleto"), 0};
        return false;
    }
    return true;
}

// Gives the first difference found as text for a message, or an empty string when the journal fits
// the batch. Settings may come in another order, but instances must agree place by place, because
// the journal's lines refer to them by index.
std::string journal_mismatch(const journal_header& journal, const journal_header& batch) {
    if (journal.version != batch.version) {
        return tr("foi gravado pela versao ") + journal.version + tr("; esta e a ") + batch.version;
    }
    // The part before " = " names the setting: "x = 5" and "x = 6" share the key "x" and are
    // reported as a changed value. A line without " = " is its own key.
    auto key_of = [](const std::string& line) { return line.substr(0, line.find(" = ")); };
    for (const std::string& line : journal.settings) {
        bool found = false;
        for (const std::string& now : batch.settings) {
            if (key_of(now) == key_of(line)) {
                found = true;
                if (now != line) {
                    return line + tr(" nele, ") + now + tr(" agora");
                }
            }
        }
        if (!found) {
            return line + tr(" nele, ausente agora");
        }
    }
    // The loop above covers the journal's settings; this one finds those that only the batch has.
    for (const std::string& now : batch.settings) {
        bool found = false;
        for (const std::string& line : journal.settings) {
            found = found || key_of(now) == key_of(line);
        }
        if (!found) {
            return now + tr(" agora, ausente nele");
        }
    }
    // Refused in this direction only: a journal with trajectories serves a batch that does not
    // need them.
    if (batch.trajectories && !journal.trajectories) {
        return tr(
            "nao tem as trajetorias das execucoes, que este lote grava (--log, --report ou "
            "um orcamento)");
    }
    if (journal.instances.size() != batch.instances.size()) {
        return std::to_string(journal.instances.size()) + tr(" instancias nele, ") +
               std::to_string(batch.instances.size()) + tr(" agora");
    }
    for (std::size_t i = 0; i < journal.instances.size(); i++) {
        const journal_instance& was = journal.instances[i];
        const journal_instance& is = batch.instances[i];
        if (was.csv_name != is.csv_name) {
            return tr("a instancia ") + std::to_string(i + 1) + tr("verbo", " e ") + was.csv_name +
                   tr(" nele, ") + is.csv_name + tr(" agora");
        }
        if (was.fingerprint != is.fingerprint) {
            return tr("a instancia ") + is.csv_name + tr(" mudou desde que ele foi gravado");
        }
    }
    return "";
}

// Builds the header in memory, writes it to a temporary file in the same folder, and gives that
// file its final name with link, which cannot cross file systems. On success the journal is open,
// locked and known to the interrupt handler.
bool create_journal(const std::string& path, const journal_header& header, run_journal& journal,
                    journal_failure& failure) {
    std::string text = checked(magic) + checked("versao " + header.version);
    for (const std::string& setting : header.settings) {
        text += checked("ajuste " + escaped(setting, false));
    }
    text += checked(std::string("trajetorias ") + (header.trajectories ? "1" : "0"));
    for (std::size_t i = 0; i < header.instances.size(); i++) {
        text += checked("instancia " + std::to_string(i) + " " + header.instances[i].fingerprint +
                        " " + escaped(header.instances[i].csv_name));
    }
    text += checked("inicio");
    // The header is whole before the journal has its name, and the name is
    // taken only if free: link fails on an existing one. The descriptor is the
    // temporary's, so that the journal is held from the moment it is named.
    std::string temporary = folder_of(path) + "/.journal.tmp." + std::to_string(getpid());
    // Listed before the file exists, so a signal at any later point finds it. The slot may be -1,
    // which forget_temporary ignores.
    int slot = list_temporary(temporary.c_str());
    int fd = open(temporary.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = {tr("o diario ") + printable_name(path) + tr(" nao pode ser criado"), errno};
        forget_temporary(slot);
        return false;
    }
    bool written = write_all(fd, text) && fdatasync(fd) == 0;
    // Saved at once, because the calls below may change errno. If the write succeeded, line by
    // line the value is taken again after flock and link, where the failure must then lie.
    int errnum = errno;
    bool named =
        written && flock(fd, LOCK_EX | LOCK_NB) == 0 && link(temporary.c_str(), path.c_str()) == 0;
    errnum = written ? errno : errnum;
    if (named) {
        journal.path = path;
        journal.fd = fd;
        journal.synced = std::chrono::steady_clock::now();
        list_journal(fd, path.c_str(), &journal.runs);
    } else {
        close(fd);
    }
    // Done in both cases: after a link the file lives on under its journal name, and otherwise
    // nothing of it is left. The slot is freed only after this.
    unlink(temporary.c_str());
    forget_temporary(slot);
    if (!named) {
        failure =
            errnum == EEXIST
                ? journal_failure{tr("ja existe o diario ") + printable_name(path), 0}
                : journal_failure{
                      tr("o diario ") + printable_name(path) + tr(" nao pode ser criado"), errnum};
        return false;
    }
    // The data was synced before the link; this makes the new name last as well.
    sync_folder(path);
    return true;
}

bool reopen_journal(const std::string& path, const journal_contents& contents, run_journal& journal,
                    journal_failure& failure) {
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        failure = {tr("o diario ") + printable_name(path) + tr(" nao pode ser aberto"), errno};
        return false;
    }
    // The lock comes before the truncation, so that a journal another batch is writing is refused
    // rather than cut.
    if (!attach(journal, fd, path, failure)) {
        return false;
    }
    // Removes the half line an interrupt may have left. Without this the next line, appended at
    // the end, would join it and fail its check.
    if (ftruncate(fd, contents.length) != 0) {
        failure = {tr("o diario ") + printable_name(path) + tr(" nao pode ser aparado"), errno};
        close_journal(journal);
        return false;
    }
    // The count starts from the runs already in the file, so the handler's message covers those
    // and the new ones.
    journal.runs.store(static_cast<long long>(contents.runs.size()));
    return true;
}

// Writes the words in the order read_optimum expects; the two must change together. The number of
// items comes from the penalised solution, whose digits end the line.
void journal_optimum(run_journal& journal, std::size_t instance, const reference_optimum& optimum) {
    const exact_result& p = optimum.penalised;
    const exact_result& f = optimum.feasible;
    std::string text = "otimo " + std::to_string(instance) + " " +
                       std::to_string(p.solution.size()) + " " + std::to_string(p.value) + " " +
                       std::to_string(p.upper_bound) + " " + (p.proven ? "1" : "0") + " " +
                       std::to_string(f.value) + " " + std::to_string(f.upper_bound) + " " +
                       (f.proven ? "1" : "0") + " " + seconds_text(optimum.seconds) + " " +
                       set_hex(p.solution);
    add_line(journal, text, false);
}

// Writes the words in the order read_run expects. Method, status and message are escaped as single
// words, and an empty one becomes "%", so the 13 fixed words are always there.
void journal_run(run_journal& journal, const run_result& run, const std::string& method) {
    // The handler kills the commands' groups first, so a run ending now may look failed. Leaving
    // it out makes a resumed batch run it again.
    if (interrupt_under_way()) {
        return;
    }
    std::string text = "execucao " + std::to_string(run.task) + " " + escaped(method) + " " +
                       std::to_string(run.seed) + " " + std::to_string(run.fo) + " " +
                       std::to_string(run.peso) + " " + seconds_text(run.seconds) + " " +
                       std::to_string(run.evaluations) + " " + std::to_string(run.distance) + " " +
                       std::to_string(run.status) + " " + escaped(run.failure_status) + " " +
                       escaped(run.failure_message) + " " + std::to_string(run.improvements.size());
    for (const noted_improvement& p : run.improvements) {
        text += " " + std::to_string(p.evaluations) + ":" + seconds_text(p.seconds) + ":" +
                std::to_string(p.fo);
    }
    add_line(journal, text, true);
}

// Syncs without regard to sync_seconds, and restarts the interval that add_line measures.
void sync_journal(run_journal& journal) {
    std::lock_guard<std::mutex> guard(journal.lock);
    if (journal.fd >= 0) {
        fdatasync(journal.fd);
        journal.synced = std::chrono::steady_clock::now();
    }
}

// May be called again, as the destructor does: a descriptor of -1 makes it do nothing. It takes
// the lock itself, so the caller must not hold it. The path is kept for remove_journal.
void close_journal(run_journal& journal) {
    std::lock_guard<std::mutex> guard(journal.lock);
    if (journal.fd >= 0) {
        // Before the close, or the handler could sync a descriptor that is closed or already
        // belongs to another file.
        forget_journal();
        fdatasync(journal.fd);
        close(journal.fd);
        journal.fd = -1;
    }
}

// An empty path means that no journal was ever opened here, and a file already gone counts as
// removed; both give true.
bool remove_journal(run_journal& journal, journal_failure& failure) {
    close_journal(journal);
    if (journal.path.empty()) {
        return true;
    }
    if (unlink(journal.path.c_str()) != 0 && errno != ENOENT) {
        failure = {tr("o diario ") + printable_name(journal.path) + tr(" nao pode ser removido"),
                   errno};
        return false;
    }
    sync_folder(journal.path);
    return true;
}
