# bash completion for velkar-cli. Commands and options are read from the program's own --help,
# and the values an option takes (list entries, on/off, the ports of this computer) from the
# program itself, so they stay those of the installed program.
_velkar_cli() {
    # Plain bash: the bash-completion package's helpers are not needed.
    local -a words
    local cword
    # The line split at blanks only: bash also splits words at ':', which port arguments hold.
    if [[ -n ${COMP_LINE-} ]]; then
        local line="${COMP_LINE:0:COMP_POINT}"
        read -ra words <<<"$line"
        [[ -z $line || $line == *[[:space:]] ]] && words+=("")
        cword=$((${#words[@]} - 1))
    else
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    fi
    local cur="${words[cword]}" prev=""
    ((cword > 0)) && prev="${words[cword - 1]}"
    local program="${words[0]}"

    local command="" i
    for ((i = 1; i < cword; i++)); do
        case "${words[i]}" in
            --port | --language | --output | --timeout) ((i++)) ;;
            -*) ;;
            *)
                command="${words[i]}"
                break
                ;;
        esac
    done

    case "$prev" in
        --port | --language)
            _velkar_cli_reply "$("$program" __complete "" "$prev" 2>/dev/null)"
            return
            ;;
        --output)
            COMPREPLY=($(compgen -f -- "$cur") $(compgen -W "-" -- "$cur"))
            return
            ;;
        --timeout) return ;;
    esac

    local help values
    if [[ -z $command ]]; then
        if [[ $prev == --* ]]; then
            values="$("$program" __complete "" "$prev" 2>/dev/null)"
        elif [[ $cur == -* ]]; then
            help="$("$program" --help 2>/dev/null)"
            values="$(sed -n 's/^  \(-h,\|-V,\)\?\(--[a-z-]*\).*/\2/p' <<<"$help")"
        else
            help="$("$program" --help 2>/dev/null)"
            values="$(sed -n '/^Subcommands:/,$ s/^  \([a-z0-9-]\+\) .*/\1/p' <<<"$help")"
        fi
        _velkar_cli_reply "$values"
        return
    fi

    help="$("$program" "$command" --help 2>/dev/null)"
    # An option that takes a value: the values the program lists for it, if any.
    if [[ $prev == --* ]] && grep -q "^  $prev [^ ]" <<<"$help"; then
        _velkar_cli_reply "$("$program" __complete "$command" "$prev" 2>/dev/null)"
        return
    fi
    if [[ $cur == -* ]]; then
        values="--port --language --timeout --quiet --dry-run --output"
        values+=" $(sed -n 's/^  \(-h,\)\?\(--[a-z0-9-]*\).*/\2/p' <<<"$help")"
        _velkar_cli_reply "$values"
        return
    fi
    values="$("$program" __complete "$command" "" 2>/dev/null)"
    if [[ -n $values ]]; then
        _velkar_cli_reply "$values"
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}

# COMPREPLY from the words that start with $cur. Where bash took ':' as a word break it replaces
# only what follows the last ':', so the replies drop what comes before it.
_velkar_cli_reply() {
    # Each once: a command's option may share its name with one of the program's.
    COMPREPLY=($(compgen -W "$1" -- "$cur" | awk '!seen[$0]++'))
    if [[ $cur == *:* && ${COMP_WORDBREAKS-} == *:* ]]; then
        local before="${cur%"${cur##*:}"}" k
        local -a rest=()
        for k in "${COMPREPLY[@]}"; do
            # What is typed already, e.g. "queue:" itself, is no reply.
            [[ -n ${k#"$before"} ]] && rest+=("${k#"$before"}")
        done
        COMPREPLY=("${rest[@]}")
    fi
    # A kind of port is only the start of a port argument.
    if [[ ${#COMPREPLY[@]} -ge 1 && ${COMPREPLY[0]} == *: ]]; then
        compopt -o nospace 2>/dev/null
    fi
    return 0
}
complete -o filenames -F _velkar_cli velkar-cli
