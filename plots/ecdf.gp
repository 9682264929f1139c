# ECDF of targets reached: for each method, the fraction of (run, target) pairs
# whose target was reached within a number of evaluations, as a step curve
# against evaluations on a log scale. A curve further up and to the left
# reaches more targets sooner; its height at the right end is what was ever
# reached. The data file holds one block per method, blocks separated by two
# blank lines; '#' starts a comment. Each line is one step, evaluations ascending:
#
#   "method"  evaluations  fraction
#
#   method       the method's name, in double quotes (the same on every line of a block)
#   evaluations  evaluations of the objective spent, 1 or more
#   fraction     from 0 to 1: the (run, target) pairs reached within that many
#                evaluations, over all pairs (targets never reached included)
#
# A step is drawn from each line to the next, so a block should start at the
# first evaluation and end at the budget's last, where the curve stops.
#
#   gnuplot -e "dados='ecdf.dat'; saida='ecdf.png'" plots/ecdf.gp
#   gnuplot -e "dados='ecdf.dat'; formato='svg'; saida='ecdf.svg'" plots/ecdf.gp
#
# All variables are optional: dados defaults to ecdf.dat, formato (png or svg)
# to png, saida to ecdf.png or .svg, titulo to a title naming no instance.
# The methods' looks come from method_styles.gp, beside this script.

set encoding utf8
if (!exists("dados")) dados = 'ecdf.dat'
if (!exists("formato")) formato = 'png'
if (!exists("saida")) saida = 'ecdf.' . formato
if (!exists("titulo")) titulo = 'Alvos atingidos por avaliações gastas (ECDF)'
if (formato ne 'png' && formato ne 'svg') print sprintf("formato deve ser png ou svg, não %s", formato); exit status 2

# column(-2) is a line's block number: blank lines after the last block add no method.
stats dados using (column(-2)) nooutput
k = int(STATS_max) + 1
array nomes[k]
do for [i = 1:k] {
    stats dados index (i - 1) using (nomes[i] = strcol(1), $2) nooutput
}
pasta = ''
do for [c = 1:strlen(ARG0)] { if (ARG0[c:c] eq '/') { pasta = ARG0[1:c] } }
load pasta . 'method_styles.gp'

x(e) = e >= 1 ? e : NaN

# Markers at a few evaluations spread evenly on the log axis, each method's
# shifted by a part of the spacing, on the value its curve has there: curves
# lying on one another still show every method's marker. The steps are read
# into arrays and walked once per method.
stats dados using 2 nooutput name 'avaliacoes'
pontos = int(avaliacoes_records + avaliacoes_invalid)
array ex[pontos + 1]
array fx[pontos + 1]
array inicio[k + 1]
n = 0
do for [i = 1:k] {
    inicio[i] = n + 1
    stats dados index (i - 1) using (n = n + 1, ex[n] = $2, fx[n] = $3, 0) nooutput
}
inicio[k + 1] = n + 1
espaco = 0.25
posicoes = int(ceil(log10(avaliacoes_max > 1 ? avaliacoes_max : 10) / espaco)) + 1
posicao(i, j) = 10.0 ** ((j - 1 + (i - 1.0) / k) * espaco)
array marcas[k * posicoes]
marca(i, j) = marcas[(i - 1) * posicoes + j]
do for [i = 1:k] {
    p = inicio[i]
    do for [j = 1:posicoes] {
        g = posicao(i, j)
        while (p + 1 < inicio[i + 1] && ex[p + 1] <= g) { p = p + 1 }
        dentro = p < inicio[i + 1] && ex[p] <= g && g <= ex[inicio[i + 1] - 1]
        marcas[(i - 1) * posicoes + j] = dentro ? fx[p] : NaN
    }
}

if (formato eq 'svg') {
    set terminal svg size 1000,560 dynamic enhanced font 'sans,12'
} else {
    set terminal pngcairo size 1000,560 enhanced font 'sans,11'
}
set output saida

set title titulo noenhanced
# The labels in another language, from the page; Portuguese by default.
if (!exists("rotulo_x")) rotulo_x = 'avaliações da função objetivo'
if (!exists("rotulo_y")) rotulo_y = 'fração de (execução, alvo) atingidos'
set xlabel rotulo_x
set ylabel rotulo_y
set logscale x
# The markers' positions past the last step must not widen the axis.
set xrange [1 : (avaliacoes_max > 1 ? avaliacoes_max : 10)]
set format x '10^{%T}'
set grid xtics ytics mxtics
set key outside right top noenhanced
set yrange [0:1.02]

plot for [i = 1:k] dados index (i - 1) using (x($2)):3 with steps linetype estilo[i] notitle, \
     for [i = 1:k] [j = 1:posicoes:1] '+' using (posicao(i, j)):(marca(i, j)) \
         with points linetype estilo[i] notitle, \
     for [i = 1:k] NaN with linespoints linetype estilo[i] title nomes[i]
