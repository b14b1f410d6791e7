# Reading a desktop entry as a desktop does. Source it.

# desktop_unescape STRING: the value with the string escapes (\s \n \t \r \\) undone.
desktop_unescape() {
    local s=$1 out='' c
    while [[ -n "$s" ]]; do
        c=${s:0:1} s=${s:1}
        if [[ $c == '\' ]]; then
            c=${s:0:1} s=${s:1}
            case $c in
            s) c=' ' ;;
            n) c=$'\n' ;;
            t) c=$'\t' ;;
            r) c=$'\r' ;;
            esac
        fi
        out+=$c
    done
    printf '%s' "$out"
}

# desktop_key FILE KEY: the unescaped value of KEY in the [Desktop Entry] group; fails without one.
desktop_key() {
    local line
    # A dot after the value keeps its trailing spaces through the command substitution.
    line=$(awk -v key="$2" '/^\[/ {group = $0; next}
        group == "[Desktop Entry]" && index($0, key "=") == 1 {
            print substr($0, length(key) + 2) "."; found = 1; exit
        }
        END {exit !found}' "$1") || return 1
    desktop_unescape "${line%.}"
}

# desktop_command FILE: sets `command` to the words of the Exec key, with their quoting undone.
desktop_command() {
    local exec word='' inword=0 quoted=0 c
    exec=$(desktop_key "$1" Exec) || return 1
    command=()
    while [[ -n "$exec" ]]; do
        c=${exec:0:1} exec=${exec:1}
        if ((quoted)); then
            if [[ $c == '\' ]]; then
                c=${exec:0:1} exec=${exec:1}
            elif [[ $c == '"' ]]; then
                quoted=0
                continue
            fi
            word+=$c
        elif [[ $c == ' ' ]]; then
            ((inword)) && command+=("${word//%%/%}")
            word='' inword=0
        elif [[ $c == '"' ]]; then
            quoted=1 inword=1
        else
            word+=$c inword=1
        fi
    done
    ((quoted)) && { echo "unterminated quote in Exec of $1" >&2; return 1; }
    ((inword)) && command+=("${word//%%/%}")
    return 0
}
