#!/usr/bin/env bash
# The bash completion offers the program's own commands, options and values, from the line as
# bash hands it over (COMP_LINE, with ':' among the word breaks).
set -u
source "$1"
cli="$2"
fail=0
COMP_WORDBREAKS=$' \t\n"\'><=;|&(:'
expect() {
    local want="$1"
    shift
    COMP_WORDS=("$cli" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _velkar_cli
    if [[ "${COMPREPLY[*]}" != "$want" ]]; then
        echo "FAIL: [$*] gave [${COMPREPLY[*]}], wanted [$want]"
        fail=1
    fi
}
expect "ethernet" et
expect "dump-profile" --port tcp:h dum
expect "--speed" --port tcp:h ethernet --sp
expect "en zh" --language ""
expect "on off" wifi --airkiss ""
expect "true false" basic --buzzer ""
expect "--dry-run" --d
expect "--timeout" search --ti
expect "--porcelain" ports --porc
expect "--version" --vers
# Every option's choices: a list's entries by name, the code pages by their plain names.
expect "auto 100m-full 100m-half 10m-full 10m-half" --dry-run ethernet --speed ""
expect "115200 1125000" basic --baud 11
expect "cp860 cp863 cp865 cp866 cp862 cp864" basic --code-page cp86
expect "iso-8859-1 iso-8859-15" vtb --code-page iso-8859-1
expect "none odd even" basic --parity ""
expect "all" logo-print ""
expect "basic" help ba
expect "-" --output -
# The kinds of port (the ports themselves are tried with a print system's queues).
expect "tcp:" --port tc
expect "/dev/null" --port tcp:127.0.0.1 --output /dev/nul
[ $fail = 0 ] && echo "completion: all cases passed"
exit $fail
