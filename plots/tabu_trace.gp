# The objective over the iterations of one tabu search, from the trace file
# that menu option 5 writes in the working directory ("valordefoBT.out":
# seconds, iteration, objective). The best objective so far is drawn too.
#
#   gnuplot -e "entrada='valordefoBT.out'; saida='tabu_trace.png'" plots/tabu_trace.gp
#
# Both variables are optional; those are their defaults.

if (!exists("entrada")) entrada = 'valordefoBT.out'
if (!exists("saida")) saida = 'tabu_trace.png'

set terminal pngcairo size 900,520 enhanced font 'sans,11'
set output saida
set title 'Busca Tabu: funcao objetivo por iteracao'
set xlabel 'iteracao'
set ylabel 'funcao objetivo'
set grid
set key bottom right
set datafile separator whitespace

# The file repeats the last iteration at the end with the final time; the
# repeat adds nothing to a plot over iterations.
melhor = -2147483647
maior(x) = (melhor = (x > melhor ? x : melhor), melhor)

plot entrada using 2:3 with linespoints pointtype 7 pointsize 0.6 linewidth 1.5 \
         title 'fo corrente', \
     '' using 2:(maior($3)) with steps linewidth 2 dashtype 2 title 'melhor fo (fo\_star)'
