#!/usr/bin/env bash
# `vornst-admin repair` of a firm of N assets, each with both plans of 2024 (twelve rows of
# each kind) and eleven months written off (a book and a tax write-off per month, each in an
# accounting order): the process from its start, its checks of keys, write-off amounts,
# accumulated depreciation and plans, and their one save each. Prints wall time, CPU time and
# peak RSS; the time should grow in step with N.
#
#   bench/scripts/repair.sh BUILD_DIR [N ...]     (default N: 500 1000 2000)
#
# The firm's rows are written straight into its SQLite file in one transaction. Needs sqlite3
# and GNU time.
set -euo pipefail
build=${1:?build folder}
shift
if [[ $# -gt 0 ]]; then counts=("$@"); else counts=(500 1000 2000); fi
admin=$build/src/app/admin/vornst-admin
cli=$build/src/app/cli/vornst-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VORN_LOCK_DIR=$work/locks QT_QPA_PLATFORM=offscreen

fill() { # database N
    sqlite3 "$1" <<SQL
PRAGMA synchronous = OFF;
BEGIN;
WITH RECURSIVE n(a) AS (SELECT 1 UNION ALL SELECT a + 1 FROM n WHERE a < $2)
INSERT INTO F00004ST (ID, OKRESLENIE, NUMER_EWID, KRST, KOD, METODA_AMORT, STAWKA,
  POD_METODA_AMORT, POD_STAWKA, DATA_NABYCIA, DATA_PRZYJ, WART_ZAKT, WARTOSC_POCZ,
  POD_WARTOSC_ZAKT, ZAKTUAL_UMORZ, DOTYCHCZAS_UMORZ, POD_ZAKTUAL_UMORZ, POD_DOT_UMORZ,
  KWOTABOB, KWOTABOP)
SELECT a, 'Środek trwały nr ' || a, 'ST/' || a, '491', 'P', 'L', 10, 'L', 10, '2023-12-20',
  '2023-12-20', 12000, 12000, 12000, 1100, 1100, 1100, 1100, 0, 0 FROM n;
INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, DATA2)
  SELECT ID * 100, ID, 1, '2023-12-20', '2023-12-20' FROM F00004ST;
WITH RECURSIVE m(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM m WHERE k < 11)
INSERT INTO F00007ST (ID, ID_SRODKA, TYP, DATA1, KWOTA1, LONG2, KOMENTARZ)
  SELECT ID * 100 + k * 2 + t - 4, ID, t, date('2024-01-01', '+' || k || ' months', '-1 day'),
    100, k, 'Umorzenie miesięczne'
  FROM F00004ST, m, (SELECT 4 AS t UNION ALL SELECT 5);
WITH RECURSIVE m(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM m WHERE k < 11)
INSERT INTO F00008ST (ID, ZAKSIEGOWANE) SELECT k, 'N' FROM m;
INSERT INTO F00009ST (ID, IDPK, IDWYD, KWOTA)
  SELECT ID, LONG2, ID, KWOTA1 FROM F00007ST WHERE TYP IN (4, 5);
WITH RECURSIVE m(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM m WHERE k < 12)
INSERT INTO F00006ST (ID, ID_SRODKA, ROK, MIESIAC, KWOTA, RODZAJ_AMORT, UMORZENIE)
  SELECT (S.ID - 1) * 24 + k * 2 + r.i, S.ID, 2024, k, 100, r.c,
    CASE WHEN k <= 11 THEN 'T' ELSE 'U' END
  FROM F00004ST S, m, (SELECT 0 AS i, 'B' AS c UNION ALL SELECT 1, 'P') r;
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
    "$cli" --root "$root" --firm 1 year add --rok 2024 --start 01-01-2024 --end 31-12-2024 \
        >/dev/null
    fill "$(find "$root" -name firm.sqlite | head -1)" "$n"
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$admin" repair 1 >"$work/out" \
        2>"$work/err" || { cat "$work/err" "$work/out" >&2; exit 1; }
    read -r wall user sys rss <"$work/time"
    printf '%6s assets  repair %8.2f s wall %8.2f s CPU %8.1f MB peak\n' "$n" "$wall" \
        "$(echo "$user + $sys" | bc)" "$(echo "scale=1; $rss / 1024" | bc)"
done
