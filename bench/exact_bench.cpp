// The exact solver on every family at n = 1,000 to 1,000,000 and R = 1,000 to
// 10^7, each solve in a process of its own so that its peak memory is its own,
// optionally side by side with another solver run on the same files.
//
//   mochila_exact_bench write DIR [--n LIST] [--r LIST] [--h LIST] [--families LIST]
//       the instances, one file each in the single-file format ("n C", then
//       "p w" lines), named family_n_R_h_H_seed.txt; LIST is comma-separated,
//       families by name or 11..16 for the hard classes
//   mochila_exact_bench solve FILE [--time-limit S] [--repeat K] [--max-states N]
//       one line: value, 1 when proven else 0, the solver's seconds
//       (reading excluded; the fastest of K solves) and the page faults of
//       the first solve
//   mochila_exact_bench compare FILE... [--runs K] [--time-limit S] [--max-states N]
//                               [--peer CMD] [--long L]
//       CSV on standard output: per file the medians of K runs of this solver
//       and, with --peer, of `CMD FILE` run through /bin/sh, alternating (one
//       run each when either takes more than L seconds, 10 by default); CMD
//       must print "value seconds [bound]" as its last line, proven when the
//       bound is absent or equal to the value. Peak memory is each process's
//       resident high-water mark.
//   mochila_exact_bench table CSV
//       the comparison as a Markdown table, and per family and R the power law
//       t = a n^b fitted by least squares on logarithms to the proven times
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/exact/hard_classes.h"
#include "exact/core_dp.h"
#include "instances/generator.h"
#include "instances/read_instance.h"
#include "instances/single_file.h"

namespace {

const char* program = "mochila_exact_bench";

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
    std::exit(1);
}

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

std::vector<long long> numbers(const std::string& text) {
    std::vector<long long> out;
    for (const std::string& s : split(text, ',')) out.push_back(std::atoll(s.c_str()));
    return out;
}

// --name value pairs after the command's positional arguments.
struct arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::string get(const std::string& name, const std::string& fallback) const {
        auto it = options.find(name);
        return it == options.end() ? fallback : it->second;
    }
};

arguments parse(int argc, char** argv) {
    arguments a;
    for (int k = 2; k < argc; k++) {
        std::string s = argv[k];
        if (s.rfind("--", 0) == 0) {
            if (k + 1 >= argc) fail("falta o valor de " + s);
            a.options[s.substr(2)] = argv[++k];
        } else {
            a.positional.push_back(s);
        }
    }
    return a;
}

void write_instances(const arguments& args) {
    if (args.positional.size() != 1) fail("write DIR");
    const std::string dir = args.positional[0];
    std::vector<long long> sizes = numbers(args.get("n", "1000,10000,100000,1000000"));
    std::vector<long long> ranges = numbers(args.get("r", "1000,100000,10000000"));
    std::vector<long long> hs = numbers(args.get("h", "50"));
    std::string all = "uncorrelated,weakly-correlated,strongly-correlated,"
                      "inverse-strongly-correlated,almost-strongly-correlated,subset-sum,"
                      "similar-weights,11,12,13,14,15,16";
    const long long of = 100;
    for (const std::string& fam : split(args.get("families", all), ',')) {
        // The similar weights do not depend on R: one range is enough.
        std::vector<long long> rs = fam == "similar-weights" ? std::vector<long long>{ranges[0]} : ranges;
        for (long long r : rs) {
            for (long long n : sizes) {
                for (long long h : hs) {
                    std::uint64_t seed = static_cast<std::uint64_t>(n * 31 + r * 7 + h);
                    instance_data inst;
                    if (auto f = parse_family(fam)) {
                        generator_params p;
                        p.family = *f;
                        p.n = n;
                        p.range = std::min<long long>(r, max_range(*f));
                        p.index = h;
                        p.of = of;
                        p.seed = seed;
                        inst = generate_instance(p);
                    } else {
                        int c = std::atoi(fam.c_str());
                        if (c < 11 || c > 16) fail("familia desconhecida: " + fam);
                        inst = hard_classes::make(c, n, r, h, of, seed);
                    }
                    std::string path = dir + "/" + inst.name + ".txt";
                    std::FILE* out = std::fopen(path.c_str(), "wb");
                    if (out == nullptr || !write_single_file(out, inst) || std::fclose(out) != 0) {
                        fail(path + ": nao foi possivel escrever");
                    }
                    std::printf("%s\n", path.c_str());
                }
            }
        }
    }
}

