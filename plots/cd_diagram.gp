# Critical-difference diagram: the methods on an axis of average rank over the
# instances (1 = best, on the left), a bar as long as the Nemenyi critical
# difference, and thick bars under the axis joining methods that the test does
# not tell apart. Reads the file that cd_diagram_data() (src/analysis/
# comparison_report.h) writes, three blocks separated by two blank lines:
#
#   index 0  one line:                          k  n  cd  alpha  groups
#            (k methods, n instances; cd = -1 when undefined, i.e. n < 2;
#             groups = the number of lines in index 2)
#   index 1  one line per method, best first:   "name"  average_rank
#   index 2  one line per group not told apart: first_rank  last_rank
#
#   gnuplot -e "dados='cd.dat'; saida='cd.png'" plots/cd_diagram.gp
#   gnuplot -e "dados='cd.dat'; formato='svg'; saida='cd.svg'" plots/cd_diagram.gp
#
# All three variables are optional: dados defaults to cd_diagram.dat, formato
# to png, saida to cd_diagram.png or cd_diagram.svg.
# Each method's connector and marker take its look from method_styles.gp,
# beside this script.

set encoding utf8
if (!exists("dados")) dados = 'cd_diagram.dat'
if (!exists("formato")) formato = 'png'
if (!exists("saida")) saida = 'cd_diagram.' . formato
if (formato ne 'png' && formato ne 'svg') print sprintf("formato deve ser png ou svg, não %s", formato); exit status 2

# One column at a time: stats on two columns of one line warns of a regression.
field(c) = sprintf("stats dados index 0 using %d nooutput", c)
eval field(1); k = int(STATS_min)
eval field(2); n = int(STATS_min)
eval field(3); cd = STATS_min
eval field(4); alpha = STATS_min
eval field(5); groups = int(STATS_min)
if (k < 1) print sprintf("Nenhum método em %s", dados); exit status 1
array nomes[k]
stats dados index 1 using (nomes[int($0) + 1] = strcol(1), $2) nooutput
pasta = ''
do for [c = 1:strlen(ARG0)] { if (ARG0[c:c] eq '/') { pasta = ARG0[1:c] } }
load pasta . 'method_styles.gp'

# Vertical layout, in plot units: the axis at 0 with the CD bar above it, the
# group bars just below, then one level per label, the best half on the left
# and the worst half on the right, outermost methods lowest.
half = int(ceil(k / 2.0))
group_step = 0.2
first_level = -0.35 - groups * group_step
level_step = 0.4
level(i) = (i < half) ? i : k - 1 - i
label_y(i) = first_level - level(i) * level_step
left_edge = 0.6
right_edge = (1 + cd > k ? 1 + cd : k) + 0.4
edge(i) = (i < half) ? left_edge : right_edge
group_y(g) = -0.2 - g * group_step
bottom = first_level - (half - 1) * level_step - 0.3
top = 1.2

height = int(80 + 75 * (top - bottom))
if (formato eq 'svg') {
    set terminal svg size 900,height dynamic enhanced font 'sans,12'
} else {
    set terminal pngcairo size 900,height enhanced font 'sans,11'
}
set output saida

unset border
unset xtics
unset ytics
unset key
set lmargin 20
set rmargin 20
set tmargin 2.5
set bmargin 0.5
set xrange [left_edge : right_edge]
set yrange [bottom : top]
# The titles in another language, from the page; Portuguese by default.
if (!exists("formato_titulo")) formato_titulo = "Postos médios em %d instâncias (Friedman); ligados: sem diferença pelo Nemenyi, alfa = %g"
if (!exists("formato_titulo_sem_dc")) formato_titulo_sem_dc = "Postos médios em %d instância(s); diferença crítica não definida (requer 2 instâncias)"
if (cd >= 0) {
    set title sprintf(formato_titulo, n, alpha)
} else {
    set title sprintf(formato_titulo_sem_dc, n)
}

# The rank axis with a tick at every whole rank and a short one halfway.
set arrow from 1, 0 to k, 0 nohead linewidth 1.5
do for [t = 1:k] {
    set arrow from t, 0 to t, 0.12 nohead linewidth 1.5
    set label sprintf("%d", t) at t, 0.3 center
    if (t < k) { set arrow from t + 0.5, 0 to t + 0.5, 0.06 nohead }
}

if (cd >= 0) {
    set arrow from 1, 0.75 to 1 + cd, 0.75 nohead linewidth 2
    set arrow from 1, 0.68 to 1, 0.82 nohead linewidth 2
    set arrow from 1 + cd, 0.68 to 1 + cd, 0.82 nohead linewidth 2
    set label sprintf("DC = %.2f", cd) at 1 + cd / 2, 0.98 center
}

name(i, r) = sprintf("%s (%.2f)", strcol(1), r)
group_bars = (groups > 0) ? \
    ", dados index 2 using ($1 - 0.06):(group_y($0)):($2 - $1 + 0.12):(0) with vectors nohead linewidth 5 linecolor rgb '#303030' dashtype 1" : ""

# One method per element (every picks its line), so that each takes its look.
plot for [i = 1:k] dados index 1 every ::(i - 1)::(i - 1) using 2:(0):(0):(label_y(i - 1)) \
         with vectors nohead linetype estilo[i] dashtype 1 linewidth 1.5, \
     for [i = 1:k] dados index 1 every ::(i - 1)::(i - 1) using 2:(label_y(i - 1)):(edge(i - 1) - $2):(0) \
         with vectors nohead linetype estilo[i] dashtype 1 linewidth 1.5, \
     for [i = 1:k] dados index 1 every ::(i - 1)::(i - 1) using 2:(label_y(i - 1)) with points linetype estilo[i] pointsize 1.2, \
     dados index 1 using (edge($0)):(label_y($0)):($0 < half ? name($0, $2) : "") with labels right offset -0.6,0, \
     dados index 1 using (edge($0)):(label_y($0)):($0 >= half ? name($0, $2) : "") with labels left offset 0.6,0 \
     @group_bars
