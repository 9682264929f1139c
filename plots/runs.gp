# The objective of every run of every method, from the CSV that
# mochila-experimentos --csv writes (method,seed,start,fo,peso,feasible,seconds),
# with the exact optimum that its table prints drawn as a line.
#
#   gnuplot -e "csv='runs.csv'; otimo=367; saida='runs.png'" plots/runs.gp
#   gnuplot -e "dados='runs.csv'; otimo=367; formato='svg'; saida='runs.svg'" plots/runs.gp
#
# otimo is required. The file is csv, or dados as the report names it (default
# runs.csv); formato is png (the default) or svg; saida defaults to runs.png or .svg.
# The methods' looks come from method_styles.gp, beside this script.

set encoding utf8
if (!exists("csv") && exists("dados")) csv = dados
if (!exists("csv")) csv = 'runs.csv'
if (!exists("formato")) formato = 'png'
if (!exists("saida")) saida = 'runs.' . formato
if (formato ne 'png' && formato ne 'svg') print sprintf("formato deve ser png ou svg, não %s", formato); exit status 2
if (!exists("otimo")) print "Defina o ótimo: gnuplot -e \"otimo=VALOR\" plots/runs.gp"; exit status 2

# The methods in the order of the file, which is the order they were run in.
metodos = system(sprintf("awk -F, 'NR > 1 && !visto[$1]++ { printf \"%%s \", $1 }' '%s'", csv))
total = words(metodos)
if (total == 0) print sprintf("Nenhuma execução em %s", csv); exit status 1
k = total
array nomes[k]
do for [i = 1:k] { nomes[i] = word(metodos, i) }
pasta = ''
do for [c = 1:strlen(ARG0)] { if (ARG0[c:c] eq '/') { pasta = ARG0[1:c] } }
load pasta . 'method_styles.gp'

if (formato eq 'svg') {
    set terminal svg size 1100,600 dynamic enhanced font 'sans,12'
} else {
    set terminal pngcairo size 1100,600 enhanced font 'sans,11'
}
set output saida
# The texts in another language, from the page; Portuguese by default.
if (!exists("formato_titulo")) formato_titulo = 'Função objetivo de cada execução por método (ótimo = %d)'
if (!exists("rotulo_y")) rotulo_y = 'função objetivo'
if (!exists("rotulo_otimo")) rotulo_otimo = 'ótimo'
set title sprintf(formato_titulo, otimo)
set ylabel rotulo_y
set grid ytics
set key bottom right
set datafile separator comma
set xrange [0.4:total + 0.6]
set xtics () nomirror rotate by -25
do for [i = 1:total] {
    set xtics add (word(metodos, i) i)
}
set offsets 0, 0, graph 0.05, graph 0.05

# Runs are spread a little sideways by seed so that equal results stay visible
# as a column rather than a single dot.
espalhar(seed) = ((int(seed) % 30) / 29.0 - 0.5) * 0.5

plot for [i = 1:total] csv skip 1 \
         using (i + espalhar($2)):(strcol(1) eq word(metodos, i) ? $4 : NaN) \
         with points linetype estilo[i] pointsize 0.8 notitle, \
     otimo with lines linewidth 1.5 dashtype 2 linecolor rgb '#505050' title rotulo_otimo
