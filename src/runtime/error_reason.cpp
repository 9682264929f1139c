#include "runtime/error_reason.h"

#include <cerrno>

const char* error_reason(int errnum) {
    switch (errnum) {
        case EACCES:
        case EPERM:
            return "permissao negada";
        case ENOENT:
            return "pasta inexistente";
        case ENOTDIR:
            return "caminho invalido";
        case ENOSPC:
            return "disco cheio";
        case EDQUOT:
            return "cota de disco excedida";
        case EFBIG:
            return "limite de tamanho de arquivo excedido";
        case EROFS:
            return "sistema de arquivos somente para leitura";
        case EISDIR:
            return "e um diretorio";
        case EPIPE:
            return "o leitor fechou o pipe";
        case ENAMETOOLONG:
            return "nome longo demais";
        case EIO:
            return "erro de entrada e saida";
        case ENOMEM:
            return "memoria insuficiente";
        case EMFILE:
        case ENFILE:
            return "arquivos abertos demais";
        case EEXIST:
            return "arquivo temporario ja existe";
        default:
            return "erro do sistema";
    }
}
