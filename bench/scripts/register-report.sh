#!/usr/bin/env bash
# The register of fixed assets (`vornst-cli report register`) of a firm of N accepted assets,
# each with its book plan of 2024 (twelve rows, January and February written off) and two
# write-offs, as the user runs it: the process from its start, the list of the year read, the
# report check, the rows read a batch at a time and the file written. Beside it, the raw read
# of the same rows by sqlite3 itself. Prints wall time, CPU time and peak RSS of each.
#
#   bench/scripts/register-report.sh BUILD_DIR [N ...]     (default N: 10000)
#
# The firm's rows are written straight into its SQLite file in one transaction, as the
# register benchmark (bench/RegisterBench.cpp) writes them. Needs sqlite3 and GNU time.
set -euo pipefail
build=${1:?build folder}
shift
if [[ $# -gt 0 ]]; then counts=("$@"); else counts=(10000); fi
cli=$build/src/app/cli/vornst-cli
admin=$build/src/app/admin/vornst-admin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VORN_LOCK_DIR=$work/locks QT_QPA_PLATFORM=offscreen

measure() { # label program args...: prints "label wall s, CPU s, peak MB"
    local label=$1
    shift
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
        { cat "$work/err" >&2; return 1; }
    read -r wall user sys rss <"$work/time"
    printf '%-26s %8.2f s wall %8.2f s CPU %8.1f MB peak\n' "$label" "$wall" \
        "$(echo "$user + $sys" | bc)" "$(echo "scale=1; $rss / 1024" | bc)"
}

fill() { # database N: the assets, their events and plan rows
    sqlite3 "$1" <<SQL
PRAGMA synchronous = OFF;
BEGIN;
WITH RECURSIVE n(a) AS (SELECT 1 UNION ALL SELECT a + 1 FROM n WHERE a < $2)
INSERT INTO F00004ST (ID, OKRESLENIE, NUMER_EWID, KRST, KOD, METODA_AMORT, STAWKA,
  WSPOLCZYNNIK, CZESTOTL_ODPISOW, MIESIACE_UZYTK, POCZ_AMORTYZACJI, DATA_NABYCIA, DATA_PRZYJ,
  WART_ZAKT, WARTOSC_POCZ, ZAKTUAL_UMORZ, ODPISY_AKT, KWOTABOB)
SELECT a, 'Środek trwały nr ' || a, 'ST/' || a, '491', 'P', 'L', 10, 1, 'M', 4095,
  '2023-01-01', '2022-12-20', '2022-12-20', 1200.0 + (a % 1000) * 12.0,
  1200.0 + (a % 1000) * 12.0, (1200.0 + (a % 1000) * 12.0) / 120 * 14, 0, 0 FROM n;
INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, DATA2)
  SELECT ID * 4 - 3, ID, 1, '2022-12-20', '2022-12-20' FROM F00004ST;
INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, LONG3, KWOTA12)
  SELECT ID * 4 - 2, ID, 2, '2024-01-02', 2024, WART_ZAKT / 120 * 24 FROM F00004ST;
INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, KWOTA1, KWOTA4)
  SELECT ID * 4 - 1, ID, 4, '2024-01-31', WART_ZAKT / 120, WART_ZAKT / 120 * 13 FROM F00004ST;
INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, KWOTA1, KWOTA4)
  SELECT ID * 4, ID, 4, '2024-02-29', WART_ZAKT / 120, WART_ZAKT / 120 * 14 FROM F00004ST;
WITH RECURSIVE m(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM m WHERE k < 12)
INSERT INTO F00006ST (ID, ID_SRODKA, ROK, MIESIAC, KWOTA, RODZAJ_AMORT, UMORZENIE,
  ID_WYDARZENIE)
  SELECT (S.ID - 1) * 12 + k, S.ID, 2024, k, S.WART_ZAKT / 120, 'B',
    CASE WHEN k <= 2 THEN 'T' ELSE 'U' END, S.ID * 4 - 2 FROM F00004ST S, m;
COMMIT;
SQL
}

for n in "${counts[@]}"; do
    root=$work/root-$n
    export VORN_REGISTRY_DIR=$work/registry-$n
    mkdir -p "$VORN_REGISTRY_DIR" "$VORN_LOCK_DIR"
    "$admin" init "$root" >/dev/null
    "$admin" firm add 1 "Pomiar" >/dev/null
    "$admin" user add JAN "Jan Nowak" --rights 41 --admin >/dev/null
    "$admin" grant --user JAN --firm 1 --rights all >/dev/null
    run=("$cli" --root "$root" --firm 1)
    "${run[@]}" year add --rok 2024 --start 01-01-2024 --end 31-12-2024 >/dev/null
    db=$(find "$root" -name firm.sqlite | head -1)
    fill "$db" "$n"
    echo "== $n assets"
    measure "raw read (sqlite3)" sqlite3 "$db" \
        "SELECT * FROM F00004ST; SELECT * FROM F00007ST; SELECT * FROM F00006ST;"
    measure "report register --pdf" "${run[@]}" --year 2024 report register --kind B \
        --pdf "$work/ewidencja.pdf"
    measure "report register --xlsx" "${run[@]}" --year 2024 report register --kind B \
        --xlsx "$work/ewidencja.xlsx"
done
