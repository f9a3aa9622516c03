# bash completion for brenvola-image: commands, options, setting names for
# -s and image files.

_brenvola_image() {
    local cur prev words cword
    _init_completion -n = || return

    local commands="show check set diff"
    local settings="Serv0= Serv1= Serv2= Serv3= Port0= Port1= Port2= Port3= Dns= Pin= User= Senha= Ilive= TempoPgm= Pgm= E1= E2= Band= Apn= Mode="

    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
        show | check | set | diff)
            command=${words[i]}
            break
            ;;
        esac
    done

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--help --version" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    case $prev in
    --profile)
        COMPREPLY=($(compgen -W "-" -- "$cur"))
        _filedir json
        return
        ;;
    -s | --set)
        compopt -o nospace
        COMPREPLY=($(compgen -W "$settings" -- "$cur"))
        return
        ;;
    esac

    if [[ $cur == -* ]]; then
        local options="--help"
        case $command in
        show) options+=" --json --secrets" ;;
        set) options+=" --profile -s --set --create" ;;
        diff) options+=" --secrets" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    _filedir
}
complete -F _brenvola_image brenvola-image
