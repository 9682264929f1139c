// A failed allocation anywhere becomes one line on standard error and status
// 1, naming what was being allocated when something said so.
#include "runtime/memory.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

// `body` is what runs under the reporter; `status` and `err` are the result and the whole standard
// error text expected of it.
struct failure_case {
    const char* name;
    std::function<int()> body;
    int status;
    const char* err;
};

void PrintTo(const failure_case& c, std::ostream* os) {
    *os << c.name;
}

// Bodies that only throw need the written `-> int`: the lambda's type would otherwise be deduced
// as void, which a `std::function<int()>` can't take.
const failure_case failure_cases[] = {
    {"nothing_fails", []() { return 7; }, 7, ""},
    {"a_run_ends_itself", []() -> int { throw run_exit{4}; }, 4, ""},
    {"unnamed", []() -> int { throw std::bad_alloc(); }, 1, "prog: memoria insuficiente\n"},
    {"named",
     []() { return allocating("a tabela de resultados", []() -> int { throw std::bad_alloc(); }); },
     1, "prog: memoria insuficiente para alocar a tabela de resultados\n"},
    // The innermost name is the more precise one.
    {"named_twice",
     []() {
         return allocating("o lote", []() {
             return allocating("as solucoes finais", []() -> int { throw std::bad_alloc(); });
         });
     },
     1, "prog: memoria insuficiente para alocar as solucoes finais\n"},
    // A size no container can hold is the same shortage.
    {"past_a_containers_size",
     []() {
         // Asking for more than `max_size()` makes `reserve` throw `std::length_error`, not
         // `std::bad_alloc`, so this covers the other exception type.
         return allocating("os itens", []() {
             std::vector<int> v;
             v.reserve(v.max_size() + 1);
             return 0;
         });
     },
     1, "prog: memoria insuficiente para alocar os itens\n"},
};

class MemoryFailure : public testing::TestWithParam<failure_case> {};

TEST_P(MemoryFailure, IsOneLineOnStandardErrorAndStatusOne) {
    // Capturing has to start before the body runs, and fetching the text ends it.
    testing::internal::CaptureStderr();
    int status = run_reporting_memory("prog", GetParam().body);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().err);
    EXPECT_EQ(status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Bodies, MemoryFailure, testing::ValuesIn(failure_cases),
                         [](const testing::TestParamInfo<failure_case>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// The first take shows that no note is pending, so the text read next comes from this test. Taking
// it clears it, hence the null at the end.
TEST(MemoryNote, IsTakenOnceOnItsOwnThread) {
    EXPECT_EQ(take_memory_note(), nullptr);
    note_memory_exhausted("um vetor de um metodo");
    EXPECT_STREQ(take_memory_note(), "um vetor de um metodo");
    EXPECT_EQ(take_memory_note(), nullptr);
}

}  // namespace
