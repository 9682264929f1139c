# The look of each method, the same in every picture: a colour, a dash type
# and a marker, chosen by the method's place in the list of the known methods
# below (the order of the methods' table, src/methods/), never by its place in
# a batch's --methods. Loaded by the other scripts once they have read their
# methods' names:
#
#   k         the number of methods in the picture
#   nomes[k]  their names, in the order they are drawn
#
# and leaves estilo[k], the line type of each (set linetype: colour, dash,
# marker and width), for "linetype estilo[i]".
#
# The first eight colours are Okabe and Ito's palette for colour-blind readers
# in R's order, without its yellow (too faint for a line on white) and with
# its grey; the ninth and tenth are the wine and olive of Paul Tol's "muted"
# palette. Where two colours look alike to a reader, the dash and the marker
# still tell the methods apart. A name not in the list (a method added since)
# gets line type 11, 12, ... in the picture's order, with more of Tol's muted
# colours and then hues spread around the colour wheel, so it never takes
# another method's look.

conhecidos = 'descida1 descida2 randomica nao-ascendente tabu sa grasp ag vnd vns'
cores = '#E69F00 #56B4E9 #009E73 #CC79A7 #0072B2 #D55E00 #000000 #999999 #882255 #999933'
cores_extra = '#332288 #117733 #44AA99 #CC6677 #AA4499 #88CCEE #DDCC77'
tracos = '1 (12,5) (2,4) (12,4,2,4) (12,4,2,4,2,4) (6,4) (24,6) (24,5,2,5) (6,3,2,3,2,3) (24,5,6,5)'
marcas = '5 7 9 11 13 4 6 8 10 12'
marcas_extra = '14 15 1 2 3'

# The place of a name in conhecidos, 0 when it is not there.
lugar(nome) = (_achado = strstrt(' ' . conhecidos . ' ', ' ' . nome . ' '), \
    _achado == 0 ? 0 : words(substr(' ' . conhecidos . ' ', 1, _achado)) + 1)

array estilo[k]
_novos = 0
do for [_i = 1:k] {
    estilo[_i] = lugar(nomes[_i])
    if (estilo[_i] == 0) {
        _novos = _novos + 1
        estilo[_i] = words(conhecidos) + _novos
    }
}

do for [_t = 1:words(conhecidos)] {
    eval sprintf("set linetype %d linecolor rgb '%s' dashtype %s pointtype %s pointsize 0.8 linewidth 2", \
        _t, word(cores, _t), word(tracos, _t), word(marcas, _t))
}
do for [_j = 1:_novos] {
    _cor = _j <= words(cores_extra) ? word(cores_extra, _j) : \
        sprintf('#%06x', hsv2rgb((_j * 0.618034) - floor(_j * 0.618034), 0.75, 0.7))
    eval sprintf("set linetype %d linecolor rgb '%s' dashtype %s pointtype %s pointsize 0.8 linewidth 2", \
        words(conhecidos) + _j, _cor, word(tracos, (_j - 1) % words(tracos) + 1), \
        word(marcas_extra, (_j - 1) % words(marcas_extra) + 1))
}
