#!/usr/bin/env bash
# Windows' own INI functions under Wine, as the peer the game's gerapon.ini is checked against:
# Wine runs as Japanese Windows (code page 932), writes INI files in Shift-JIS with CR LF, and
# reads back both what it wrote and a file written here byte by byte.
# Usage: wine_ini.sh INI_PROBE.exe REPOSITORY
. "$(dirname "$0")/../support/check.sh"
probe=$1
repo=$2
need /usr/lib/wine/wine64 localedef iconv
run() { "$repo/scripts/wine-run" "$probe" "$@"; }

start_case "code pages"
pages=$(run codepages) || fail "ini_probe codepages failed"
[[ $pages == "ansi=932 oem=932" ]] || fail "code pages: $pages, not 932"

start_case "written and read back"
dir=$(scratch_dir)
ini=$dir/probe.ini
run write "$ini" Bounds Form1.Bounds "0,1,2,10,20,300,400,ｹﾞﾗﾎﾟﾝ,日本語" ||
    fail "ini_probe write failed"
expected=$(printf '[Bounds]\r\nForm1.Bounds=0,1,2,10,20,300,400,ｹﾞﾗﾎﾟﾝ,日本語\r\n' |
    iconv -f UTF-8 -t CP932 | od -An -tx1)
[[ $(od -An -tx1 "$ini") == "$expected" ]] ||
    fail "the file is not the Shift-JIS CR LF lines: $(od -c "$ini")"
value=$(run read "$ini" bounds form1.bounds) || fail "ini_probe read failed"
[[ $value == "0,1,2,10,20,300,400,ｹﾞﾗﾎﾟﾝ,日本語" ]] || fail "read back: $value"

start_case "written here, read there"
printf '[Other]\r\nKey=x\r\n\r\n[Bounds]\r\nForm1.Bounds=5,6,7,ｹﾞﾗﾎﾟﾝ\r\nLast=y' |
    iconv -f UTF-8 -t CP932 >"$ini"
value=$(run read "$ini" Bounds Form1.Bounds) || fail "ini_probe read failed"
[[ $value == "5,6,7,ｹﾞﾗﾎﾟﾝ" ]] || fail "read: $value"
value=$(run read "$ini" Bounds Last) || fail "ini_probe read of a last line without CR LF failed"
[[ $value == y ]] || fail "read: $value"
if run read "$ini" Bounds Missing 2>/dev/null; then
    fail "a missing key was found"
fi