int solve_file(const arguments& args) {
    if (args.positional.size() != 1) fail("solve FILE");
    std::vector<instance_data> read;
    std::string error;
    if (!read_instance_file(args.positional[0], builtin_formats(), find_format(builtin_formats(), "single"), read, error)) fail(error);
    const instance_data& inst = read.front();
    exact_parameters params;
    params.time_limit_seconds = std::atof(args.get("time-limit", "600").c_str());
    if (args.options.count("max-states")) params.max_states = std::atoll(args.get("max-states", "").c_str());
    // Repeated, for profiling: the fastest of the solves is reported.
    int repeat = std::max(1, std::atoi(args.get("repeat", "1").c_str()));
    struct rusage before {};
    getrusage(RUSAGE_SELF, &before);
    exact_result r = solve_feasible(inst.weights, inst.benefits, inst.capacity, params);
    struct rusage after {};
    getrusage(RUSAGE_SELF, &after);
    for (int k = 1; k < repeat; k++) {
        double seconds = r.seconds;
        r = solve_feasible(inst.weights, inst.benefits, inst.capacity, params);
        r.seconds = std::min(r.seconds, seconds);
    }
    std::printf("%lld %d %.9f %ld\n", static_cast<long long>(r.value), r.proven ? 1 : 0, r.seconds,
                after.ru_minflt - before.ru_minflt);
    return 0;
}

struct measurement {
    bool ok = false;
    long long value = 0;
    int proven = 0;
    double seconds = 0;
    double peak_mb = 0;
};

// Runs argv in a child, its standard output captured; the last line is parsed.
measurement run_child(const std::vector<std::string>& argv, bool ours) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) fail("pipe");
    pid_t pid = fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        dup2(pipe_fds[1], 1);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        std::vector<char*> c;
        for (const std::string& s : argv) c.push_back(const_cast<char*>(s.c_str()));
        c.push_back(nullptr);
        execv(c[0], c.data());
        _exit(127);
    }
    close(pipe_fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    close(pipe_fds[0]);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    measurement m;
    m.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::vector<std::string> lines = split(text, '\n');
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || lines.empty()) return m;
    std::istringstream last(lines.back());
    if (ours) {
        m.ok = static_cast<bool>(last >> m.value >> m.proven >> m.seconds);
    } else {
        m.ok = static_cast<bool>(last >> m.value >> m.seconds);
        long long bound = 0;
        m.proven = !(last >> bound) || bound == m.value;
    }
    return m;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

struct summary {
    bool ok = true;
    long long value = 0;
    int proven = 1;
    std::vector<double> ms;
    double peak_mb = 0;
    void add(const measurement& m) {
        ok = ok && m.ok;
        value = m.value;
        proven = std::min(proven, m.proven);
        ms.push_back(m.seconds * 1000);
        peak_mb = std::max(peak_mb, m.peak_mb);
    }
};

std::string self_path() {
    char path[4096];
    ssize_t len = readlink("/proc/self/exe", path, sizeof path - 1);
    if (len <= 0) fail("/proc/self/exe");
    path[len] = '\0';
    return path;
}

// family_n_R_h_H_seed from a file name.
std::vector<std::string> name_fields(const std::string& path) {
    std::string base = base_name(path);
    std::size_t dot = base.rfind('.');
    if (dot != std::string::npos) base = base.substr(0, dot);
    std::vector<std::string> f = split(base, '_');
    while (f.size() < 6) f.insert(f.begin(), "?");
    return {f[f.size() - 6], f[f.size() - 5], f[f.size() - 4], f[f.size() - 3]};
}

