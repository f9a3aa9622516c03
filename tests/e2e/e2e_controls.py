"""Accessible names of the window's controls, as a screen reader announces
them, and the items of its drop-down lists (which are found by their items,
since a list's accessible name is the text it shows)."""

SERVERS = ("Servidor 1", "Servidor 2", "Servidor 3", "Servidor 4")
PORTS = ("Porta 1", "Porta 2", "Porta 3", "Porta 4")
DNS = "Servidor DNS"
KEEP_ALIVE = "Tempo de envio do status de vida em minutos"
PIN = "Pin"
APN = "Apn"
USER = "Usuário"
PASSWORD = "Senha"
RELAY_TIME = "Tempo em segundos"
DIRECT_MODE = "Modo direto"
SAVE = "Salvar configuração"
VIEW_LOG = "Ver Log"

RELAY_MODES = ("Pulso", "Retenção")
INPUT_EDGES = ("Evento ao fechar", "Evento ao abrir")

SAVED = "Configuração salva com êxito"
SERVER_1_REQUIRED = "Servidor 1 é obrigatório\n"

FILE_ERRORS = tuple(
    f"Erro ao tentar {action} arquivo de configuração"
    for action in ("abrir", "ler", "gravar", "fechar")
)
