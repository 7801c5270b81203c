# bash completion for velkar-cli. Commands and options are read from the program's own --help,
# so they stay those of the installed program.
_velkar_cli() {
    # Plain bash: the bash-completion package's helpers are not needed.
    local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD - 1]}"
    local -a words=("${COMP_WORDS[@]}")
    local cword=$COMP_CWORD

    local command="" i
    for ((i = 1; i < cword; i++)); do
        case "${words[i]}" in
            --port | --language | --output) ((i++)) ;;
            -*) ;;
            *)
                command="${words[i]}"
                break
                ;;
        esac
    done

    case "$prev" in
        --language)
            COMPREPLY=($(compgen -W "en zh" -- "$cur"))
            return
            ;;
        --output)
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
        --port)
            COMPREPLY=($(compgen -W "tcp: com: usb: lpt: queue:" -- "$cur"))
            compopt -o nospace
            return
            ;;
    esac

    local help
    if [[ -z $command ]]; then
        help="$("${words[0]}" --help 2>/dev/null)"
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$(sed -n 's/^  \(-h,\)\?\(--[a-z-]*\).*/\2/p' <<<"$help")" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$(sed -n '/^Subcommands:/,$ s/^  \([a-z0-9-]\+\) .*/\1/p' <<<"$help")" -- "$cur"))
        fi
        return
    fi

    help="$("${words[0]}" "$command" --help 2>/dev/null)"
    # An option of the command that takes a value: on/off, true/false or whatever is typed.
    if [[ $prev == --* ]] && grep -q "^  $prev TEXT" <<<"$help"; then
        if grep -q "^  $prev TEXT.*on or off" <<<"$help"; then
            COMPREPLY=($(compgen -W "on off" -- "$cur"))
        elif grep -q "^  $prev TEXT=\(true\|false\) " <<<"$help"; then
            COMPREPLY=($(compgen -W "true false" -- "$cur"))
        fi
        return
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--port --language --dry-run --output $(sed -n 's/^  \(-h,\)\?\(--[a-z0-9-]*\).*/\2/p' <<<"$help")" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}
complete -o filenames -F _velkar_cli velkar-cli