int compare(const arguments& args) {
    int runs = std::max(1, std::atoi(args.get("runs", "5").c_str()));
    std::string limit = args.get("time-limit", "600");
    std::vector<std::string> solve_call = {self_path(), "solve", "", "--time-limit", limit};
    if (args.options.count("max-states")) {
        solve_call.push_back("--max-states");
        solve_call.push_back(args.get("max-states", ""));
    }
    std::string peer = args.get("peer", "");
    double long_seconds = std::atof(args.get("long", "10").c_str());
    std::printf("instance,family,n,R,h,value,proven,ms,peak_mb,peer_value,peer_proven,peer_ms,peer_peak_mb\n");
    for (const std::string& file : args.positional) {
        summary ours;
        summary theirs;
        for (int k = 0; k < runs; k++) {
            solve_call[2] = file;
            ours.add(run_child(solve_call, true));
            if (!peer.empty()) theirs.add(run_child({"/bin/sh", "-c", peer + " \"$0\"", file}, false));
            // Noise is small beside long solves: one run of each will do.
            double slowest = std::max(ours.ms.back(), peer.empty() ? 0.0 : theirs.ms.back());
            if (slowest > 1000 * long_seconds) break;
        }
        std::vector<std::string> f = name_fields(file);
        std::printf("%s,%s,%s,%s,%s,", base_name(file).c_str(), f[0].c_str(), f[1].c_str(),
                    f[2].c_str(), f[3].c_str());
        if (ours.ok) {
            std::printf("%lld,%d,%.4f,%.1f,", ours.value, ours.proven, median(ours.ms), ours.peak_mb);
        } else {
            std::printf(",0,,,");
        }
        if (!peer.empty() && theirs.ok) {
            std::printf("%lld,%d,%.4f,%.1f\n", theirs.value, theirs.proven, median(theirs.ms), theirs.peak_mb);
        } else {
            std::printf(",,,\n");
        }
        std::fflush(stdout);
    }
    return 0;
}

struct row {
    std::string family;
    long long n = 0, r = 0, h = 0;
    std::string value, ms, peak, peer_value, peer_ms, peer_peak;
    bool proven = false, peer_proven = false;
    bool has_peer() const { return !peer_ms.empty(); }
};

