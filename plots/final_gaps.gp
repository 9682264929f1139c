# Final gap of every run, one box per method (quartiles, whiskers to the last
# run within 1.5 interquartile ranges) with every run drawn over it as a dot.
# The data file holds one block per method, in the order they are to be drawn,
# blocks separated by two blank lines; '#' starts a comment. Each line is one run:
#
#   "method"  gap
#
#   method  the method's name, in double quotes (the same on every line of a block)
#   gap     (optimum - fo) / optimum * 100 of that run's final solution, in percent
#
#   gnuplot -e "dados='final_gaps.dat'; saida='final_gaps.png'" plots/final_gaps.gp
#   gnuplot -e "dados='final_gaps.dat'; formato='svg'; saida='final_gaps.svg'" plots/final_gaps.gp
#
# All variables are optional: dados defaults to final_gaps.dat, formato (png or
# svg) to png, saida to final_gaps.png or .svg, titulo to a title naming no instance.
# The methods' looks come from method_styles.gp, beside this script: each box
# in its colour, each run a dot in its marker.

set encoding utf8
if (!exists("dados")) dados = 'final_gaps.dat'
if (!exists("formato")) formato = 'png'
if (!exists("saida")) saida = 'final_gaps.' . formato
if (!exists("titulo")) titulo = 'Gap final de cada execução por método'
if (formato ne 'png' && formato ne 'svg') print sprintf("formato deve ser png ou svg, não %s", formato); exit status 2

# column(-2) is a line's block number: blank lines after the last block add no method.
stats dados using (column(-2)) nooutput
k = int(STATS_max) + 1
array nomes[k]
array validos[k]
# Counted here rather than read from STATS_records, which a block without a
# valid gap leaves as the previous block set it.
do for [i = 1:k] {
    validos[i] = 0
    stats dados index (i - 1) using (nomes[i] = strcol(1), validos[i] = validos[i] + valid(2), $2) nooutput
}
pasta = ''
do for [c = 1:strlen(ARG0)] { if (ARG0[c:c] eq '/') { pasta = ARG0[1:c] } }
load pasta . 'method_styles.gp'
total = 0
do for [i = 1:k] { total = total + validos[i] }
if (total == 0) print sprintf("Nenhum gap definido em %s", dados); exit status 1

width = 160 + 90 * (k < 6 ? 6 : k)
if (formato eq 'svg') {
    set terminal svg size width,520 dynamic enhanced font 'sans,12'
} else {
    set terminal pngcairo size width,520 enhanced font 'sans,11'
}
set output saida

set title titulo noenhanced
# The label in another language, from the page; Portuguese by default.
if (!exists("rotulo_y")) rotulo_y = 'gap final (%)'
set ylabel rotulo_y
set grid ytics
unset key
set xrange [0.4 : k + 0.6]
set xtics () nomirror rotate by -25 noenhanced
do for [i = 1:k] {
    set xtics add (nomes[i] i)
}
# Gaps are not negative when the optimum is proven: the axis then starts at 0.
stats dados using 2 nooutput name 'gap'
if (gap_min >= 0) {
    set yrange [0 : (gap_max > 0 ? gap_max * 1.05 : 1)]
} else {
    set offsets 0, 0, graph 0.05, graph 0.05
}
set style boxplot nooutliers
set style fill solid 0.2 border

# Runs are spread a little sideways by their line in the block, so equal gaps
# stay visible as a row of dots rather than one.
espalhar(linha) = ((int(linha) % 23) / 22.0 - 0.5) * 0.45

# A box only for the methods with a gap: gnuplot cannot place an empty one.
caixas = ''
do for [i = 1:k] {
    if (validos[i] > 0) {
        caixas = caixas . sprintf("dados index %d using (%d):2:(0.6) with boxplot linetype %d dashtype 1 linewidth 1, ", i - 1, i, estilo[i])
    }
}
plot @caixas \
     for [i = 1:k] dados index (i - 1) using (i + espalhar($0)):2 \
         with points linetype estilo[i] pointsize 0.55
