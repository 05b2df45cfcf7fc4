#!/usr/bin/env bash
# The run command on a fresh home folder: creates the database, the settings and
# the administrator, and starts Veltora; a second run uses the same database.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" QT_QPA_PLATFORM=offscreen
unset VTS_REGISTRY_DIR VTS_SETTINGS_DIR XDG_DATA_HOME XDG_CONFIG_HOME

first="$(VTS_RUN_ONCE=1 "$root/scripts/run" 2>&1)" || { echo "$first"; echo "first run failed"; exit 1; }
password="$(printf '%s\n' "$first" | sed -n 's/^  Password:   //p')"
[ -n "$password" ] || { echo "$first"; echo "no password printed"; exit 1; }

for said in "run: creating a new database" "run: starting veltora"; do
  printf '%s\n' "$first" | grep -q "$said" || { echo "$first"; echo "first run did not say: $said"; exit 1; }
done

db="$home/.local/share/VTS/data/Veltora.MDB"
[ -f "$db" ] || { echo "no database at $db"; exit 1; }
version="$(sqlite3 "$db" 'select ad_version from admin')"
[ "$version" = "2.4.15.0" ] || { echo "schema version $version"; exit 1; }
digest="$(printf '%s' "$password" | md5sum | cut -d' ' -f1)"
# The text columns compare with the suite's own collation, which the sqlite3 shell lacks.
admins="$(sqlite3 "$db" "select count(*) from takers where ta_username = 'admin' collate binary and ta_usertype = 1 and ta_password = '$digest' collate binary")"
[ "$admins" = "1" ] || { echo "administrator missing or with another password"; exit 1; }
grep -q 'DBType=1' "$home/.config/VTS/HKEY_LOCAL_MACHINE.reg" || { echo "settings not written"; exit 1; }

second="$(VTS_RUN_ONCE=1 "$root/scripts/run" 2>&1)" || { echo "$second"; echo "second run failed"; exit 1; }
if printf '%s\n' "$second" | grep -q 'Password:'; then
  echo "second run made a new database"; exit 1
fi
# An unknown program is refused by name.
for p in nosuchprogram; do
  rc=0; out="$("$root/scripts/run" "$p" 2>&1)" || rc=$?
  [ "$rc" = 2 ] && printf '%s\n' "$out" | grep -q "$p" || { echo "$out"; echo "run $p: exit $rc"; exit 1; }
done
third="$(VTS_RUN_ONCE=1 "$root/scripts/run" veltora 2>&1)" || { echo "$third"; echo "run veltora failed"; exit 1; }
printf '%s\n' "$third" | grep -q "run: starting veltora" || { echo "$third"; echo "run veltora started something else"; exit 1; }
reports="$(VTS_RUN_ONCE=1 "$root/scripts/run" vlreports 2>&1)" || { echo "$reports"; echo "run vlreports failed"; exit 1; }
printf '%s\n' "$reports" | grep -q "run: starting vlreports" || { echo "$reports"; echo "run vlreports started something else"; exit 1; }

rizode="$(VTS_RUN_ONCE=1 "$root/scripts/run" rizode 2>&1)" || { echo "$rizode"; echo "run rizode failed"; exit 1; }
printf '%s\n' "$rizode" | grep -q "run: starting rizode" || { echo "$rizode"; echo "run rizode started something else"; exit 1; }

echo "run command: database, settings and administrator made once; Veltora started twice, VLReports and Rizode once"