// Least squares of log t on log n: t = a n^b; false with fewer than two sizes.
bool fit(const std::vector<std::pair<double, double>>& points, double& a, double& b) {
    if (points.size() < 2) return false;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (auto [n, t] : points) {
        double x = std::log(n), y = std::log(t);
        sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    double m = static_cast<double>(points.size());
    double d = m * sxx - sx * sx;
    if (d <= 0) return false;
    b = (m * sxy - sx * sy) / d;
    a = std::exp((sy - b * sx) / m);
    return true;
}

std::string fitted(const std::vector<std::pair<double, double>>& points) {
    double a = 0, b = 0;
    if (!fit(points, a, b)) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.3g n^%.2f (%zu sizes)", a, b, points.size());
    return text;
}

// The families in the order of the generator, then the hard classes.
int family_rank(const std::string& name) {
    static const std::vector<std::string> order = {
        "uncorrelated", "weakly-correlated", "strongly-correlated", "inverse-strongly-correlated",
        "almost-strongly-correlated", "subset-sum", "similar-weights"};
    for (std::size_t k = 0; k < order.size(); k++) {
        if (order[k] == name) return static_cast<int>(k);
    }
    for (int c : hard_classes::all()) {
        if (hard_classes::name(c) == name) return c;
    }
    return 100;
}

std::string time_cell(const std::string& ms, bool proven) {
    if (ms.empty()) return "-";
    return proven ? ms : ms + " (not proven)";
}

int table(const arguments& args) {
    if (args.positional.size() != 1) fail("table CSV");
    std::ifstream in(args.positional[0]);
    if (!in) fail(args.positional[0] + ": o arquivo nao pode ser aberto");
    std::string line;
    std::getline(in, line);
    std::vector<row> rows;
    while (std::getline(in, line)) {
        std::vector<std::string> c;
        std::string cell;
        std::istringstream cells(line);
        while (std::getline(cells, cell, ',')) c.push_back(cell);
        c.resize(13);
        row r;
        r.family = c[1];
        r.n = std::atoll(c[2].c_str());
        r.r = std::atoll(c[3].c_str());
        r.h = std::atoll(c[4].c_str());
        r.value = c[5], r.proven = c[6] == "1", r.ms = c[7], r.peak = c[8];
        r.peer_value = c[9], r.peer_proven = c[10] == "1", r.peer_ms = c[11], r.peer_peak = c[12];
        rows.push_back(r);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const row& x, const row& y) {
        if (x.family != y.family) return family_rank(x.family) < family_rank(y.family);
        if (x.r != y.r) return x.r < y.r;
        if (x.h != y.h) return x.h < y.h;
        return x.n < y.n;
    });
    std::printf("| family | R | h | n | ours (ms) | peak (MB) | peer (ms) | peer peak (MB) | ours / peer | optima |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---|\n");
    for (const row& r : rows) {
        std::string ratio = "-";
        double ours = std::atof(r.ms.c_str());
        double theirs = std::atof(r.peer_ms.c_str());
        if (!r.ms.empty() && r.has_peer() && theirs > 0) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", ours / theirs);
            ratio = text;
        }
        std::string agree = "-";
        if (r.has_peer()) {
            if (r.proven && r.peer_proven) {
                agree = r.value == r.peer_value ? "equal" : "DIFFER";
            } else if (r.proven) {
                agree = "only ours proven";
            } else if (r.peer_proven) {
                agree = "only the peer's proven";
            } else {
                agree = "neither proven";
            }
        } else if (!r.proven) {
            agree = "not proven";
        }
        std::printf("| %s | %lld | %lld | %lld | %s | %s | %s | %s | %s | %s |\n", r.family.c_str(), r.r, r.h,
                    r.n, time_cell(r.ms, r.proven).c_str(), r.peak.empty() ? "-" : r.peak.c_str(),
                    r.has_peer() ? time_cell(r.peer_ms, r.peer_proven).c_str() : "-",
                    r.peer_peak.empty() ? "-" : r.peer_peak.c_str(), ratio.c_str(), agree.c_str());
    }
    std::printf("\nTime against n, t = a n^b fitted to the proven sizes:\n\n");
    std::printf("| family | R | h | ours: t (ms) | peer: t (ms) |\n|---|---:|---:|---|---|\n");
    for (std::size_t k = 0; k < rows.size();) {
        std::size_t e = k;
        std::vector<std::pair<double, double>> ours, peer;
        while (e < rows.size() && rows[e].family == rows[k].family && rows[e].r == rows[k].r &&
               rows[e].h == rows[k].h) {
            double n = static_cast<double>(rows[e].n);
            if (rows[e].proven && std::atof(rows[e].ms.c_str()) > 0)
                ours.push_back({n, std::atof(rows[e].ms.c_str())});
            if (rows[e].has_peer() && rows[e].peer_proven && std::atof(rows[e].peer_ms.c_str()) > 0)
                peer.push_back({n, std::atof(rows[e].peer_ms.c_str())});
            e++;
        }
        std::printf("| %s | %lld | %lld | %s | %s |\n", rows[k].family.c_str(), rows[k].r, rows[k].h,
                    fitted(ours).c_str(), fitted(peer).c_str());
        k = e;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    arguments args = parse(argc, argv);
    if (command == "write") {
        write_instances(args);
        return 0;
    }
    if (command == "solve") return solve_file(args);
    if (command == "compare") return compare(args);
    if (command == "table") return table(args);
    std::fprintf(stderr, "uso: %s write DIR | solve FILE | compare FILE... | table CSV\n", program);
    return 2;
}
