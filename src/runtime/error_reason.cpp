#include "runtime/error_reason.h"

#include <cerrno>

#include "language/language.h"

const char* error_reason(int errnum) {
    switch (errnum) {
        case EACCES:
        case EPERM:
            return tr_noop("permissao negada");
        case ENOENT:
            return tr_noop("pasta inexistente");
        case ENOTDIR:
            return tr_noop("caminho invalido");
        case ENOSPC:
            return tr_noop("disco cheio");
        case EDQUOT:
            return tr_noop("cota de disco excedida");
        case EFBIG:
            return tr_noop("limite de tamanho de arquivo excedido");
        case EROFS:
            return tr_noop("sistema de arquivos somente para leitura");
        case EISDIR:
            return tr_noop("e um diretorio");
        case EPIPE:
            return tr_noop("o leitor fechou o pipe");
        case ENAMETOOLONG:
            return tr_noop("nome longo demais");
        case EIO:
            return tr_noop("erro de entrada e saida");
        case ENOMEM:
            return tr_noop("memoria insuficiente");
        case EMFILE:
        case ENFILE:
            return tr_noop("arquivos abertos demais");
        case EEXIST:
            return tr_noop("arquivo temporario ja existe");
        default:
            return tr_noop("erro do sistema");
    }
}
