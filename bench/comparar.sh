#!/usr/bin/env bash
# The bench of two build folders side by side: their bench programs run in turn, round after round,
# so that both meet the same spells of a busy machine, and their pair tables are printed together.
#
#   bench/comparar.sh [-r ROUNDS] [-f FILTER] [-c CPUS] [-o FOLDER] BUILD_A BUILD_B
#
# BUILD_A and BUILD_B are build folders (what `make` builds into, e.g. build and
# ../base-b6a0066/build) whose zeriva_bench is built (`make bench` builds it; so does
# `cmake --build BUILD --target zeriva_bench`). Each round runs A's bench, then B's, under one Xvfb
# as `make bench` does; three rounds unless -r says otherwise.
#   -f FILTER  only the cases whose names match (the bench's --benchmark_filter), e.g. 'Completa_Abrir'
#   -c CPUS    pins both benches to these processors (taskset -c), e.g. 8-11
#   -o FOLDER  keeps each run's whole output there (a-1.txt, b-1.txt, ...); else a temporary folder
#
# For every row of the pair table it prints the ratio each build gave in each round and the median
# of those, then the median over the rounds of A's figure over B's figure (each round's two runs
# side by side): 1.10 means A's figure was 10 % larger than B's. For a time that is A 10 % slower;
# for the rows marked (throughput) their figures are times as well, so the same reading holds.
set -euo pipefail

rondas=3
filtro=
cpus=
salida=
while getopts "r:f:c:o:h" op; do
    case $op in
    r) rondas=$OPTARG ;;
    f) filtro=$OPTARG ;;
    c) cpus=$OPTARG ;;
    o) salida=$OPTARG ;;
    *) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if [ $# -ne 2 ]; then
    sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
a=$(cd "$1" && pwd)
b=$(cd "$2" && pwd)
for d in "$a" "$b"; do
    [ -x "$d/bench/zeriva_bench" ] || { echo "no bench program in $d/bench (build the zeriva_bench target)" >&2; exit 1; }
done
if [ -z "$salida" ]; then
    salida=$(mktemp -d)
    trap 'rm -rf "$salida"' EXIT
fi
mkdir -p "$salida"

ejecutar() {  # build folder, output file
    local fijar=()
    [ -n "$cpus" ] && fijar=(taskset -c "$cpus")
    local args=()
    [ -n "$filtro" ] && args=(--benchmark_filter="$filtro")
    # The run's own folder: the bench writes its program folder copies under the temporary folder.
    (cd "$1" && "${fijar[@]}" xvfb-run -a -s "-screen 0 1600x1000x24" "$1/bench/zeriva_bench" "${args[@]}") >"$2" 2>&1 ||
        echo "(the bench of $1 ended with an error; see $2)" >&2
}

for ((r = 1; r <= rondas; r++)); do
    echo "round $r of $rondas: A ($a)" >&2
    ejecutar "$a" "$salida/a-$r.txt"
    echo "round $r of $rondas: B ($b)" >&2
    ejecutar "$b" "$salida/b-$r.txt"
done

python3 - "$salida" "$rondas" "$a" "$b" <<'EOF'
import re, statistics, sys

carpeta, rondas, a, b = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
# A row of the pair table: the title, the figure and the reference with their units, the ratio and
# the bound.
numero, unidad = r"([-+0-9.e]+)", r"(ms|MB|x|s|us)"
fila = re.compile(rf"^(.*?)\s+{numero} {unidad}\s+{numero} {unidad}\s+([-0-9.]+)  (.*)$")

def tabla(nombre):
    filas, dentro = {}, False
    for l in open(nombre, encoding="utf-8", errors="replace"):
        l = l.rstrip("\n")
        if l.startswith("pair "):
            dentro = True
            continue
        m = fila.match(l) if dentro else None
        if m:
            filas[m.group(1).rstrip()] = (float(m.group(2)), float(m.group(4)), float(m.group(6)), m.group(7))
    return filas

ta = [tabla(f"{carpeta}/a-{r}.txt") for r in range(1, rondas + 1)]
tb = [tabla(f"{carpeta}/b-{r}.txt") for r in range(1, rondas + 1)]
orden = []
for t in ta + tb:
    for k in t:
        if k not in orden:
            orden.append(k)

def cifras(ts, k, i):
    return [t[k][i] for t in ts if k in t]

def texto(v):
    return " ".join(f"{x:5.2f}" for x in v) if v else "-"

print(f"A = {a}\nB = {b}\n")
ancho = max([len(k) for k in orden] + [10])
print(f"{'pair':<{ancho}}  {'A ratio per round':>{6 * rondas}} {'med':>5}  {'B ratio per round':>{6 * rondas}} {'med':>5}  {'A/B':>5}  bound")
for k in orden:
    ra, rb = cifras(ta, k, 2), cifras(tb, k, 2)
    # A's figure over B's, round by round, where both rounds gave the row.
    ab = [x[k][0] / y[k][0] for x, y in zip(ta, tb) if k in x and k in y and y[k][0] > 0]
    cota = next((t[k][3] for t in ta + tb if k in t), "-")
    cota = re.sub(r"\s+(ok|MISSED)$", "", cota)
    print(f"{k:<{ancho}}  {texto(ra):>{6 * rondas}} {statistics.median(ra) if ra else 0:5.2f}  "
          f"{texto(rb):>{6 * rondas}} {statistics.median(rb) if rb else 0:5.2f}  "
          f"{statistics.median(ab) if ab else 0:5.2f}  {cota}")
EOF
