# Convergence: how the gap of the best solution found so far falls as a method
# spends evaluations, over all its runs. On top, every method's median in one
# panel, told apart by colour, dash and marker; below it, with two methods or
# more, one small panel per method with the band between its first and third
# quartiles and its median, the other methods' medians in light grey behind.
# Every panel has the same axes: evaluations on a log scale, the gap on a log
# scale too, with a gap of 0 (the optimum) on the bottom line, marked 0, a
# decade below the smallest gap above 0.
# The data file holds one block per method, blocks separated by two blank
# lines; '#' starts a comment. Each line is one point of the curve, evaluations
# ascending:
#
#   "method"  evaluations  q1  median  q3
#
#   method       the method's name, in double quotes (the same on every line of a block)
#   evaluations  evaluations of the objective spent so far, 1 or more
#   q1 median q3 quartiles over the runs of the gap, in percent, of the best
#                solution found within that many evaluations
#
#   gnuplot -e "dados='convergence.dat'; saida='convergence.png'" plots/convergence.gp
#   gnuplot -e "dados='convergence.dat'; formato='svg'; saida='convergence.svg'" plots/convergence.gp
#
# All variables are optional: dados defaults to convergence.dat, formato (png
# or svg) to png, saida to convergence.png or .svg, titulo to a title naming no instance.
# The methods' looks come from method_styles.gp, beside this script.

set encoding utf8
if (!exists("dados")) dados = 'convergence.dat'
if (!exists("formato")) formato = 'png'
if (!exists("saida")) saida = 'convergence.' . formato
if (!exists("titulo")) titulo = 'Convergência: gap do melhor até cada avaliação (mediana e quartis)'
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

# The smallest gap above 0 sets the bottom decade; 0 is drawn a decade lower.
menor(a, b) = a < b ? a : b
positivo(v) = v > 0 ? v : 1e300
stats dados using (menor(menor(positivo($3), positivo($4)), positivo($5))) nooutput name 'pos'
stats dados using 5 nooutput name 'alto'
tem_positivo = pos_min < 1e300
if (tem_positivo) {
    decada_baixa = floor(log10(pos_min))
    decada_alta = ceil(log10(alto_max))
    if (decada_alta <= decada_baixa) { decada_alta = decada_baixa + 1 }
    piso = 10.0 ** (decada_baixa - 1)
    topo = 10.0 ** decada_alta
} else {
    piso = 0
    topo = 1
}
y(v) = tem_positivo && v <= 0 ? piso : v
# Points before the first evaluation have no place on a log axis.
x(e) = e >= 1 ? e : NaN
# Markers every few points, each method shifted, so that curves lying on one
# another still show every method's marker.
passo = 6
marca(i, linha, v) = int(linha) % passo == (i - 1) % passo ? y(v) : NaN

paineis = k >= 2
colunas = k >= 3 ? 3 : k
linhas = paineis ? int(ceil(k / (colunas * 1.0))) : 0
alto_geral = 470
alto_painel = 270
largura = 1000
altura = alto_geral + linhas * alto_painel
if (formato eq 'svg') {
    set terminal svg size largura,altura dynamic enhanced font 'sans,12'
} else {
    set terminal pngcairo size largura,altura enhanced font 'sans,11'
}
set output saida

set logscale x
set autoscale xfix
set format x '10^{%T}'
set grid xtics ytics
if (tem_positivo) {
    set logscale y
    set yrange [piso : topo]
    salto = int(ceil((decada_alta - decada_baixa + 1) / 7.0))
    set ytics ('0' piso)
    do for [d = decada_baixa : decada_alta : salto] {
        set ytics add (sprintf('%g', 10.0 ** d) 10.0 ** d)
    }
} else {
    set yrange [0 : topo]
}

# Screen fractions of the general panel's frame and of the grid below it.
fundo_geral = linhas * alto_painel / (altura * 1.0)
set multiplot
set lmargin at screen 90.0 / largura
set rmargin at screen 1 - 190.0 / largura
set tmargin at screen 1 - 40.0 / altura
set bmargin at screen fundo_geral + 60.0 / altura
# The labels in another language, from the page; Portuguese by default.
if (!exists("rotulo_x")) rotulo_x = 'avaliações da função objetivo'
if (!exists("rotulo_quartis")) rotulo_quartis = 'quartis'
set title titulo noenhanced
set xlabel rotulo_x
set ylabel 'gap (%)'
set key outside right top noenhanced
set style fill transparent solid 0.18 noborder
if (paineis) {
    plot for [i = 1:k] dados index (i - 1) using (x($2)):(y($4)) with lines linetype estilo[i] notitle, \
         for [i = 1:k] dados index (i - 1) using (x($2)):(marca(i, $0, $4)) with points linetype estilo[i] notitle, \
         for [i = 1:k] NaN with linespoints linetype estilo[i] title nomes[i]
} else {
    plot dados index 0 using (x($2)):(y($3)):(y($5)) with filledcurves linetype estilo[1] title rotulo_quartis, \
         dados index 0 using (x($2)):(y($4)) with lines linetype estilo[1] notitle, \
         dados index 0 using (x($2)):(marca(1, $0, $4)) with points linetype estilo[1] notitle, \
         NaN with linespoints linetype estilo[1] title nomes[1]
}

if (paineis) {
    unset key
    unset xlabel
    unset ylabel
    set style fill transparent solid 0.3 noborder
    celula = (largura - 60.0) / colunas
    do for [i = 1:k] {
        coluna = (i - 1) % colunas
        linha = (i - 1) / colunas
        esquerda = 60.0 + coluna * celula
        topo_celula = fundo_geral - linha * alto_painel / (altura * 1.0)
        set lmargin at screen (esquerda + 45) / largura
        set rmargin at screen (esquerda + celula - 15) / largura
        set tmargin at screen topo_celula - 45.0 / altura
        set bmargin at screen topo_celula - (alto_painel - 20.0) / altura
        set title nomes[i] noenhanced textcolor lt estilo[i] font ',12'
        plot for [j = 1:k] dados index (j - 1) using (x($2)):(j == i ? NaN : y($4)) \
                 with lines linewidth 1 linecolor rgb '#d4d4d4' dashtype 1, \
             dados index (i - 1) using (x($2)):(y($3)):(y($5)) with filledcurves linetype estilo[i], \
             dados index (i - 1) using (x($2)):(y($4)) with lines linetype estilo[i], \
             dados index (i - 1) using (x($2)):(marca(i, $0, $4)) with points linetype estilo[i]
    }
}
unset multiplot
