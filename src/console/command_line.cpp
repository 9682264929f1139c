#include "console/command_line.h"

#include <cstdio>

#include "mochila/version.h"
#include "runtime/io.h"
#include "runtime/printable.h"
#include "runtime/run_context.h"

const char* console_usage_text() {
    return "Uso: mochila [ARQUIVO]\n"
           "     mochila --help | --version\n"
           "\n"
           "Menu de heuristicas para o problema da mochila 0-1. Le a instancia do diretorio\n"
           "de trabalho: peso50.txt (os 50 pesos) e beneficio50.txt (os 50 beneficios), um\n"
           "inteiro nao negativo por vez, separados por espacos ou linhas; a capacidade e\n"
           "100. A busca tabu grava valordefoBT.out no mesmo diretorio.\n"
           "\n"
           "Com ARQUIVO, le dele a instancia, com seus n e capacidade: no formato de arquivo\n"
           "unico (\"n C\" e n linhas \"beneficio peso\") ou de colecao com uma so instancia,\n"
           "reconhecido pelo conteudo.\n"
           "\n"
           "As respostas vem da entrada padrao, cada uma um numero e um fim de linha, e cada\n"
           "pausa consome um caractere; assim um script pode conduzir uma sessao inteira:\n"
           "\n"
           "    printf '1\\n1\\n5\\n0\\n' | mochila    # inicial gulosa, busca tabu, sair\n"
           "\n"
           "Opcoes:\n"
           "  -h, --help      mostra este texto\n"
           "  -V, --version   mostra a versao\n"
           "\n"
           "Saida: 0 ao sair pelo menu ou no fim da entrada, 1 se um arquivo falha, 2 para\n"
           "um argumento invalido.\n";
}

int handle_console_arguments(const std::vector<std::string>& args, std::string& instance_path) {
    instance_path.clear();
    if (args.empty()) {
        return -1;
    }
    const std::string& arg = args[0];
    bool help = arg == "-h" || arg == "--help";
    bool version = arg == "-V" || arg == "--version";
    // Anything else that is not an option names the instance file.
    if (args.size() == 1 && !arg.empty() && arg[0] != '-') {
        instance_path = arg;
        return -1;
    }
    if (args.size() > 1 || !(help || version)) {
        flush_before_error();
        std::fprintf(stderr,
                     "mochila: argumento invalido: '%s'\n"
                     "Use mochila --help para ver o uso.\n",
                     printable_name(args.size() > 1 && (help || version) ? args[1] : arg).c_str());
        return 2;
    }
    return run_to_status([&]() {
        if (help) {
            out_printf("%s", console_usage_text());
        } else {
            out_printf("mochila %s\n", mochila_version);
        }
        out_flush();
    });
}
