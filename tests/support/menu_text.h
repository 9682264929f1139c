// The menus and guard messages exactly as the program prints them, for the
// end-to-end tests that check whole sessions.
#pragma once

#include <string>

inline const std::string main_menu =
    "\n************************************************* \n"
    "         1. Gere solucao inicial \n"
    "         2. Metodo da Descida \n"
    "         3. Metodo Randomico de Descida \n"
    "         4. Metodo Randomico Nao Ascendente \n"
    "         5. Busca Tabu \n"
    "         6. Simulated Annealing \n"
    "         7. GRASP \n"
    "         8. Algoritmos Geneticos \n"
    "         9. VND \n"
    "        10. VNS \n"
    "         0. Sair \n"
    "         Escolha: ";

inline const std::string initial_menu =
    "\nGERACAO DA SOLUCAO INICIAL: \n"
    "                  1. Gulosa \n"
    "                  2. Parcialmente gulosa (GRASP) \n"
    "                  3. Aleatoria \n"
    "                  escolha: ";

inline const std::string descent_menu =
    "\nMETODO DA DESCIDA: \n"
    "                  1. Metodo da Descida 1 Optimal \n"
    "                  2. Metodo da Descida 2 Optimal \n"
    "                  escolha: ";

inline const std::string guard_6 = "\n ----- Gere uma solucao inicial ------\n";
inline const std::string guard_7 = "\n ----- Gere uma solucao inicial -------\n";
