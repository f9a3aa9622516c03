# bash completion for brenvola-image: commands, options, setting names for
# -s (in any letter case), the values of lists and of Mode after KEY=, and
# image files.

# The values of a setting (its name in lower case), one per line.
_brenvola_image_values() {
    case $1 in
    pgm) printf '%s\n' "Pulso" "Retenção" ;;
    e1 | e2) printf '%s\n' "Evento ao fechar" "Evento ao abrir" ;;
    band) printf '%s\n' "PGSM" "DCS" "PCS" "EGSM DCS (Outras)" "GSM850 PCS (Vivo)" ;;
    mode) printf '%s\n' on off ;;
    esac
}

# KEY=VALUE for -s: setting names, then the values of KEY.
_brenvola_image_setting() {
    local cur=$1 settings=$2 name item
    COMPREPLY=()
    if [[ $cur == *=* ]]; then
        local key=${cur%%=*} value=${cur#*=}
        value=${value//\\/} # typed escapes
        while IFS= read -r item; do
            [[ ${item,,} == "${value,,}"* ]] || continue
            item=$(sed 's/[ ()]/\\&/g' <<<"$item") # as the shell must read it
            COMPREPLY+=("$key=$item")
        done < <(_brenvola_image_values "${key,,}")
        return
    fi
    compopt -o nospace 2>/dev/null
    for name in $settings; do
        [[ ${name,,} == "${cur,,}"* ]] && COMPREPLY+=("$name")
    done
}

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
        _brenvola_image_setting "$cur" "$settings"
        return
        ;;
    esac

    if [[ $cur == -* ]]; then
        local options="--help"
        case $command in
        show) options+=" --json --secrets" ;;
        set) options+=" --profile -s --set --create --any-size" ;;
        diff) options+=" --secrets" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    _filedir
}
complete -F _brenvola_image brenvola-image
