#!/usr/bin/env bash
# Counts the commits and disk syncs of acceptance and plan determination over N assets of a
# fresh SQLite firm: `strace -f` of each command, its fsync/fdatasync calls and the journal
# files it creates (one per write transaction in the rollback-journal mode), as "syncs/journals".
#
#   bench/scripts/commit-counts.sh BUILD_DIR [N ...]     (default N: 100 500)
#
# Needs strace. The figures should not grow with N.
set -euo pipefail
build=${1:?build folder}
shift
if [[ $# -gt 0 ]]; then counts=("$@"); else counts=(100 500); fi
cli=$build/src/app/cli/vornst-cli
admin=$build/src/app/admin/vornst-admin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VORN_LOCK_DIR=$work/locks VORN_REGISTRY_DIR=$work/registry
mkdir -p "$VORN_LOCK_DIR" "$VORN_REGISTRY_DIR"

syncs() { # program args...: prints "syncs/journals"
    local log=$work/strace.log
    strace -f -o "$log" -e trace=fsync,fdatasync,openat "$@" >/dev/null 2>"$work/err" ||
        { cat "$work/err" >&2; return 1; }
    local s j
    s=$(grep -cE '(fsync|fdatasync)\(' "$log" || true)
    j=$(grep -E 'openat\(.*-journal".*O_CREAT' "$log" | grep -vc ENOENT || true)
    printf '%s/%s' "$s" "$j"
}

printf '%8s %28s %28s\n' assets "accept: syncs/journals" "plan determine: syncs/journals"
for n in "${counts[@]}"; do
    root=$work/root-$n
    export VORN_REGISTRY_DIR=$work/registry-$n
    mkdir -p "$VORN_REGISTRY_DIR"
    "$admin" init "$root" >/dev/null
    "$admin" firm add 1 "Pomiar" >/dev/null
    "$admin" user add JAN "Jan Nowak" --rights 41 --admin >/dev/null
    "$admin" grant --user JAN --firm 1 --rights all >/dev/null
    run=("$cli" --root "$root" --firm 1)
    "${run[@]}" year add --rok 2024 --start 01-01-2024 --end 31-12-2024 >/dev/null
    "${run[@]}" tree add places --parent 0 --name Hala --analytic 1 >/dev/null
    csv=$work/assets-$n.csv
    echo "OKRESLENIE;NUMER_EWID;DATA_NABYCIA;DATA_PRZYJ;WARTOSC_POCZ;STAWKA;POCZ_AMORTYZACJI;POCZ_AMORT_R;IDUZYT" >"$csv"
    for ((i = 1; i <= n; i++)); do
        echo "Środek $i;ST/$i;10-02-2024;10-02-2024;12000,00;10;01-03-2024;01-03-2024;1" >>"$csv"
    done
    "${run[@]}" --year 2024 asset import "$csv" >/dev/null
    ids=$(seq -s ' ' 1 "$n")
    # shellcheck disable=SC2086
    a=$(syncs "${run[@]}" --year 2024 asset accept $ids --date 10-02-2024)
    # shellcheck disable=SC2086
    p=$(syncs "${run[@]}" --year 2024 plan determine $ids)
    printf '%8s %28s %28s\n' "$n" "$a" "$p"
done
