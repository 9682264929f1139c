#include "engine/interrupt_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "support/test_support.h"

namespace {

// A folder being filled when the signal comes goes with all it holds, a few
// levels deep; a file listed beside it too.
TEST(InterruptCleanup, RemovesAListedFolderWithWhatItHolds) {
    scratch_dir dir;
    const std::string folder = dir.file(".novos");
    const std::string file = dir.file(".r.csv.tmp");
    program_result r = run_in_child([&]() {
        install_interrupt_cleanup("teste");
        list_temporary_folder(folder.c_str());
        list_temporary(file.c_str());
        mkdir_for_test(folder);
        mkdir_for_test(folder + "/ioh");
        mkdir_for_test(folder + "/ioh/tabu");
        dir.write(".novos/trajectories.csv", "x");
        dir.write(".novos/ioh/tabu/f1.dat", "x");
        dir.write(".r.csv.tmp", "x");
        raise(SIGTERM);
        return 0;
    });
    EXPECT_EQ(r.status, 143);
    EXPECT_EQ(r.err,
              "teste: interrompido pelo sinal SIGTERM; arquivos temporarios removidos, resultados "
              "anteriores mantidos\n");
    EXPECT_FALSE(dir.exists(".novos"));
    EXPECT_FALSE(dir.exists(".r.csv.tmp"));
}

}  // namespace
